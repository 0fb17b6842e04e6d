/*
 * Tests the quick search view over a real model, and the clean-up bar on its own. The view's tests
 * act on its widgets with simulated clicks and keys, call refreshNow so that the widgets show the
 * model's new state, then read rows, labels and the model. The bar's tests share the same fixture
 * but build only a StripCleanupBar, and move the harness queue's clock by hand to reach its
 * three-second limit. In both, `dismissed` counts how often the owner was asked to close.
 */
#include "OrvaneCore/quick/ui/QuickSearchView.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/cards/ui/CapsuleButton.h"
#include "OrvaneCore/favorites/HotKeyManager.h"
#include "OrvaneCore/favorites/NumpadSlotsStore.h"
#include "OrvaneCore/quick/ui/QuickPanel.h"
#include "OrvaneCore/quick/ui/QuickResultDelegate.h"
#include "OrvaneCore/quick/ui/QuickResultListModel.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/AppPaths.h"
#include "platform/MainBundle.h"
#include "platform/fakes/FakeHotKeys.h"
#include "tests/OrvaneCore/quick/QuickSearchFixture.h"
#include "tests/support/core/InsertionCenterHarness.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QTest>

using namespace orvane;
using namespace orvane::testing;
using Scope = QuickSearchModel::Scope;

namespace {

class QuickSearchViewTest : public QuickSearchFixture {
protected:
    QuickSearchViewTest() {
        // Four plug-ins make three rows: the two variants of Compressor X share the first, then
        // come Drive and Reverb.
        library.setScannedPlugins({plug("Compressor X (m)", "cxm"), plug("Compressor X (s)", "cxs"),
                                   plug("Drive", "drive"), plug("Reverb", "verb")});
        makeModel();
        model->setDismiss([this] { ++dismissed; });
    }
    std::unique_ptr<QuickSearchView> makeView() {
        auto view = std::make_unique<QuickSearchView>(
            *model, QuickSearchView::Collaborators{.permission = &h.permission,
                                                   .insertions = &h.center,
                                                   .cleanup = {.insertions = &h.center, .queue = &h.queue},
                                                   .numpad = {.store = &numpad,
                                                              .favorites = &stores.favorites,
                                                              .thumbnails = &thumbnails,
                                                              .defaults = &stores.storeDefaults,
                                                              .insertSlot = {},
                                                              .dawName = [] { return QString("Fake DAW"); }},
                                                   .contextMenu = {.insertion = &h.center,
                                                                   .typeOverrides = &stores.types,
                                                                   .favorites = &stores.favorites,
                                                                   .groups = &stores.groups,
                                                                   .chains = &chains,
                                                                   .hidden = &stores.hidden,
                                                                   .variants = &stores.variants,
                                                                   .formats = &stores.formats,
                                                                   .thumbnails = &thumbnails,
                                                                   .capture = &capture,
                                                                   .library = &library}});
        // The list needs a size and a shown window before visualRect gives usable row rectangles,
        // and the rows must be filled before a test reads them.
        view->resize(640, 556);
        view->show();
        view->refreshNow();
        return view;
    }
    // The centre of the part of row `row` that the delegate reports as `part`.
    static QPoint pointOf(QuickSearchView& view, int row, QuickResultDelegate::Hit::Part part, int skip = 0) {
        const QRect rect = view.list()->visualRect(view.rows().index(row));
        auto* delegate = static_cast<QuickResultDelegate*>(view.list()->itemDelegate());
        for (int x = rect.right(); x > rect.left(); --x) {
            const QPoint at(x, rect.center().y());
            // `skip` goes down only on a pixel that matches, since the part is compared first. It
            // therefore counts pixels, not parts.
            if (delegate->hit(view.rows().item(row), QRectF(rect), QPointF(at)).part == part && skip-- <= 0)
                return at;
        }
        return {};
    }

    // The order of these members matters: the hot key manager takes hotKeys, the numpad store
    // takes the manager, and the capture service takes the harness, thumbnails, bundle and paths.
    InsertionCenterHarness h;
    platform::FakeHotKeys hotKeys;
    HotKeyManager hotKeyManager{hotKeys};
    NumpadSlotsStore numpad{stores.storeDefaults, hotKeyManager, {}};
    ThumbnailStore thumbnails{stores.storeDefaults, h.queue};
    platform::MainBundle bundle;
    platform::AppPaths paths;
    VisualCaptureService capture{{.defaults = &stores.storeDefaults,
                                  .journal = &h.center,
                                  .thumbnails = &thumbnails,
                                  .favorites = &stores.favorites,
                                  .variants = &stores.variants,
                                  .prompter = &stores.prompter,
                                  .bundle = &bundle,
                                  .paths = &paths}};
    int dismissed = 0;
};

TEST_F(QuickSearchViewTest, ChipsStarAndRowsTakeTheirOwnClicksAndHoverMovesTheSelection) {
    auto view = makeView();
    QWidget* viewport = view->list()->viewport();
    ASSERT_EQ(view->rows().rowCount(), 3);

    // The centre of a row is clear of its chips and star, so the same point serves for the hover
    // here and the right click at the end.
    const QPoint secondRow = view->list()->visualRect(view->rows().index(1)).center();
    QTest::mouseMove(viewport, secondRow);
    EXPECT_EQ(model->selectedIndex(), 1);

    // The chips of the first row, right to left: its second variant is the first met.
    const QPoint chip = pointOf(*view, 0, QuickResultDelegate::Hit::Part::chip);
    ASSERT_FALSE(chip.isNull());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, chip);
    // The chip inserts its own variant, cxs, and not the family's first one, cxm. Inserting also
    // dismisses the panel.
    EXPECT_EQ(inserted, QStringList({"cxs"}));
    EXPECT_EQ(dismissed, 1);

    const QPoint star = pointOf(*view, 1, QuickResultDelegate::Hit::Part::star);
    QTest::mouseClick(viewport, Qt::LeftButton, {}, star);
    EXPECT_TRUE(stores.favorites.keys().contains("drive"));
    // Still one insertion: the click on the star is not passed on to the row beneath it.
    EXPECT_EQ(inserted.size(), 1);

    // 60 points from the left and 10 down is a plain part of the row, so the row itself is picked.
    QTest::mouseClick(viewport, Qt::LeftButton, {},
                      view->list()->visualRect(view->rows().index(2)).topLeft() + QPoint(60, 10));
    EXPECT_EQ(inserted, QStringList({"cxs", "verb"}));

    // A family row opens the plug-in menu of its variant.
    QTest::mouseClick(viewport, Qt::RightButton, {}, secondRow);
    // The menu is found as a child of the view. It is closed at the end so that no popup stays
    // open after the test.
    QMenu* menu = view->findChild<QMenu*>();
    ASSERT_TRUE(menu);
    EXPECT_FALSE(menu->actions().isEmpty());
    menu->close();
}

TEST_F(QuickSearchViewTest, APillClickChangesTheScopeAndGivesTheFieldTheFocusBack) {
    QuickPanel panel(QSize(640, 556));
    auto owned = makeView();
    // The panel takes over the view, as the release shows; the raw pointer stays usable for as
    // long as the panel lives.
    QuickSearchView* view = owned.release();
    panel.setContent(view);
    panel.showAndTakeKeyboard();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&panel));
    // The focus is moved off the field first. Otherwise the check after the click would pass even
    // if the pill gave nothing back.
    view->list()->setFocus();
    auto* favorites = static_cast<CapsuleButton*>(view->pills().at(1));
    QTest::mouseClick(favorites, Qt::LeftButton);
    EXPECT_EQ(model->scope(), Scope::favorites());
    EXPECT_EQ(QApplication::focusWidget(), view->searchField());
    view->refreshNow();
    // No plug-in is a favourite here, so the scope alone empties the list and the message speaks
    // of favourites.
    EXPECT_EQ(view->emptyLabel()->text(), "Aucun favori. Ajoutez-en avec l'étoile ★");
    EXPECT_EQ(view->countLabel()->text(), "0 résultat");
    // The empty state's magnifying glass, 28 points, stands above its text.
    auto* symbol = view->findChild<QLabel*>("emptySymbol");
    ASSERT_TRUE(symbol);
    EXPECT_TRUE(symbol->isVisible());
    // The size is compared in device-independent units, so the check holds on a screen with a
    // scale factor, where the pixmap has more pixels.
    EXPECT_EQ(symbol->pixmap().deviceIndependentSize(), QSizeF(28, 28));
    EXPECT_LT(symbol->geometry().bottom(), view->emptyLabel()->geometry().top());
    QTest::keyClicks(view->searchField(), "zzz");
    view->refreshNow();
    // The scope is still favourites, but once there is a query the message speaks of the search
    // instead. The typed text stands between no-break spaces, which keep the quotation marks on
    // its line.
    EXPECT_EQ(view->emptyLabel()->text(), QStringLiteral("Aucun résultat pour «\u00A0zzz\u00A0»"));
    EXPECT_TRUE(symbol->isVisible());
    // The picture is saved only when the variable names a directory; without it the test ends with
    // the checks above.
    if (const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR"); !shots.isEmpty()) {
        EXPECT_TRUE(panel.grab().save(shots + "/quick-no-result.png"));
    }
}

TEST_F(QuickSearchViewTest, TypingQueriesTheModelAndTheFirstScanShowsItsProgressOnly) {
    auto view = makeView();
    QTest::keyClicks(view->searchField(), "drive");
    // The query reaches the model while typing, without a refresh; the count label below is read
    // only after one.
    EXPECT_EQ(model->query(), "drive");
    view->refreshNow();
    EXPECT_EQ(view->countLabel()->text(), "1 résultat");
    library.setScanning(true);
    view->refreshNow();
    EXPECT_TRUE(view->list()->isVisible()); // a rescan keeps the list
    library.setScannedPlugins({});
    view->refreshNow();
    // With no plug-ins and a scan still running, neither the list nor the empty message is shown:
    // nothing can be called missing before the scan ends.
    EXPECT_FALSE(view->list()->isVisible());
    EXPECT_FALSE(view->emptyLabel()->isVisible());
}

class StripCleanupBarTest : public QuickSearchViewTest {
protected:
    // The bar is built apart from the view, with all three clean-ups unless a test passes its own
    // list. Its dismiss callback adds to the same counter as the model's.
    std::unique_ptr<StripCleanupBar> makeBar(QList<StripCleanup> cleanups = {
                                                 StripCleanup::audioFX, StripCleanup::instrument, StripCleanup::all}) {
        auto bar = std::make_unique<StripCleanupBar>(
            [this] { ++dismissed; }, cleanups,
            StripCleanupBar::Collaborators{.insertions = &h.center, .queue = &h.queue});
        bar->show();
        return bar;
    }
    QString allTitle(const StripCleanupBar& bar) const { return bar.button(StripCleanup::all)->label().text; }
    QList<StripCleanup> clears() {
        // Clean-ups run through the insertion centre, so it has to finish before the fake sessions
        // can tell what was cleared.
        EXPECT_TRUE(h.finish());
        return h.driver->sessions->clears();
    }
};

TEST_F(StripCleanupBarTest, EverythingNeedsASecondClickWithinThreeSeconds) {
    auto bar = makeBar();
    QTest::mouseClick(bar->button(StripCleanup::all), Qt::LeftButton);
    EXPECT_EQ(allTitle(*bar), "Confirmer ?");
    // At exactly 3000 ms the confirmation has lapsed and the button is back to its first title,
    // with nothing run.
    h.queue.advance(std::chrono::milliseconds(3000));
    EXPECT_EQ(allTitle(*bar), "Tout vider");
    EXPECT_EQ(dismissed, 0);

    QTest::mouseClick(bar->button(StripCleanup::all), Qt::LeftButton);
    // 2000 ms is inside the limit, so this second click confirms.
    h.queue.advance(std::chrono::milliseconds(2000));
    QTest::mouseClick(bar->button(StripCleanup::all), Qt::LeftButton);
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(allTitle(*bar), "Tout vider");
    // Three clicks on the button, one clean-up: the click that lapsed and the one that armed again
    // left nothing behind.
    EXPECT_EQ(clears(), QList<StripCleanup>({StripCleanup::all}));
}

TEST_F(StripCleanupBarTest, AnotherCleanUpOrHidingDisarmsAndNoOldResetComesBack) {
    auto bar = makeBar();
    QTest::mouseClick(bar->button(StripCleanup::all), Qt::LeftButton);
    // Counting only the advances made here, the first arming is at 0 and its reset is due at 3000.
    // This brings the clock to 2000, where the other button disarms it.
    h.queue.advance(std::chrono::milliseconds(2000));
    QTest::mouseClick(bar->button(StripCleanup::audioFX), Qt::LeftButton);
    EXPECT_FALSE(bar->isConfirmingAll());
    EXPECT_EQ(clears(), QList<StripCleanup>({StripCleanup::audioFX}));
    // Armed again: the first arming's reset, now due, changes nothing.
    QTest::mouseClick(bar->button(StripCleanup::all), Qt::LeftButton);
    // Armed again at 2000, now at 3500: past the first reset, due at 3000, but before the new one,
    // due at 5000.
    h.queue.advance(std::chrono::milliseconds(1500));
    EXPECT_TRUE(bar->isConfirmingAll());
    bar->hide();
    EXPECT_FALSE(bar->isConfirmingAll());
    // Armed once more: the reset of the arming before the hiding was cancelled with it.
    bar->show();
    QTest::mouseClick(bar->button(StripCleanup::all), Qt::LeftButton);
    // Armed at 3500 and now at 5100: past the 5000 of the arming that hiding ended, and short of
    // its own 6500.
    h.queue.advance(std::chrono::milliseconds(1600));
    EXPECT_TRUE(bar->isConfirmingAll());
}

TEST_F(StripCleanupBarTest, OnlyTheOfferedButtonsInTheirOrderAndInertWhileTheCentreRuns) {
    auto only = makeBar({StripCleanup::all, StripCleanup::audioFX});
    // A clean-up that was not offered has no button, and asking for it gives null.
    EXPECT_FALSE(only->button(StripCleanup::instrument));
    // The list was passed with `all` first, yet audioFX stands to its left: the list chooses which
    // buttons there are, not their order.
    EXPECT_LT(only->button(StripCleanup::audioFX)->x(), only->button(StripCleanup::all)->x());
    EXPECT_EQ(only->button(StripCleanup::audioFX)->toolTip(),
              "Vider tous les effets audio sur la piste sélectionnée de Fake DAW");

    h.center.insert(plug("Drive", "drive"));
    // The insertion is left unfinished on purpose, so that the centre is busy while the bar is
    // checked.
    ASSERT_TRUE(h.center.isBusy());
    EXPECT_FALSE(only->isEnabled());
    QTest::mouseClick(only->button(StripCleanup::audioFX), Qt::LeftButton);
    EXPECT_EQ(dismissed, 0);
    ASSERT_TRUE(h.finish());
    // The bar comes back by itself when the centre is done; nothing here tells it to.
    EXPECT_TRUE(only->isEnabled());
}

// Held down, a button's capsule is filled more (plain) or less (prominent) until it is let go.
TEST_F(StripCleanupBarTest, AHeldButtonShowsItsPressedFill) {
    auto bar = makeBar();
    const auto alphaAt = [](CapsuleButton* button) {
        QImage image(button->size(), QImage::Format_ARGB32_Premultiplied);
        // A new QImage holds undefined pixels, so it is cleared first. Only the button is then
        // drawn, without the window's background, and the alpha read is that of its own fill.
        image.fill(Qt::transparent);
        button->render(&image, {}, {}, QWidget::DrawChildren);
        // A point of the capsule clear of the label.
        return qAlpha(image.pixel(button->width() / 2, 1 + button->height() / 8));
    };
    const auto alphaWhileHeld = [&](StripCleanup cleanup) {
        CapsuleButton* button = bar->button(cleanup);
        // The free state is read before the press, because letting go is a click and may change
        // the button's look. Reading it afterwards would compare the plain fill with the prominent
        // one.
        const int free = alphaAt(button);
        QTest::mousePress(button, Qt::LeftButton);
        EXPECT_TRUE(button->isPressed());
        const int held = alphaAt(button);
        QTest::mouseRelease(button, Qt::LeftButton);
        EXPECT_FALSE(button->isPressed());
        return std::pair{held, free};
    };
    // The first click arms "Tout vider", which turns prominent; the second runs it.
    const auto [plainHeld, plainFree] = alphaWhileHeld(StripCleanup::all);
    EXPECT_GT(plainHeld, plainFree);
    ASSERT_TRUE(bar->isConfirmingAll());
    // The button is prominent from the start of this round, so both readings are of that look; the
    // release then runs the clean-up.
    const auto [prominentHeld, prominentFree] = alphaWhileHeld(StripCleanup::all);
    EXPECT_LT(prominentHeld, prominentFree);
}

// With ORVANE_SHOTS_DIR set, the panel with results, scopes and the clean-up bar is kept there.
TEST_F(QuickSearchViewTest, KeepsAPictureOfThePanel) {
    const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR");
    // Without a directory to save into, the test is reported as skipped rather than passed.
    if (shots.isEmpty())
        GTEST_SKIP();
    const QUuid group = stores.groups.createGroup("Guitares", std::nullopt)->id;
    stores.groups.createGroup("Amplis", group);
    chains.create("Voix lead", {plug("Drive", "drive"), plug("Reverb", "verb")});
    QuickPanel panel(QSize(640, 556));
    panel.setContent(makeView().release());
    model->setScope(Scope::group(group));
    model->setScope(Scope::all());
    model->setQuery("r");
    // makeView refreshed the view before the scope and query were set, so it has to be refreshed
    // again before the picture is taken.
    static_cast<QuickSearchView*>(panel.content())->refreshNow();
    panel.show();
    EXPECT_TRUE(panel.grab().save(shots + "/quick-search.png"));
}

} // namespace
