/*
 * Shows the insertion log over a journal and checks that entries, empty state and export banner
 * follow it, whether the lines were logged before the view was made or after. The tests write to
 * the journal, find the widgets by object name and let Qt handle pending events before measuring
 * anything. The later tests deal with the text itself: long lines must wrap and be painted whole,
 * copies must come out without the added breaks, and a symbol outside the usual fonts must find
 * one that draws it.
 */
#include "OrvaneCore/layouts/ui/InsertionLogView.h"

#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/model/Orvane.h"
#include "platform/AppPaths.h"
#include "platform/SharedInstance.h"
#include "platform/ui/DarkPalette.h"
#include "tests/support/core/FakeDAWDriver.h"
#include "tests/support/core/LibraryServices.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGlyphRun>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRawFont>
#include <QScrollBar>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace orvane;

namespace {

class InsertionLogViewTest : public ::testing::Test, protected orvane::testing::LibraryServices {
protected:
    InsertionLogViewTest() {
        driver->answers.displayName = "Logic Pro";
        platform::DarkPalette::install(*qApp);
    }

    template <typename T = QWidget> T* part(const char* name) const { return view->findChild<T*>(name); }

    // The order of the members matters: each scope is declared after the object it is given, and
    // the view comes last. Destruction runs the other way, so the view goes first, while the
    // paths, the driver and the journal of the base class still exist.
    platform::AppPaths paths{"/home/u", "/home/u/Desktop", "/", "/home/u"};
    platform::SharedInstance<platform::AppPaths>::Scope pathsScope{paths};
    std::shared_ptr<orvane::testing::FakeDAWDriver> driver = std::make_shared<orvane::testing::FakeDAWDriver>();
    Orvane::ConfigurationScope configuration{"LogicOrvane", driver};
    std::unique_ptr<InsertionLogView> view;
};

} // namespace

TEST_F(InsertionLogViewTest, EntriesTheEmptyStateAndTheBannerFollowTheCentre) {
    view = std::make_unique<InsertionLogView>(journal, &workspace);
    view->show();
    EXPECT_TRUE(part("empty")->isVisible());
    EXPECT_FALSE(part("banner")->isVisible());
    EXPECT_FALSE(part("notice")->isVisible());

    journal.log(LogLevel::info, "un");
    journal.log(LogLevel::error, "deux");
    auto* list = part<QListWidget>("entries");
    ASSERT_EQ(list->count(), 2);
    // A new entry goes to the bottom of the list. Only the end of the row is compared, as the row
    // may hold more than the message.
    EXPECT_TRUE(list->item(1)->text().endsWith("deux"));
    EXPECT_FALSE(part("empty")->isVisible());

    // The journal's last export drives the banner, whose message gives the folder and the file
    // name apart. The fake workspace records what it is asked to reveal, so no file has to exist.
    journal.setLastExport(QUrl::fromLocalFile("/home/u/Documents/r.txt"));
    EXPECT_TRUE(part("banner")->isVisible());
    EXPECT_EQ(part<QLabel>("exportMessage")->text(), QString::fromUtf8("Journal exporté dans « Documents » : r.txt"));
    view->resize(720, 420);
    QCoreApplication::processEvents();
    if (const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR"); !shots.isEmpty()) {
        EXPECT_TRUE(view->grab().save(shots + "/log-export.png"));
    }
    part<QPushButton>("reveal")->click();
    EXPECT_EQ(workspace.revealed, QStringList{"/home/u/Documents/r.txt"});

    // Clearing removes the entries but not the banner, which belongs to the export. Hiding the
    // banner also resets the journal's last export.
    part<QPushButton>("clear")->click();
    EXPECT_EQ(list->count(), 0);
    EXPECT_TRUE(part("empty")->isVisible());
    EXPECT_TRUE(part("banner")->isVisible());
    part<QPushButton>("hideBanner")->click();
    EXPECT_FALSE(part("banner")->isVisible());
    EXPECT_EQ(journal.lastExport(), std::nullopt);
}

TEST_F(InsertionLogViewTest, OnlyANewLastEntryScrollsToTheEnd) {
    // Eighty rows are more than a window 420 high can show, so there is something to scroll.
    for (int n = 0; n < 80; ++n)
        journal.log(LogLevel::info, QString::number(n));
    view = std::make_unique<InsertionLogView>(journal);
    view->resize(720, 420);
    view->show();
    QCoreApplication::processEvents();
    QScrollBar* bar = part<QListWidget>("entries")->verticalScrollBar();
    // Fatal on purpose: with a maximum of 0, the last check would hold as 0 == 0 without any
    // scrolling.
    ASSERT_GT(bar->maximum(), 0);
    // Entries that were there before the view opened do not move it; the line logged next does.
    EXPECT_EQ(bar->value(), 0);

    journal.log(LogLevel::success, "fin");
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), bar->maximum());
}

// A long message, with a path that has no space to break at, is wrapped within the window at its
// default and its minimum width: every character is shown, none past the right edge.
TEST_F(InsertionLogViewTest, LongEntriesWrapWithinTheWindow) {
    const QString path = "/Users/musicien/Library/Audio/Plug-Ins/Components/FabFilter Pro-Q 3.component/Contents/"
                         "Resources/Presets/Mastering/Linear-Phase-Very-High-Resolution.preset";
    const QString message = "La fenêtre du plug-in « FabFilter Pro-Q 3 » ne s'est pas ouverte dans Logic Pro après "
                            "trois essais : vérifiez la piste sélectionnée puis réessayez. Fichier : " +
                            path;
    journal.log(LogLevel::error, message);
    journal.log(LogLevel::info, "court");
    view = std::make_unique<InsertionLogView>(journal, &workspace);
    view->show();
    auto* list = part<QListWidget>("entries");
    // The same list is resized from wide to narrow, so the second pass also proves that the row
    // heights are worked out again.
    for (const QSize size : {QSize(720, 420), QSize(560, 300)}) {
        SCOPED_TRACE(size.width());
        view->resize(size);
        QCoreApplication::processEvents();
        const QRect longRow = list->visualItemRect(list->item(0));
        const QRect shortRow = list->visualItemRect(list->item(1));
        EXPECT_LE(longRow.right(), list->viewport()->width());
        // The short entry takes one line, so this asks for a message wrapped over at least three.
        EXPECT_GE(longRow.height(), 3 * shortRow.height());
        EXPECT_GE(shortRow.top(), longRow.bottom()); // rows never overlap
        EXPECT_EQ(list->horizontalScrollBar()->maximum(), 0);
        // All the message is painted: its last characters land inside the row.
        const QImage shot = list->viewport()->grab().toImage();
        // The bottom quarter of the long row, where the end of the message must be.
        // visualItemRect() answers in viewport coordinates, which is why the viewport is grabbed
        // and not the whole list.
        const QRect lastLine(longRow.left(), longRow.bottom() - longRow.height() / 4, longRow.width(),
                             longRow.height() / 4);
        int red = 0;
        for (int y = lastLine.top(); y <= lastLine.bottom(); ++y)
            for (int x = lastLine.left(); x <= lastLine.right(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                // Counts the pixels of the error's red text: strong red with little green. A light
                // grey such as (200, 200, 200) fails on green and a dark background fails on red,
                // so text cut off before its last line would leave the count near 0.
                red += pixel.red() > 150 && pixel.green() < 110;
            }
        EXPECT_GT(red, 10);
        if (const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR"); !shots.isEmpty()) {
            EXPECT_TRUE(view->grab().save(shots + QStringLiteral("/log-wrapped-%1.png").arg(size.width())));
        }
    }
    // The rows copy as they read, without the breaks of the wrapping.
    list->selectAll();
    // The list carries a single action, the copy, and it is triggered directly instead of through
    // a shortcut, which would need the window to have the focus.
    ASSERT_EQ(list->actions().size(), 1);
    list->actions().first()->trigger();
    EXPECT_TRUE(QApplication::clipboard()->text().contains(message));
}

// The journal's lines that point to the menu-bar extra draw its 🧩 with a font that has it.
TEST_F(InsertionLogViewTest, TheMenuSymbolOfAnEntryIsDrawn) {
    journal.log(LogLevel::info, QString::fromUtf8("Astuce : par le menu 🧩 › « Actualiser… »"));
    view = std::make_unique<InsertionLogView>(journal, &workspace);
    view->show();
    const auto* list = part<QListWidget>("entries");
    ASSERT_EQ(list->count(), 1);
    // Lays out the row's text with the list's own font. Qt splits the result into glyph runs by
    // the font really used, fallbacks included, so one run must come from a font that has U+1F9E9.
    // Lines can be created only between beginLayout() and endLayout().
    QTextLayout layout(list->item(0)->text(), list->font());
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    bool drawn = false;
    for (const QGlyphRun& run : layout.glyphRuns())
        drawn = drawn || run.rawFont().supportsCharacter(0x1F9E9u);
    EXPECT_TRUE(drawn);
}
