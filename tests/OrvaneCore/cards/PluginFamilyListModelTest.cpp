#include "OrvaneCore/cards/PluginFamilyListModel.h"
#include "tests/OrvaneCore/cards/CardStoresFixture.h"

using namespace orvane;
using namespace orvane::testing;

namespace {

using F = PluginFormat;

// What a new list tells the grid: nothing for the list it holds, the changed rows for the same
// ids, a reset for other ids; the rows are found by id either way.
class PluginFamilyListModelTest : public CardStoresFixture {};

TEST_F(PluginFamilyListModelTest, ANewListTellsOnlyWhatChanged) {
    const auto family = [](const QString& name) { return only({plug(name, F::au, name.toLower())}); };
    const QList<PluginFamily> listed{family("A"), family("B"), family("C"), family("D")};
    PluginFamilyListModel model;
    EXPECT_TRUE(model.setFamilies(listed));
    QList<std::pair<int, int>> changed;
    int resets = 0;
    QObject::connect(&model, &QAbstractItemModel::dataChanged, [&](const QModelIndex& first, const QModelIndex& last) {
        changed.append({first.row(), last.row()});
    });
    QObject::connect(&model, &QAbstractItemModel::modelReset, [&] { ++resets; });

    EXPECT_FALSE(model.setFamilies(listed));
    EXPECT_FALSE(model.setFamilies(QList<PluginFamily>(listed.cbegin(), listed.cend()))); // equal, not shared
    EXPECT_TRUE(changed.isEmpty());

    QList<PluginFamily> renewed = listed;
    for (int row : {1, 2})
        renewed[row].manufacturer = "Other";
    EXPECT_FALSE(model.setFamilies(renewed));
    EXPECT_EQ(changed, (QList<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(model.family(2).manufacturer, "Other");
    EXPECT_EQ(resets, 0);

    EXPECT_TRUE(model.setFamilies({listed[3], listed[0]}));
    EXPECT_EQ(resets, 1);
    EXPECT_EQ(model.row(listed[0].id), 1);
    EXPECT_EQ(model.row(listed[1].id), std::nullopt);
}

} // namespace
