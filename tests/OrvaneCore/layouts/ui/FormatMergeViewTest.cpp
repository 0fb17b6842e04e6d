/*
 * Opens the panel that merges the cards of two formats of one plug-in, and works it as a user
 * would: pick a candidate, search, press Return or Escape. Widgets are found by object name, and
 * keys go to the search field. A closed panel is deleted later by Qt, so the tests deliver the
 * pending deletions before they expect the QPointer to be null. A merge closes the panel first and
 * reaches the library through a rebuild, which settle() waits for before the journal and the
 * rebuild count are read.
 */
#include "OrvaneCore/layouts/ui/FormatMergeView.h"

#include "platform/ui/DarkPalette.h"
#include "tests/OrvaneCore/layouts/MaintenancePanelServices.h"
#include "tests/support/core/PluginFixture.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace orvane;
using orvane::testing::PluginFixture;

namespace {

class FormatMergeViewTest : public ::testing::Test, protected orvane::testing::MaintenancePanelServices {
protected:
    void SetUp() override {
        platform::DarkPalette::install(*qApp);
        // Five plug-ins make five cards, so a panel opened on one of them lists the other four.
        // "Other Delay" is an Audio Unit like "QZ Delay" and must be refused; "Tape Delay" is a
        // VST3 and can be merged.
        load({audioUnit, PluginFixture::au("Other Delay", "Acme")},
             {vst3, PluginFixture::vst2("Chorus", "Bolt"), PluginFixture::vst3("Flanger", "Cobalt Audio")});
    }
    // The QPointer is null if the test already closed the panel, and deleting null does nothing.
    // No event loop runs here to deliver deleteLater(), so the pending deletions are sent by hand,
    // or a replaced panel would live on into the next test.
    void TearDown() override {
        delete panel.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The library's card holding the plug-in, as the rebuild made its record.
    PluginFamily card(const AudioPlugin& plugin) const {
        // Groups the library afresh on each call, so after a merge either member leads to the card
        // that holds both. Name and format together pick the plug-in.
        for (const PluginFamily& family : PluginFamily::group(library.plugins()))
            for (const AudioPlugin& member : family.variants)
                if (member.name == plugin.name && member.format == plugin.format)
                    return family;
        // Marks the test as failed but lets it go on with an empty family, since a fatal assertion
        // cannot be used in a function that returns a value.
        ADD_FAILURE() << plugin.name.toStdString();
        return {};
    }
    FormatMergeView* open(const AudioPlugin& plugin) {
        panel = FormatMergeView::openPanel(card(plugin), library, links, journal);
        return panel;
    }
    template <typename T = QWidget> T* part(const char* name) const { return panel->findChild<T*>(name); }
    // Finds a row only if the search lets it show. A failed ASSERT leaves this helper, not the
    // test that called it.
    void select(const QString& name) {
        const QList<QListWidgetItem*> found = part<QListWidget>("candidates")->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        part<QListWidget>("candidates")->setCurrentItem(found.first());
    }
    QStringList selectedRows() const {
        QStringList rows;
        for (const QListWidgetItem* item : part<QListWidget>("candidates")->selectedItems())
            rows << item->text();
        return rows;
    }
    void press(Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(part<QLineEdit>("search"), &event);
    }
    // Pending layout and paint events are handled even when no picture is asked for.
    void shoot(const char* name) {
        QCoreApplication::processEvents();
        if (const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR"); !shots.isEmpty()) {
            EXPECT_TRUE(panel->grab().save(QDir(shots).filePath(QString(name) + ".png")));
        }
    }

    const AudioPlugin audioUnit = PluginFixture::au("QZ Delay", "Acme");
    const AudioPlugin vst3 = PluginFixture::vst3("Tape Delay", "Acme");
    QPointer<FormatMergeView> panel;
};

} // namespace

TEST_F(FormatMergeViewTest, OpensAsATitledResizablePanelOnePerKind) {
    QPointer<FormatMergeView> first = open(audioUnit);
    EXPECT_EQ(first->windowTitle(), "Fusionner « QZ Delay » avec…");
    EXPECT_EQ(first->size(), QSize(560, 520));
    EXPECT_EQ(first->minimumSize(), QSize(480, 420));
    EXPECT_FALSE(first->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(first->isModal());
    EXPECT_TRUE(first->isVisible());

    // Opening a panel for another card replaces the first one instead of adding a second. The old
    // panel goes away with the pending deletions, which is why they are sent before the check.
    open(vst3);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    EXPECT_EQ(panel->windowTitle(), "Fusionner « Tape Delay » avec…");
    press(Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(panel);
}

TEST_F(FormatMergeViewTest, ASelectionHiddenByTheSearchIsKeptButNotMergeable) {
    open(audioUnit);
    auto* merge = part<QPushButton>("confirm");
    EXPECT_FALSE(merge->isEnabled());
    select("Other Delay");
    EXPECT_TRUE(part("refusal")->isVisible());
    EXPECT_EQ(part<QLabel>("refusal")->text(), "Fusion impossible : les deux cartes ont un Audio Unit : ce ne sont "
                                               "pas deux formats du même plugin.");
    EXPECT_FALSE(merge->isEnabled());
    shoot("format-merge");

    select("Tape Delay");
    EXPECT_FALSE(part("refusal")->isVisible());
    EXPECT_TRUE(merge->isEnabled());
    // The search filters the picked row out and leaves "Chorus" alone. The choice is remembered,
    // but a merge with a card that cannot be seen is barred until the row is back.
    part<QLineEdit>("search")->setText("chorus");
    EXPECT_EQ(part<QListWidget>("candidates")->count(), 1);
    EXPECT_FALSE(merge->isEnabled());
    part<QLineEdit>("search")->clear();
    EXPECT_EQ(selectedRows(), QStringList{"Tape Delay"});
    EXPECT_TRUE(merge->isEnabled());
}

TEST_F(FormatMergeViewTest, ReturnMergesAndClosesAndTheListFollowsTheRebuild) {
    open(audioUnit);
    EXPECT_EQ(part<QListWidget>("candidates")->count(), 4);
    select("Tape Delay");
    press(Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(panel);
    settle();
    EXPECT_EQ(journalMessages(), QStringList{"success « Tape Delay » (VST3) fusionné avec « QZ Delay »."});
    EXPECT_EQ(rebuilds, 1);

    // A panel open during a rebuild shows the new cards.
    open(PluginFixture::vst2("Chorus", "Bolt"));
    // The merge turned five cards into four, and the panel leaves out its own card, so three
    // remain. Splitting the merged card brings back the fifth, and the open panel goes to four
    // once the rebuild is done.
    EXPECT_EQ(part<QListWidget>("candidates")->count(), 3);
    links.split(card(audioUnit));
    rebuildAndWait(false);
    EXPECT_EQ(part<QListWidget>("candidates")->count(), 4);
}
