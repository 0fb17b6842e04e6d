/*
 * Checks the favourites wheel's controller together with its real window and view. The fixture
 * fills the library, puts a fake pointer at (400, 400) and shows the wheel before the test body
 * runs. The tests send Qt mouse and wheel events straight to the view, then read the outcome from
 * the model, the recorded menus, the inserted keys or the panel.
 */
#include "OrvaneCore/quick/ui/FavoritesWheelWindow.h"
#include "OrvaneCore/quick/ui/FavoritesWheelView.h"
#include "OrvaneCore/quick/ui/QuickPanel.h"
#include "platform/fakes/FakePointerState.h"
#include "tests/OrvaneCore/quick/WheelFixture.h"
#include "tests/support/core/NoScreens.h"

#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

using namespace orvane;
using namespace orvane::testing;

namespace {

class FavoritesWheelWindowTest : public WheelFixture {
protected:
    FavoritesWheelWindowTest() {
        addPlugins(20, 20);
        pointer.current.position = {400, 400}; // no screen: the wheel's centre is there
        wheel.show();
    }
    // Both casts are unchecked. They hold because the controller below builds its panel through
    // FavoritesWheelWindow::make.
    QuickPanel& panel() { return static_cast<QuickPanel&>(wheel.panel()); }
    FavoritesWheelView& view() { return static_cast<FavoritesWheelView&>(*panel().content()); }
    // Sends a mouse event to the view at an offset from the wheel's centre.
    bool mouse(QEvent::Type type, Qt::MouseButton button, QPoint offset) {
        // The same offset is added to the view's centre and to that centre's place on the screen,
        // so local and global positions agree: (200, 0) gives (464, 264) and (600, 400).
        const QPointF local = QPointF(264, 264) + offset;
        // Qt gives the buttons still held after the event, so a release carries NoButton and a
        // press its own button.
        QMouseEvent event(type, local, QPointF(400, 400) + offset, button,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : button, Qt::NoModifier);
        QApplication::sendEvent(&view(), &event);
        return event.isAccepted();
    }
    void scroll(QPoint pixels, QPoint angle, Qt::ScrollPhase phase = Qt::NoScrollPhase) {
        QWheelEvent event(QPointF(264, 264), QPointF(400, 400), pixels, angle, Qt::NoButton, Qt::NoModifier, phase,
                          false);
        QApplication::sendEvent(&view(), &event);
    }

    // The controller is given the addresses of these members, so they stand before it: built
    // first, destroyed last.
    platform::FakePointerState pointer;
    NoScreens screens;
    QList<QList<platform::MenuItem>> menus;
    FavoritesWheelController wheel{library,
                                   {.model = {.defaults = &settings,
                                              .favorites = &stores.favorites,
                                              .groups = &stores.groups,
                                              .chains = &chains,
                                              .numpad = &numpad,
                                              .thumbnails = &thumbnails,
                                              .insertions = &h.center},
                                    .window = &FavoritesWheelWindow::make,
                                    .menu = [this](const QList<platform::MenuItem>& items, QPoint) { menus << items; },
                                    .screens = &screens,
                                    .pointer = &pointer,
                                    .queue = &h.queue,
                                    .variants = &h.variants,
                                    .reduceMotion = [] { return true; },
                                    .isOurWindowAt = [](QPoint) { return true; }}};
};

TEST_F(FavoritesWheelWindowTest, AFixedPanelOfTheWheelsSizeTakesTheKeyboard) {
    // A square of 528 points centred on 400 starts at 400 - 264 = 136.
    EXPECT_EQ(panel().frame(), QRect(136, 136, 528, 528));
    EXPECT_TRUE(panel().isVisible());
    EXPECT_TRUE(view().hasMouseTracking());
    EXPECT_TRUE(view().reduceMotion());
    EXPECT_TRUE(panel().windowFlags().testFlag(Qt::NoDropShadowWindowHint));
}

TEST_F(FavoritesWheelWindowTest, MouseEventsInThePanelGoToTheController) {
    // Scrolls turn pages: a touchpad by 40 points, a wheel mouse by the notch.
    scroll({0, -40}, {0, -120}, Qt::ScrollBegin);
    // Both deltas were given, yet only one page is turned: the angle adds nothing to the 40
    // pixels.
    EXPECT_EQ(wheel.model().page(), 1);
    scroll({}, {0, 120});
    EXPECT_EQ(wheel.model().page(), 0);

    EXPECT_TRUE(mouse(QEvent::MouseButtonPress, Qt::RightButton, {200, 0}));
    // Work left on the queue by the press has to run before the menus are counted.
    h.queue.runPending();
    ASSERT_EQ(menus.size(), 1);
    EXPECT_EQ(menus[0][2].title, "Insérer « P03 »");

    EXPECT_TRUE(mouse(QEvent::MouseButtonPress, Qt::LeftButton, {200, 0}));
    // Let go 5 points from where it was pressed, it is still a click on the same slot.
    EXPECT_TRUE(mouse(QEvent::MouseButtonRelease, Qt::LeftButton, {200, 5}));
    EXPECT_FALSE(wheel.isShown());
    EXPECT_FALSE(panel().isVisible());
    EXPECT_EQ(insertedKeys(), QStringList{"P03"});
}

} // namespace
