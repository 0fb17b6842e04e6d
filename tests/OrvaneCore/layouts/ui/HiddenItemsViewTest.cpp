/*
 * Checks that the panel of hidden items mirrors its store, on a library of one plug-in. Each
 * change to the store rebuilds the rows and the summary, and the buttons write back to the same
 * store. Widgets that are replaced die by deferred deletion, so flush() must run before a lookup
 * by name, or the old ones could still be found.
 */
#include "OrvaneCore/layouts/ui/HiddenItemsView.h"

#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "tests/support/core/LibraryStores.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace orvane;

namespace {

class HiddenItemsViewTest : public ::testing::Test, protected orvane::testing::LibraryStores {
protected:
    HiddenItemsViewTest() {
        library.setScannedPlugins(
            {AudioPlugin{.id = "d", .name = "Delay", .manufacturer = "Acme", .keyOverride = "d"}});
        view.resize(520, 480);
        view.show();
    }

    QString summary() const { return view.findChild<QLabel*>("summary")->text(); }
    QPushButton* showAll() const { return view.findChild<QPushButton*>("showAll"); }
    void flush() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    PluginLibrary library{collaborators()};
    // Declared after the library it is given, so it is destroyed first.
    HiddenItemsView view{library, hidden};
};

} // namespace

TEST_F(HiddenItemsViewTest, RowsFollowTheStoreAndEachButtonShowsItsEntryAgain) {
    EXPECT_NE(view.findChild<QWidget*>("placeholder"), nullptr);
    EXPECT_FALSE(showAll()->isEnabled());
    EXPECT_EQ(summary(), QString::fromUtf8("0 plugin masqué sur 1"));

    // Hiding the manufacturer hides its one plug-in, so the summary goes from 0 to 1 of 1 while
    // the row bears the manufacturer's name.
    hidden.setManufacturer(true, "Acme");
    flush();
    EXPECT_EQ(view.findChild<QWidget*>("placeholder"), nullptr);
    EXPECT_TRUE(showAll()->isEnabled());
    EXPECT_EQ(summary(), QString::fromUtf8("1 plugin masqué sur 1"));
    QWidget* row = view.findChild<QWidget*>("Acme");
    ASSERT_NE(row, nullptr);
    row->findChild<QPushButton*>("showAgain")->click();
    flush();
    EXPECT_TRUE(hidden.isEmpty());
    EXPECT_NE(view.findChild<QWidget*>("placeholder"), nullptr);

    // Two kinds of entry are hidden together to show that clearing the profile leaves the type
    // alone; "showAll" then removes what is left.
    hidden.setType(true, PluginType::effect);
    hidden.assignUADProfilePlugins({{"d", QString::fromUtf8("Delay — Acme")}});
    flush();
    view.findChild<QPushButton*>("clearUADProfile")->click();
    flush();
    EXPECT_TRUE(hidden.uadProfilePlugins().isEmpty());
    EXPECT_FALSE(hidden.types().isEmpty());
    showAll()->click();
    EXPECT_TRUE(hidden.isEmpty());
}
