/*
 * Checks which pictures count as blank, how insets cut a picture, and where a window's picture
 * comes from. The pictures are built in code, so the limits can be met to the pixel. The window
 * tests share a fake platform screen and a window that counts its own drawings: with the
 * permission the platform takes the picture and its errors pass through, without it the window
 * draws itself and no permission is asked for.
 */
#include "OrvaneCore/capture/ScreenCapture.h"
#include "OrvaneCore/model/CaptureError.h"
#include "platform/ScreenCaptureError.h"
#include "platform/fakes/FakeScreenCapture.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using Insets = ScreenCapture::Insets;

QImage filled(int width, int height, QColor colour = Qt::white) {
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(colour);
    return image;
}

// A black 32 x 32 picture with `count` pixels of the colour, so the reduction keeps them as they are.
QImage withLitPixels(int count, QColor colour) {
    QImage image = filled(32, 32, Qt::black);
    // Fills row by row: index 33 lands at x 1, y 1, and a count of 1024 covers the whole picture.
    for (int i = 0; i < count; ++i)
        image.setPixelColor(i % 32, i / 32, colour);
    return image;
}

// The rows close in on two limits. A pixel is lit from a channel sum of 41, so 14 + 14 + 13 counts
// and 14 + 13 + 13 does not, even on all 1024 pixels. Ten lit pixels make a picture, nine leave it
// blank.
TEST(ScreenCaptureTest, BlankPictures) {
    const struct {
        const char* what;
        QImage image;
        bool blank;
    } cases[] = {
        {"black", filled(300, 200, Qt::black), true},
        {"transparent", filled(300, 200, Qt::transparent), true},
        {"white", filled(300, 200), false},
        {"10 lit pixels", withLitPixels(10, QColor(14, 14, 13)), false},
        {"9 lit pixels", withLitPixels(9, QColor(14, 14, 13)), true},
        {"sum of 40 is not lit", withLitPixels(1024, QColor(14, 13, 13)), true},
        {"a large picture half white",
         [] {
             QImage image = filled(1000, 800, Qt::black);
             for (int y = 0; y < 400; ++y)
                 for (int x = 0; x < 1000; ++x)
                     image.setPixelColor(x, y, Qt::white);
             return image;
         }(),
         false},
        {"null", QImage(), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScreenCapture::isBlank(c.image), c.blank) << c.what;
}

// Insets go top, left, bottom, right, in points. The plain cut leaves 200 - 20 - 30 = 150 by 100 -
// 10 - 5 = 85. Cutting 50 and 50 from the width would leave exactly half, so the picture stays
// whole, while 49 and 50 leave 101 and are cut.
TEST(ScreenCaptureTest, InsetsCutOnlyWhenMoreThanHalfRemains) {
    const QImage image = filled(200, 100);
    // In the row with fractions the scale of 2 turns left 0.75 into 1.5 px and right 0.3 into 0.6
    // px. What remains runs from 1.5 to 199.4 and is widened outwards to 1 and 200, which is 199
    // px.
    const struct {
        const char* what;
        qreal scale;
        Insets insets;
        QSize size;
        QPoint corner; // where the cut-out starts in the original
    } cases[] = {
        {"zero insets", 1, {}, {200, 100}, {0, 0}},
        {"plain cut", 1, {10, 20, 5, 30}, {150, 85}, {20, 10}},
        {"exactly half the width kept", 1, {0, 50, 0, 50}, {200, 100}, {0, 0}},
        {"just over half", 1, {0, 49, 0, 50}, {101, 100}, {49, 0}},
        {"half the height kept", 1, {25, 0, 25, 0}, {200, 100}, {0, 0}},
        {"points times the scale", 2, {5, 10, 0, 0}, {180, 90}, {20, 10}},
        {"fractions widened on a 2x window", 2, {0.25, 0.75, 0, 0.3}, {199, 100}, {1, 0}},
        {"outside the picture", 1, {-10, 0, 0, 0}, {200, 100}, {0, 0}},
    };
    for (const auto& c : cases) {
        // Each pixel tells where it came from.
        QImage marked = image;
        // The size alone would not show a cut from the wrong place; the red pixel must end up at
        // the origin.
        marked.setPixelColor(c.corner, Qt::red);
        const QImage result = ScreenCapture::cropped(marked, c.scale, c.insets);
        EXPECT_EQ(result.size(), c.size) << c.what;
        EXPECT_EQ(result.pixelColor(0, 0), QColor(Qt::red)) << c.what;
    }
}

class WindowCaptureTest : public ::testing::Test {
protected:
    struct Window : CapturableWindow {
        quint32 windowNumber() const override { return 7; }
        std::optional<QImage> renderContent() const override {
            ++renders;
            return content;
        }
        std::optional<QImage> content;
        mutable int renders = 0;
    };

    platform::FakeScreenCapture platform;
    ScreenCapture capture{platform};
    Window window;
};

TEST_F(WindowCaptureTest, ByNumberGivesTheCutPictureOrWindowNotFound) {
    platform.windows.insert(7, {filled(200, 100), 2});
    EXPECT_EQ(capture.capture(7).size(), QSize(200, 100));
    // The window has a scale of 2, so 10 points take 20 px off the top and the left.
    EXPECT_EQ(capture.capture(7, Insets{10, 10, 0, 0}).size(), QSize(180, 80));
    try {
        capture.capture(8);
        FAIL() << "no window 8 on screen";
    } catch (const CaptureError& error) {
        EXPECT_EQ(error.kind(), CaptureError::Case::windowNotFound);
    }
}

TEST_F(WindowCaptureTest, PlatformFailuresPassThroughWithoutDrawingInProcess) {
    platform.grabError = std::make_exception_ptr(platform::ScreenCaptureError(QStringLiteral("refus")));
    // The window could draw itself, so a count of 0 renders shows that a platform error is not
    // covered up by that way.
    window.content = filled(10, 10);
    EXPECT_THROW(capture.capture(window), platform::ScreenCaptureError);
    EXPECT_EQ(window.renders, 0);
}

TEST_F(WindowCaptureTest, WithoutPermissionOwnWindowIsDrawnInProcess) {
    platform.granted = false;
    QImage content = filled(300, 200, Qt::blue);
    // The expected size below is in pixels: a device pixel ratio of 2 must not halve it.
    content.setDevicePixelRatio(2);
    window.content = content;
    const QImage image = capture.capture(window);
    EXPECT_EQ(image.size(), QSize(300, 200));
    EXPECT_EQ(image.format(), QImage::Format_RGBA8888);
    EXPECT_EQ(image.pixelColor(5, 5), QColor(Qt::blue));
    EXPECT_TRUE(platform.grabs.isEmpty());
    EXPECT_EQ(platform.requests, 0);
}

TEST_F(WindowCaptureTest, WithoutPermissionMissingOrFailedContent) {
    platform.granted = false;
    const struct {
        // No content at all means there is no window to draw; a null image means the drawing gave
        // nothing that can be used.
        std::optional<QImage> content;
        CaptureError::Case expected;
    } cases[] = {{std::nullopt, CaptureError::Case::windowNotFound}, {QImage(), CaptureError::Case::encodingFailed}};
    for (const auto& c : cases) {
        window.content = c.content;
        try {
            capture.capture(window);
            ADD_FAILURE() << "expected a capture error";
        } catch (const CaptureError& error) {
            EXPECT_EQ(error.kind(), c.expected);
        }
    }
    EXPECT_EQ(platform.requests, 0);
}

} // namespace
} // namespace orvane
