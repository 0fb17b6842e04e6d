/*
 * Shows a real toast on an X11 display without a compositing manager and checks the window's
 * shape. There the panel must be opaque and cut to its capsule by a window mask, since no partial
 * transparency is available. The test shows a short and then a long message on the same panel, and
 * compares the mask with the capsule after each. Time for the toast is virtual, so it stays up
 * while the test waits for the X server in real time.
 */
#include "OrvaneCore/services/QtScreenProvider.h"
#include "OrvaneCore/services/ToastController.h"
#include "OrvaneCore/services/ui/ToastPanel.h"
#include "OrvaneCore/services/ui/ToastView.h"
#include "platform/X11Compositing.h"
#include "platform/fakes/ManualMainQueue.h"
#include "tests/platform/WaitFor.h"

#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::platform;

namespace {

// Xvfb runs no compositing manager: a translucent toast would be a black rectangle there.
TEST(ToastPanelX11Test, WithoutACompositorTheToastIsAnOpaqueCardShapedToItsCapsule) {
    // Both conditions must hold before anything is checked: on another platform, or with a
    // compositor running, the toast would not be shaped.
    ASSERT_EQ(QGuiApplication::platformName(), "xcb");
    ASSERT_TRUE(X11Compositing::needsShapedWindows());
    VirtualClock clock;
    ManualMainQueue queue{clock};
    QtScreenProvider screens;
    ToastController controller{queue, clock, screens, &ToastPanel::make};
    // Gives null until the first toast has made the panel, which is why the wait below tests the
    // pointer first.
    const auto panel = [&] { return dynamic_cast<ToastPanel*>(controller.panel()); };

    controller.show(ToastController::Style::success, "Fait.");
    ASSERT_TRUE(waitFor([&] { return panel() && panel()->isVisible(); }));
    // A grey window under the toast, as the library window would be.
    QWidget under;
    QPalette grey = under.palette();
    grey.setColor(QPalette::Window, QColor(110, 110, 110));
    under.setPalette(grey);
    under.setAutoFillBackground(true);
    under.setGeometry(panel()->geometry().adjusted(-40, -40, 40, 40));
    under.show();
    waitFor([&] { return under.isVisible(); });
    // The grey window was shown after the toast and may lie on top of it, so the toast is brought
    // back up.
    panel()->raise();
    const QRect shortCapsule = panel()->view().capsuleRect();
    for (const QString& message : {QStringLiteral("Fait."), QStringLiteral("Insertion de « FabFilter Pro-Q 3 » sur "
                                                                           "la piste sélectionnée de Logic Pro…")}) {
        SCOPED_TRACE(message.toStdString());
        controller.show(ToastController::Style::success, message);
        // With ORVANE_SHOTS_DIR set, the screen under the toast is kept there, as the user sees it.
        if (const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR"); !shots.isEmpty()) {
            // The condition is never true, so this simply lets events run for 600 ms and gives
            // both windows time to be painted before the screen is read.
            waitFor([] { return false; }, std::chrono::milliseconds(600));
            const QRect around = panel()->geometry().adjusted(-20, -20, 20, 20);
            EXPECT_TRUE(QGuiApplication::primaryScreen()
                            ->grabWindow(0, around.x(), around.y(), around.width(), around.height())
                            .save(shots + QStringLiteral("/toast-xvfb-%1.png").arg(message.size())));
        }
        // Read again for each message: the capsule's width follows the text, and the mask has to
        // follow the capsule.
        const QRect capsule = panel()->view().capsuleRect();
        const QRegion mask = panel()->mask();
        EXPECT_FALSE(mask.isEmpty());
        // The mask may overrun the capsule by one pixel on each side; the next line keeps it from
        // being more than two pixels narrower.
        EXPECT_TRUE(capsule.contains(mask.boundingRect().adjusted(1, 1, -1, -1)));
        EXPECT_GE(mask.boundingRect().width(), capsule.width() - 2);
        EXPECT_TRUE(mask.contains(capsule.center()));
        // The rounded ends are cut away, and so is the rest of the window.
        EXPECT_FALSE(mask.contains(capsule.topLeft()));
        EXPECT_FALSE(mask.contains(capsule.bottomRight()));
        EXPECT_FALSE(mask.contains(QPoint(0, 0)));

        const QImage shot = panel()->view().grab().toImage();
        // Past the rounded end and above the text, so the point belongs to the card's background,
        // which must be fully opaque here.
        const QPoint inside(capsule.left() + capsule.height() / 2, capsule.top() + 3);
        EXPECT_EQ(shot.pixelColor(inside).alpha(), 255);
    }
    EXPECT_GT(panel()->view().capsuleRect().width(), shortCapsule.width());
}

} // namespace
