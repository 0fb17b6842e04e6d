/*
 * Checks the pixel side of the merge, from the grade given to two picture files down to the bytes
 * it rests on. The first tests save small pictures in a temporary folder and pass their paths to
 * compare(); the later ones call rgbBytes(), resample() and greyThumbnail() directly on data held
 * in memory and expect exact bytes. The last test rebuilds a thumbnail from two resample() calls,
 * so it also fixes how these functions fit together.
 */
#include "OrvaneCore/visuals/VisualMergeEngine.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane;
using Engine = VisualMergeEngine;

namespace {

class VisualMergeComparisonTest : public ::testing::Test {
protected:
    // A 100 × 100 grey picture (128) with the first `count` pixels changed by `change`.
    static QImage base() {
        QImage image(100, 100, QImage::Format_RGB32);
        image.fill(QColor(128, 128, 128));
        return image;
    }
    // Pixels are changed row by row: a count of 250 covers rows 0 and 1 and half of row 2. The
    // count may not pass 10000, and 128 plus each change must stay within 0..255, because qRgb
    // keeps only the low eight bits.
    static QImage changed(int count, int red, int green, int blue) {
        QImage image = base();
        for (int p = 0; p < count; ++p)
            image.setPixel(p % 100, p / 100, qRgb(128 + red, 128 + green, 128 + blue));
        return image;
    }
    QString save(const QString& name, const QImage& image) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path, "PNG"));
        return path;
    }
    QByteArray rgb(std::initializer_list<int> bytes) {
        QByteArray array;
        for (const int b : bytes)
            array.append(char(b));
        return array;
    }

    QTemporaryDir dir;
};

// The ratio and the grade are separate results. 50 changed pixels of 10000 give a ratio of 0.005,
// yet count as identical with a mean difference of 0; 200 give 0.02 and do not. A green shift of 8
// leaves the ratio at 0, while one of 15 counts all 5000 shifted pixels, hence 0.5.
TEST_F(VisualMergeComparisonTest, GradesTwoPicturesOfOneSize) {
    struct Case {
        const char* name;
        QImage second;
        bool identical;
        Engine::Kind kind;
        double ratio;
    };
    const QList<Case> cases = {
        {"0.5 % of the pixels changed", changed(50, 60, 60, 60), true, Engine::Kind::minor, 0.005},
        {"2 % changed a little", changed(200, 60, 60, 60), false, Engine::Kind::minor, 0.02},
        {"+8 in green is no difference", changed(5000, 0, 8, 0), true, Engine::Kind::minor, 0},
        {"+15 in green is one", changed(5000, 0, 15, 0), false, Engine::Kind::minor, 0.5},
        {"everything different", changed(10000, 127, -128, 127), false, Engine::Kind::real, 1},
    };
    const QString first = save("first.png", base());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Engine::Comparison comparison = Engine::compare(first, save("second.png", c.second));
        EXPECT_EQ(comparison.identical, c.identical);
        EXPECT_EQ(comparison.kind, c.kind);
        // Stops the test when there is no ratio, because the next line dereferences it.
        ASSERT_TRUE(comparison.pixelRatio);
        EXPECT_DOUBLE_EQ(*comparison.pixelRatio, c.ratio);
        EXPECT_EQ(comparison.sourceSize, QSizeF(100, 100));
        EXPECT_EQ(comparison.sharedSize, QSizeF(100, 100));
        if (c.identical)
            EXPECT_EQ(comparison.meanDifference, 0);
        else
            EXPECT_GT(comparison.meanDifference, 0);
    }
}

TEST_F(VisualMergeComparisonTest, IdenticalFilesUndecodableFilesAndDifferentSizes) {
    const QString picture = save("a.png", base());
    QFile::copy(picture, dir.filePath("copy.png"));
    EXPECT_EQ(Engine::compare(picture, dir.filePath("copy.png")),
              (Engine::Comparison{true, Engine::Kind::minor, 0.0, 0, QSizeF(100, 100), QSizeF(100, 100)}));

    QFile broken(dir.filePath("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("\x89PNG not really");
    broken.close();
    // What compare() must return as soon as one side cannot be decoded: the full difference of 100
    // and empty sizes. This holds even for a file compared with itself, so equal bytes alone do
    // not make two files identical.
    const Engine::Comparison undecodable{false, Engine::Kind::real, std::nullopt, 100, QSizeF(0, 0), QSizeF(0, 0)};
    EXPECT_EQ(Engine::compare(picture, broken.fileName()), undecodable);
    EXPECT_EQ(Engine::compare(broken.fileName(), broken.fileName()), undecodable);
    EXPECT_EQ(Engine::compare(picture, dir.filePath("missing.png")), undecodable);

    // The same window at two sizes: no ratio, graded from the thumbnails alone.
    const QString larger = save("larger.png", base().scaled(150, 150));
    const Engine::Comparison scaled = Engine::compare(picture, larger);
    EXPECT_FALSE(scaled.identical);
    EXPECT_EQ(scaled.pixelRatio, std::nullopt);
    EXPECT_EQ(scaled.kind, Engine::Kind::minor);
    // The shared size is that of the second path, so the order of the arguments matters.
    EXPECT_EQ(scaled.sharedSize, QSizeF(150, 150));
}

TEST_F(VisualMergeComparisonTest, EveryImageGivesRedGreenBlueAsStored) {
    // QImage aligns its lines to 32 bits, so this line of two grey bytes takes four. The six bytes
    // expected below leave no room for that padding.
    QImage grey(2, 1, QImage::Format_Grayscale8);
    grey.scanLine(0)[0] = 10;
    grey.scanLine(0)[1] = 200;
    QImage palette(2, 1, QImage::Format_Indexed8);
    palette.setColorTable({qRgb(1, 2, 3), qRgba(4, 5, 6, 0)});
    // In an indexed picture setPixel takes a palette index, so the first pixel is (4, 5, 6). Its
    // alpha of 0 must not change the colour.
    palette.setPixel(0, 0, 1);
    palette.setPixel(1, 0, 0);
    QImage alpha(2, 1, QImage::Format_ARGB32);
    alpha.setPixel(0, 0, qRgba(200, 100, 50, 0));
    alpha.setPixel(1, 0, qRgba(7, 8, 9, 128));
    QImage deep(2, 1, QImage::Format_RGBA64);
    // 65535 / 255 is 257, so a 16-bit value is divided by 257 and rounded. 0x01ff gives 511 / 257
    // = 1.99, thus 2, where dropping the low byte would give 1; 0x8000 gives 127.502, thus 128;
    // 0x7f7f is exactly 127.
    deep.setPixelColor(0, 0, QColor::fromRgba64(0x01ff, 0xff7f, 0x8000, 0xffff));
    deep.setPixelColor(1, 0, QColor::fromRgba64(0, 0xffff, 0x7f7f, 0x1000));
    QImage premultiplied(1, 1, QImage::Format_ARGB32_Premultiplied);
    // Undoing the alpha of 200 would turn 100 into about 128; the stored 100 is expected instead.
    premultiplied.setPixel(0, 0, qRgba(100, 50, 0, 200));

    const QList<std::tuple<const char*, QImage, QByteArray>> cases = {
        {"grey", grey, rgb({10, 10, 10, 200, 200, 200})},
        {"palette", palette, rgb({4, 5, 6, 1, 2, 3})},
        {"alpha never multiplied in", alpha, rgb({200, 100, 50, 7, 8, 9})},
        {"16 bits rounded", deep, rgb({2, 255, 128, 0, 255, 127})},
        {"premultiplied as stored", premultiplied, rgb({100, 50, 0})},
    };
    for (const auto& [name, image, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Engine::rgbBytes(image), expected);
    }
    EXPECT_EQ(Engine::rgbBytes(QImage()), std::nullopt);
}

TEST_F(VisualMergeComparisonTest, ResamplingFollowsTheLanczosFilterToTheByte) {
    struct Case {
        const char* name;
        QByteArray input;
        int length, step, lines, lineStep, outputLength;
        QByteArray expected;
    };
    // When 3 samples become 5, the middle output is centred at 2.5 * 3 / 5 = 1.5, exactly on the
    // middle input, and keeps its 250. The outer outputs fall below 0 through the filter's
    // negative weights and are held at 0.
    const QList<Case> cases = {
        {"same length", rgb({0, 40, 255, 7, 99}), 5, 1, 1, 5, 5, rgb({0, 40, 255, 7, 99})},
        // Weights by hand: centres 7/6, 3.5 and 35/6, filter width 7/3, all seven taps each.
        {"a ramp of 7 down to 3", rgb({0, 40, 80, 120, 160, 200, 240}), 7, 1, 1, 7, 3, rgb({26, 120, 214})},
        {"up to 5, overshoot clamped", rgb({10, 250, 10}), 3, 1, 1, 3, 5, rgb({0, 113, 250, 113, 0})},
        // Two interleaved lines: each output line lies after the other.
        {"steps and lines", rgb({0, 255, 40, 0, 80, 255, 120, 0, 160, 255, 200, 0, 240, 255}), 7, 2, 2, 1, 3,
         rgb({26, 120, 214, 147, 119, 147})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Engine::resample(c.input, c.length, c.step, c.lines, c.lineStep, c.outputLength), c.expected);
    }
}

TEST_F(VisualMergeComparisonTest, TheGreyThumbnailIsNinetySixColumnsOfSixtyFour) {
    // Left half black, right half white: every column is one value, so the layout shows.
    const int width = 192, height = 128;
    QByteArray pixels(width * height * 3, '\0');
    for (int y = 0; y < height; ++y)
        for (int x = width / 2; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                pixels[(y * width + x) * 3 + c] = char(255);
    const QByteArray thumbnail = Engine::greyThumbnail(pixels, width, height);
    ASSERT_EQ(thumbnail.size(), 96 * 64);
    for (int column : {0, 40, 55, 95}) {
        // Column c occupies bytes c * 64 to c * 64 + 63. Had the bytes been laid out by rows, the
        // slice for column 40 would start at row 26, x 64, and run from white into black.
        const QByteArray values = thumbnail.mid(column * 64, 64);
        EXPECT_EQ(values, QByteArray(64, values[0])) << column;
    }
    EXPECT_EQ(uchar(thumbnail[0]), 0);
    EXPECT_EQ(uchar(thumbnail[95 * 64]), 255);
}

} // namespace

namespace {

TEST(VisualMergeLargePictures, BandsWorkedSideBySideGiveTheBytesOfOnePass) {
    // Large enough to be split in bands of rows, with rows that all differ.
    const int width = 2500, height = 1700;
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        // Red grows by one (modulo 256) from each row to the next, so a band placed one row off
        // would show.
        for (int x = 0; x < width; ++x)
            line[x] = qRgb((x * 7 + y) % 256, (x ^ y) % 256, (x + y * 3) % 256);
    }
    const QByteArray rgb = Engine::rgbBytes(image).value();
    QByteArray grey(qsizetype(width) * height, Qt::Uninitialized);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = image.pixel(x, y);
            const qsizetype p = qsizetype(y) * width + x;
            ASSERT_EQ(uchar(rgb[p * 3]), qRed(pixel));
            ASSERT_EQ(uchar(rgb[p * 3 + 2]), qBlue(pixel));
            // The three weights add up to 65536, so white stays 255 after the shift; adding 32768
            // rounds to the nearest value instead of down.
            grey[p] = char((19595 * qRed(pixel) + 38470 * qGreen(pixel) + 7471 * qBlue(pixel) + 32768) >> 16);
        }
    }
    // The first pass shrinks each row to 96 bytes. The second reads down those columns with a step
    // of 96, and since output lines follow one another, each column becomes 64 consecutive bytes,
    // which is the thumbnail's layout.
    const QByteArray rows = Engine::resample(grey, width, 1, height, width, 96);
    EXPECT_EQ(Engine::greyThumbnail(rgb, width, height), Engine::resample(rows, height, 96, 96, 1, 64));
}

} // namespace
