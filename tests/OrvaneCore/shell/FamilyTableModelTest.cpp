/*
 * Checks the table model that turns plug-in families into rows and columns. Column specifications
 * depend on two flags, a context with a manual order and the touch mode. Families are passed in
 * with setFamilies, which either keeps the listed order or applies the current sort, and reports
 * whether nothing, only data or the set of rows changed. Most checks read the displayed text back
 * through the model's ordinary index and data calls.
 */
#include "OrvaneCore/shell/FamilyTableModel.h"
#include "tests/OrvaneCore/cards/CardStoresFixture.h"

using namespace orvane;
using namespace orvane::testing;

namespace {

using F = PluginFormat;
using Column = FamilyTableModel::Column;

class FamilyTableModelTest : public CardStoresFixture {
protected:
    // Works on a copy, so the plug-in passed in keeps its own manufacturer.
    AudioPlugin maker(AudioPlugin plugin, const QString& name) {
        plugin.manufacturer = name;
        return plugin;
    }
    // Returns the displayed texts of one column from top to bottom. The column must be present:
    // section gives an empty optional for one that is not, such as the order column without a
    // context, and it is dereferenced unchecked.
    QStringList column(Column which) {
        QStringList texts;
        const int section = *model.section(which);
        for (int row = 0; row < model.rowCount(); ++row)
            texts << model.index(row, section).data().toString();
        return texts;
    }

    FamilyTableModel model;
};

TEST_F(FamilyTableModelTest, ColumnsFollowTheContextAndTheTouchMode) {
    QStringList titles;
    for (const FamilyTableModel::ColumnSpec& spec : FamilyTableModel::tableColumns(true, false))
        titles << spec.title;
    EXPECT_EQ(titles, QStringList({"★", "Ordre", "Aperçu", "Nom", "Fabricant", "Type", "Version", "Emplacement"}));
    // Without a context the order column goes, leaving seven, and later columns move one place
    // left. Index 1 is therefore the order column in the next two checks and the preview in the
    // one after.
    EXPECT_EQ(FamilyTableModel::tableColumns(false, false).size(), 7);
    EXPECT_EQ(FamilyTableModel::tableColumns(true, true)[1].fixedWidth, 76);
    EXPECT_EQ(FamilyTableModel::tableColumns(true, false)[1].fixedWidth, 44);
    EXPECT_EQ(FamilyTableModel::tableColumns(false, true)[1].fixedWidth, 80);
    const auto name = FamilyTableModel::tableColumns(false, false)[2];
    EXPECT_EQ((std::tuple{name.minimumWidth, name.idealWidth, name.sortable}), (std::tuple{180., 260., true}));
}

TEST_F(FamilyTableModelTest, RowsSortByNameOrMakerUnlessTheManualOrderHolds) {
    AudioPlugin versioned = plug("Synth 10", F::au, "s10");
    versioned.version = "1.0.3";
    // The listed order is Zeta, Synth 10, Synth 2, Verb, which differs from the sorted results
    // below. The last family has two variants but yields a single row named without their
    // suffixes.
    const QList<PluginFamily> listed{only({maker(plug("Zeta", F::au, "z"), "Beta")}), only({maker(versioned, "Alpha")}),
                                     only({maker(plug("Synth 2", F::au, "s2"), "Alpha")}),
                                     only({plug("Verb (m)", F::au, "m"), plug("Verb (s)", F::au, "s")})};
    model.setFamilies(listed, false, false);
    // Numbers in names compare by value, so 2 comes before 10; plain text order would put "Synth
    // 10" first.
    EXPECT_EQ(column(Column::name), QStringList({"Synth 2", "Synth 10", "Verb", "Zeta"}));
    EXPECT_EQ(column(Column::version), QStringList({"—", "1.0.3", "—", "—"}));

    // By maker, stably: the two Alpha rows keep their listed order.
    model.sort(*model.section(Column::manufacturer));
    EXPECT_EQ(column(Column::manufacturer), QStringList({"Acme", "Alpha", "Alpha", "Beta"}));
    // Ties follow the list given to setFamilies, not the rows on display: Synth 2 stood above
    // Synth 10 before this sort.
    EXPECT_EQ(column(Column::name), QStringList({"Verb", "Synth 10", "Synth 2", "Zeta"}));
    model.sort(*model.section(Column::name), Qt::DescendingOrder);
    EXPECT_EQ(column(Column::name), QStringList({"Zeta", "Verb", "Synth 10", "Synth 2"}));
    model.sort(*model.section(Column::type)); // not sortable: nothing moves
    EXPECT_EQ(column(Column::name), QStringList({"Zeta", "Verb", "Synth 10", "Synth 2"}));

    // With a context the listed order holds, whatever the sort asks.
    model.setFamilies(listed, true, false);
    ASSERT_TRUE(model.section(Column::order));
    model.sort(*model.section(Column::name));
    EXPECT_EQ(column(Column::name), QStringList({"Zeta", "Synth 10", "Synth 2", "Verb"}));
    model.setFamilies(listed, false, false);
    EXPECT_FALSE(model.section(Column::order));
    // Once the context is gone the rows are sorted again, by name ascending, as last asked while
    // the manual order held.
    EXPECT_EQ(column(Column::name), QStringList({"Synth 2", "Synth 10", "Verb", "Zeta"}));
}

TEST_F(FamilyTableModelTest, TheSameRowsChangeTheirDataWithoutAReset) {
    const QList<PluginFamily> listed{only({plug("A", F::au, "a")}), only({plug("B", F::au, "b")})};
    model.setFamilies(listed, false, false);
    // Counting starts after the first fill, so the signals of that call are not included.
    int resets = 0;
    int changes = 0;
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&] { ++changes; });
    // The list it holds already: nothing to tell.
    EXPECT_EQ(model.setFamilies(listed, false, false), FamilyTableModel::Change::none);
    EXPECT_EQ(changes, 0);
    // The same ids with new data.
    const QList<PluginFamily> renewed{only({maker(plug("A", F::au, "a"), "Beta")}), listed[1]};
    EXPECT_EQ(model.setFamilies(renewed, false, false), FamilyTableModel::Change::data);
    EXPECT_EQ(resets, 0);
    // Only A has changed, and its new maker is announced by a single dataChanged, with no reset.
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(column(Column::manufacturer).first(), "Beta");
    model.setFamilies({listed[1]}, false, false);
    // Removing a row changes the set of ids, which takes a reset. B moves from row 1 to row 0, and
    // looking up the removed A gives no row.
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.row(listed[1].id), 0);
    EXPECT_EQ(model.row(listed[0].id), std::nullopt);
}

} // namespace
