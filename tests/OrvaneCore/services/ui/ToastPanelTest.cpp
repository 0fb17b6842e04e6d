/*
 * Checks the real toast window and its view: window flags, position, line breaking and drawn
 * pixels. The fixture joins a controller on virtual time to the real screen provider and the
 * panel's own factory, so showing a toast creates an actual widget. Tests let Qt process its
 * events after a toast, then read the widget's geometry or grab its picture. The line-breaking
 * test needs no window and calls the view's static functions with a font and a width.
 */
#include "OrvaneCore/services/ui/ToastPanel.h"
#include "OrvaneCore/services/QtScreenProvider.h"
#include "OrvaneCore/services/ToastController.h"
#include "OrvaneCore/services/ui/ToastView.h"
#include "family/French.h"
#include "platform/fakes/ManualMainQueue.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::platform;
using namespace std::chrono_literals;
using Style = ToastController::Style;

namespace {

class ToastPanelTest : public ::testing::Test {
protected:
    // Valid only after a first show(): until then the controller has no panel and the cast gives
    // null, which is dereferenced here.
    ToastPanel& panel() { return *dynamic_cast<ToastPanel*>(controller.panel()); }

    // The controller is declared last because it is built on the three objects above it and must
    // be destroyed before them.
    VirtualClock clock;
    ManualMainQueue queue{clock};
    QtScreenProvider screens;
    ToastController controller{queue, clock, screens, &ToastPanel::make};
};

// The offscreen platform activates every window it shows, whatever it asks for; what a real
// window system honours is checked here as the panel's flags.
TEST_F(ToastPanelTest, TheToastFloatsAtTheBottomCentreAndAsksNeverToBeActivated) {
    controller.show(Style::success, "« Pro-Q 3 » inséré.");
    QApplication::processEvents();

    const Qt::WindowFlags flags = panel().windowFlags();
    // Together with the attribute below, these keep the toast above other windows, out of the
    // focus order and transparent to clicks.
    for (Qt::WindowType flag : {Qt::Tool, Qt::FramelessWindowHint, Qt::WindowStaysOnTopHint,
                                Qt::WindowDoesNotAcceptFocus, Qt::WindowTransparentForInput})
        EXPECT_TRUE(flags.testFlag(flag)) << flag;
    EXPECT_TRUE(panel().testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_EQ(panel().focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(panel().isVisible());

    // The available geometry leaves out docks and bars, and may not start at 0, hence the added x
    // and y. On a free area of 800 by 800 at the origin, the panel would stand at x = 170, y =
    // 646.
    const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_EQ(panel().geometry(),
              QRect(visible.x() + (visible.width() - 460) / 2, visible.y() + visible.height() - 90 - 64, 460, 64));

    // Takes the first toast to the end of its fade. The same window is then shown again and must
    // be back at full opacity, which the fade had brought down to 0.
    queue.advance(2500ms + ToastController::fadeDuration);
    EXPECT_FALSE(panel().isVisible());
    controller.show(Style::warning, "Attention");
    EXPECT_TRUE(panel().isVisible());
    EXPECT_EQ(panel().windowOpacity(), 1.0);
}

TEST(ToastViewLines, MessagesArePlainTextOnTwoLinesAtMost) {
    const QFont font = ToastView::messageFont();
    const QFontMetrics metrics(font);
    const int width = 394;
    const QString sentence = "Le plug-in « FabFilter Pro-Q 3 » n'a pas été trouvé dans le navigateur de Logic Pro";
    struct Case {
        const char* name;
        QString message;
        QStringList lines; // empty: checked by shape below
    };
    // An empty list sends a row to the checks by shape. The empty message is not such a row: its
    // list holds one empty line, so it is compared exactly.
    const Case cases[] = {
        {"short", "Fait.", {"Fait."}},
        {"empty", "", {""}},
        {"markup stays text", "<b>gras</b> &amp; <i>x</i>", {"<b>gras</b> &amp; <i>x</i>"}},
        {"two short lines", "Première\nSeconde", {"Première", "Seconde"}},
        {"three long lines", sentence + "\n" + sentence + "\n" + sentence, {}},
        {"one very long word", QString(300, QChar('W')), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QStringList lines = ToastView::messageLines(c.message, font, width);
        if (!c.lines.isEmpty()) {
            EXPECT_EQ(lines, c.lines);
            continue;
        }
        ASSERT_EQ(lines.size(), 2);
        // The first line is compared with the text as French::tied returns it, not with the raw
        // message, because the lines are cut from that form.
        EXPECT_TRUE(French::tied(c.message).startsWith(lines[0]));
        // U+2026 is the ellipsis: text that does not fit on two lines is cut at the end of the
        // second, also when it is a single word without a break.
        EXPECT_TRUE(lines[1].endsWith(QChar(0x2026))) << lines[1].toStdString();
        for (const QString& line : lines)
            EXPECT_LE(metrics.horizontalAdvance(line), width);
    }
}

// Whether `image` holds, inside `area`, a pixel close to `color`.
bool holdsColor(const QImage& image, const QRect& area, const QColor& color) {
    // QRect's bottom and right are the last row and column inside the rectangle, so both loops
    // include them.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The three channel differences are added up. Against white, a pixel of 240, 240, 240
            // differs by 45 and matches; one of 230, 230, 230 differs by 75 and does not. This
            // accepts softened edges of letters and icons.
            if (std::abs(pixel.red() - color.red()) + std::abs(pixel.green() - color.green()) +
                    std::abs(pixel.blue() - color.blue()) <
                60)
                return true;
        }
    return false;
}

// Each style drawn on a grey desktop. With ORVANE_SHOTS_DIR set, the pictures are saved there.
TEST_F(ToastPanelTest, EachStyleDrawsADarkCapsuleWithItsIconAndWhiteText) {
    struct Case {
        Style style;
        const char* name;
        QString message;
    };
    const Case cases[] = {
        {Style::running, "running", "Insertion de « Pro-Q 3 » sur la piste sélectionnée…"},
        {Style::success, "success", "« Pro-Q 3 » inséré."},
        {Style::warning, "warning", "Une insertion est déjà en cours…"},
        {Style::error, "error",
         "Logic Pro n'a pas répondu à temps : la fenêtre du plug-in ne s'est pas ouverte, réessayez après avoir "
         "sélectionné une piste audio ou instrument dans la table des pistes."},
    };
    const QString shots = qEnvironmentVariable("ORVANE_SHOTS_DIR");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        controller.show(c.style, c.message);
        QApplication::processEvents();

        QImage shot(panel().size(), QImage::Format_ARGB32_Premultiplied);
        // The grab may have transparent parts, so it is painted over an opaque grey. The colours
        // read later are then those seen on a desktop of that grey.
        shot.fill(QColor(110, 110, 110));
        {
            // The inner block ends the painter before the image is read and saved.
            QPainter painter(&shot);
            painter.drawPixmap(0, 0, panel().grab());
        }
        const QRect capsule = panel().view().capsuleRect();
        EXPECT_TRUE(QRect(QPoint(0, 0), panel().size()).contains(capsule));
        // Left and right margins may differ by one pixel, as an odd remainder cannot be halved. In
        // a panel 460 wide, a capsule from x = 130 to 329 leaves 130 on both sides: 460 - 1 - 329.
        EXPECT_LE(std::abs(capsule.left() - (panel().width() - 1 - capsule.right())), 1);
        // Half the height from the left end lies past the rounded corner, and three pixels below
        // the top is above icon and text, so this point shows the capsule's own background.
        const QColor inside = shot.pixelColor(capsule.left() + capsule.height() / 2, capsule.top() + 3);
        EXPECT_LT(inside.lightness(), 40);
        const QRect icon(capsule.left() + 16, capsule.top(), 22, capsule.height());
        const QRect text(icon.right() + 12, capsule.top(), capsule.right() - icon.right() - 12, capsule.height());
        EXPECT_TRUE(holdsColor(shot, text, Qt::white));
        // The running style is looked for in white; the other three use the colour that the
        // controller gives for their style.
        EXPECT_TRUE(
            holdsColor(shot, icon, c.style == Style::running ? QColor(Qt::white) : ToastController::color(c.style)));
        if (!shots.isEmpty()) {
            QDir().mkpath(shots);
            EXPECT_TRUE(shot.save(QDir(shots).filePath(QString(c.name) + ".png")));
        }
    }
}

} // namespace
