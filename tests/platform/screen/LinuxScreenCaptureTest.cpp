/*
 * Grabs windows by number and checks the pixels that come back. One test passes an empty display
 * name and grabs a Qt window of this process, the other has a helper paint a window on a separate
 * Xvfb server. Both windows hold a single colour, so size, scale and content can be compared
 * exactly, and both tests end by asking for numbers that must give nothing.
 */
#include "platform/LinuxScreenCapture.h"
#include "tests/platform/ForeignWindow.h"
#include "tests/platform/WaitFor.h"
#include "tests/platform/XvfbServer.h"

#include <QPainter>
#include <QRasterWindow>
#include <gtest/gtest.h>

namespace orvane::platform {
namespace {

class ColourWindow : public QRasterWindow {
public:
    explicit ColourWindow(QColor colour) : colour_(colour) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(QRect(QPoint(), size()), colour_); }

private:
    QColor colour_;
};

bool uniform(const QImage& image, QColor colour) {
    // An image without pixels passes too, so the tests check the size separately.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).rgb() != colour.rgb())
                return false;
    return true;
}

TEST(LinuxScreenCaptureTest, OwnWindowIsGrabbedAtItsPixelSize) {
    ColourWindow window(QColor(200, 40, 90));
    window.resize(120, 80);
    window.show();
    ASSERT_TRUE(waitFor([&] { return window.isExposed(); }));
    LinuxScreenCapture capture{QString()};
    // An exposed window may not have its colour on screen yet, so the grab is repeated until it
    // does.
    ASSERT_TRUE(waitFor([&] {
        const auto grabbed = capture.grab(quint32(window.winId()));
        return grabbed && uniform(grabbed->image, QColor(200, 40, 90));
    }));
    const auto grabbed = capture.grab(quint32(window.winId()));
    ASSERT_TRUE(grabbed);
    // The size is in device pixels: at a ratio of 2 the image would be 240 by 160.
    EXPECT_EQ(grabbed->image.size(), QSize(120, 80) * window.devicePixelRatio());
    EXPECT_EQ(grabbed->scale, window.devicePixelRatio());

    // Without a display no other window is ever found, and a hidden own window is not on screen.
    const quint32 number = quint32(window.winId());
    window.hide();
    EXPECT_FALSE(capture.grab(number));
    EXPECT_FALSE(capture.grab(number + 1000));
}

class XvfbTest : public ::testing::Test {
protected:
    // Declared before the helper, so destroyed after it: the display outlives its client.
    XvfbServer server;
    ForeignWindow helper;
};

TEST_F(XvfbTest, ForeignWindowGivesItsColourUntilUnmapped) {
    ASSERT_FALSE(server.display().isEmpty()) << "Xvfb is missing (scripts/setup.sh installs it)";
    const quint32 number = helper.start(server.display(), 90, 60, "3366cc");
    ASSERT_NE(number, 0u);
    LinuxScreenCapture capture(server.display());
    const auto grabbed = capture.grab(number);
    ASSERT_TRUE(grabbed);
    EXPECT_EQ(grabbed->image.size(), QSize(90, 60));
    EXPECT_EQ(grabbed->scale, 1);
    EXPECT_TRUE(uniform(grabbed->image, QColor(0x33, 0x66, 0xcc)));

    ASSERT_TRUE(helper.request("unmap"));
    EXPECT_FALSE(capture.grab(number));
    // A number no window has.
    EXPECT_FALSE(capture.grab(number + 77));
}

} // namespace
} // namespace orvane::platform
