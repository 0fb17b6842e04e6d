/*
 * Opens the panel that declares two manufacturer names to be the same, and follows a choice from
 * the list to the journal and the rebuild. Keys go to the search field, as they do for a user who
 * is typing there. A panel closes by deferred deletion, so the tests send the pending deletions
 * before they expect a null QPointer, and call settle() before they read what the alias did to the
 * library.
 */
#include "OrvaneCore/layouts/ui/ManufacturerAliasView.h"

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

class ManufacturerAliasViewTest : public ::testing::Test, protected orvane::testing::MaintenancePanelServices {
protected:
    void SetUp() override {
        platform::DarkPalette::install(*qApp);
        // Five plug-ins from five spellings of a manufacturer. "Corvalis" and "corvalis" differ
        // only in case, and "Studio 10" and "Studio 2" tell an order by number from one by
        // character.
        load({PluginFixture::au("Echo", "Corvalis"), PluginFixture::au("Pad", "Studio 10")},
             {PluginFixture::vst3("Echo", "TaldrimAudio"), PluginFixture::vst3("Gate", "corvalis"),
              PluginFixture::vst2("Strings", "Studio 2")});
    }
    // The QPointer is null when the test has closed the panel, and deleting null is harmless. The
    // second line then frees a panel that was replaced and still waits for its deletion.
    void TearDown() override {
        delete panel.data();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    ManufacturerAliasView* open(const QString& source) {
        panel = ManufacturerAliasView::openPanel(source, library, links, journal);
        return panel;
    }
    template <typename T = QWidget> T* part(const char* name) const { return panel->findChild<T*>(name); }
    // Reads the rows in the order shown, so the comparisons check the sorting and the search
    // filter together.
    QStringList rows() const {
        QStringList all;
        auto* list = part<QListWidget>("candidates");
        for (int i = 0; i < list->count(); ++i)
            all << list->item(i)->text();
        return all;
    }
    void press(Qt::Key key) {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(part<QLineEdit>("search"), &event);
    }

    QPointer<ManufacturerAliasView> panel;
};

} // namespace

TEST_F(ManufacturerAliasViewTest, OnePanelPerKindAndEscapeCloses) {
    QPointer<ManufacturerAliasView> first = open("Corvalis");
    EXPECT_EQ(first->windowTitle(), "« Corvalis » : même fabricant que…");
    EXPECT_EQ(first->size(), QSize(460, 480));
    EXPECT_EQ(first->minimumSize(), QSize(400, 380));
    // Any card will do here: the panel only has to be open while the manufacturer panel is
    // replaced.
    QPointer<FormatMergeView> merge =
        FormatMergeView::openPanel(PluginFamily::group(library.plugins()).first(), library, links, journal);

    open("TaldrimAudio");
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(first);
    // The merge panel is of another kind.
    ASSERT_TRUE(merge);
    EXPECT_TRUE(merge->isVisible());
    // TearDown() deletes just the fixture's own panel, so this one has to be deleted by the test.
    delete merge.data();
    press(Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(panel);
}

TEST_F(ManufacturerAliasViewTest, AHiddenSelectionStaysConfirmableAndReturnAliases) {
    open("TaldrimAudio");
    // The source, "TaldrimAudio", is left out of its own candidates. Both spellings of "Corvalis"
    // stay apart, and 2 comes before 10.
    EXPECT_EQ(rows(), QStringList({"corvalis", "Corvalis", "Studio 2", "Studio 10"}));
    auto* confirm = part<QPushButton>("confirm");
    EXPECT_FALSE(confirm->isEnabled());
    // Row 1 is "Corvalis" with the capital, the spelling that the help and the journal must show.
    part<QListWidget>("candidates")->setCurrentRow(1);
    EXPECT_TRUE(confirm->isEnabled());
    QCoreApplication::processEvents();
    if (const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR"); !shots.isEmpty()) {
        EXPECT_TRUE(panel->grab().save(QDir(shots).filePath("manufacturer-alias.png")));
    }
    // The wrapped help never leaves a guillemet alone at a line's end or start.
    const QString help = part<QLabel>("help")->text();
    // No-break spaces (U+00A0) tie each guillemet to the name. The check below finds ordinary
    // spaces beside a guillemet anywhere in the text.
    EXPECT_TRUE(help.contains(QStringLiteral("«\u00A0Corvalis\u00A0»"))) << help.toStdString();
    EXPECT_FALSE(help.contains(QStringLiteral("« ")) || help.contains(QStringLiteral(" »")));

    // The search takes the chosen row out of the list, yet the choice still counts: the button
    // stays enabled and Return acts on "Corvalis", not on one of the two rows in view.
    part<QLineEdit>("search")->setText("studio");
    EXPECT_EQ(rows(), QStringList({"Studio 2", "Studio 10"}));
    EXPECT_TRUE(confirm->isEnabled());
    EXPECT_FALSE(part("refusal")->isVisible());
    press(Qt::Key_Return);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(panel);
    settle();
    ASSERT_FALSE(journal.entries().empty());
    // The direction matters: the plug-ins of the source, "TaldrimAudio", are filed under the
    // chosen name, not the reverse.
    EXPECT_EQ(journal.entries().front().message,
              "« TaldrimAudio » = « Corvalis » : même fabricant (plugins VST3/VST2 de « TaldrimAudio » rangés sous "
              "« Corvalis »).");
    EXPECT_EQ(rebuilds, 1);
}
