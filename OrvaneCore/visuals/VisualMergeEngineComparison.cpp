/*
 * Judges how far two picture files differ and builds the grey thumbnails that judgement rests on.
 * compare answers at once when the bytes match; otherwise it decodes both files to packed RGB,
 * counts differing pixels if the sizes agree, and falls back on the mean difference of two
 * thumbnails. Rows are split by forBands, whose workers write separate slices of a buffer sized
 * beforehand or add to an atomic count, so no lock is needed. A file that can't be read or decoded
 * is answered as a real conflict.
 */
#include "OrvaneCore/visuals/VisualMergeEngine.h"

#include "platform/LimitedFile.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <numbers>
#include <vector>

namespace orvane {

namespace {

// Larger than any window capture; beyond it a file counts as undecodable.
constexpr qint64 maxPictureBytes = qint64(256) * 1024 * 1024;
// Both pictures are squeezed to this one size whatever their proportions, so pictures of different
// sizes can still be compared byte by byte.
constexpr int thumbnailWidth = 96;
constexpr int thumbnailHeight = 64;
// Pixels a band of a large picture; its bands are worked side by side.
constexpr qint64 bandPixels = 2'000'000;
constexpr qint64 maxBands = 8;

// Runs `work(firstRow, endRow)` over bands of rows, side by side when the picture is large.
void forBands(int width, int height, const std::function<void(int, int)>& work) {
    // 3840 × 2160 is 8,294,400 pixels, hence 4 bands; anything under 4 million pixels stays in one
    // band.
    const int bands = int(std::clamp<qint64>(qint64(width) * height / bandPixels, 1, maxBands));
    // A future from std::async waits in its destructor, so even if the first band throws below,
    // this function does not leave while others still use the caller's buffers.
    std::vector<std::future<void>> others;
    // Each band ends where the next begins, so no row is missed or done twice: 10 rows in 4 bands
    // split at 0, 2, 5, 7 and 10.
    for (int b = 1; b < bands; ++b)
        others.push_back(std::async(std::launch::async, work, height * b / bands, height * (b + 1) / bands));
    // The calling thread takes the first band itself, so a small picture starts no thread.
    work(0, height / bands);
    for (std::future<void>& other : others)
        other.get();
}
// 8.5 grey levels, with the luma weights scaled by 65536.
constexpr qint64 differenceThreshold = 557055;

// The rgb bytes are packed without row padding: pixel (x, y) starts at (y * width + x) * 3.
struct Decoded {
    QByteArray rgb;
    int width = 0;
    int height = 0;
};

QImage decodeImage(const QByteArray& data) {
    // QBuffer wants a non-const array; this copy only shares the bytes.
    QByteArray copy = data;
    QBuffer buffer(&copy);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    // Given a device and no format, the reader goes by the contents, so the file's extension plays
    // no part.
    QImageReader reader(&buffer);
    return reader.read();
}

std::optional<Decoded> decode(const QByteArray& data) {
    const QImage image = decodeImage(data);
    // A failed decode arrives here as a null image, which rgbBytes turns into nullopt.
    std::optional<QByteArray> rgb = VisualMergeEngine::rgbBytes(image);
    if (!rgb)
        return std::nullopt;
    return Decoded{std::move(*rgb), image.width(), image.height()};
}

VisualMergeComparison undecodable() {
    return {.identical = false,
            .kind = VisualMergeKind::real,
            .pixelRatio = std::nullopt,
            .meanDifference = 100,
            .sourceSize = QSizeF(0, 0),
            .sharedSize = QSizeF(0, 0)};
}

// The Lanczos kernel, sinc(x) times sinc(x / 3). At 0 the formula would be 0 / 0, hence the early
// return. It goes negative between 1 and 2: x = 1.5 gives about -0.135.
double lanczos3(double x) {
    if (x == 0)
        return 1;
    if (std::fabs(x) >= 3)
        return 0;
    const double px = std::numbers::pi * x;
    return 3 * std::sin(px) * std::sin(px / 3) / (px * px);
}

} // namespace

VisualMergeComparison VisualMergeEngine::compare(const QString& sourcePath, const QString& sharedPath) {
    const std::optional<QByteArray> sourceData = platform::LimitedFile::read(sourcePath, maxPictureBytes);
    const std::optional<QByteArray> sharedData = platform::LimitedFile::read(sharedPath, maxPictureBytes);
    if (!sourceData || !sharedData)
        return undecodable();
    if (*sourceData == *sharedData) {
        // One decode tells whether both are pictures; their pixels are the same.
        const QImage one = decodeImage(*sourceData);
        // Two equal files that are not pictures must not pass as identical.
        if (one.isNull())
            return undecodable();
        const QSizeF size(one.width(), one.height());
        return {.identical = true,
                .kind = VisualMergeKind::minor,
                .pixelRatio = 0.0,
                .meanDifference = 0,
                .sourceSize = size,
                .sharedSize = size};
    }
    // Side by side: decoding is most of the cost.
    auto sharedDecoding = std::async(std::launch::async, [&] { return decode(*sharedData); });
    // This thread decodes the source while the other decodes the shared picture.
    const std::optional<Decoded> source = decode(*sourceData);
    const std::optional<Decoded> shared = sharedDecoding.get();
    if (!source || !shared)
        return undecodable();

    VisualMergeComparison answer{.sourceSize = QSizeF(source->width, source->height),
                                 .sharedSize = QSizeF(shared->width, shared->height)};
    // Pixels can only be paired when the sizes agree; otherwise the thumbnails alone decide.
    if (source->width == shared->width && source->height == shared->height) {
        const qsizetype pixels = qsizetype(source->width) * source->height;
        // Each band counts in a local variable and adds to this once, so the threads don't contend
        // for every pixel.
        std::atomic<qint64> differing = 0;
        forBands(source->width, source->height, [&](int first, int end) {
            const qsizetype offset = qsizetype(first) * source->width * 3;
            const auto* a = reinterpret_cast<const uchar*>(source->rgb.constData()) + offset;
            const auto* b = reinterpret_cast<const uchar*>(shared->rgb.constData()) + offset;
            qint64 count = 0;
            for (qsizetype p = qsizetype(end - first) * source->width; p > 0; --p, a += 3, b += 3) {
                // The weights add up to 65536, so the largest value is 65536 * 255 = 16,711,680,
                // well within int.
                const qint64 weighted =
                    19595 * std::abs(a[0] - b[0]) + 38470 * std::abs(a[1] - b[1]) + 7471 * std::abs(a[2] - b[2]);
                // A difference of 8 in all three channels gives 524,288 and doesn't count; 9 gives
                // 589,824 and does.
                count += weighted > differenceThreshold;
            }
            differing += count;
        });
        const double ratio = pixels > 0 ? double(differing) / double(pixels) : 0.0;
        answer.pixelRatio = ratio;
        // In a picture of 1,000,000 pixels, 9,999 differing ones still pass as identical and
        // 10,000 do not. Above the limit the ratio stays in the answer and the thumbnails choose
        // the kind.
        if (ratio < 0.01) {
            answer.identical = true;
            answer.kind = VisualMergeKind::minor;
            answer.meanDifference = 0;
            return answer;
        }
    }
    auto sharedThumbnail =
        std::async(std::launch::async, [&] { return greyThumbnail(shared->rgb, shared->width, shared->height); });
    const QByteArray first = greyThumbnail(source->rgb, source->width, source->height);
    const QByteArray second = sharedThumbnail.get();
    qint64 sum = 0;
    // Both thumbnails hold 96 * 64 = 6144 bytes whatever the picture sizes, so one index fits
    // both. The uchar cast matters because char may be signed.
    for (qsizetype i = 0; i < first.size(); ++i)
        sum += std::abs(int(uchar(first[i])) - int(uchar(second[i])));
    // The mean as a percentage of the full grey range: a sum of 61,440 is 10 levels a pixel, or
    // 3.92, and counts as minor; 11 levels give 4.31, a real conflict.
    answer.meanDifference = double(sum) / double(first.size()) / 255.0 * 100.0;
    // NaN (nothing to compare) is not below 4, so it counts as real.
    answer.kind = answer.meanDifference < 4 ? VisualMergeKind::minor : VisualMergeKind::real;
    return answer;
}

std::optional<QByteArray> VisualMergeEngine::rgbBytes(const QImage& image) {
    if (image.isNull())
        return std::nullopt;
    QImage pixels;
    // Both formats already store QRgb values, so the image is shared, not converted.
    if (image.format() == QImage::Format_RGB32 || image.format() == QImage::Format_ARGB32) {
        pixels = image;
    } else if (image.pixelFormat().premultiplied() == QPixelFormat::Premultiplied) {
        // Drawn over nothing, as into a bitmap without alpha: the stored colours stay as they are.
        pixels = QImage(image.size(), QImage::Format_RGB32);
        if (pixels.isNull())
            return std::nullopt;
        // A new QImage has undefined contents. Over black, a premultiplied pixel keeps its stored
        // value: half-transparent white stored as 128 stays 128.
        pixels.fill(Qt::black);
        QPainter painter(&pixels);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        painter.drawImage(0, 0, image);
    } else {
        // Palettes and grey expand, 16 bits round to 8, and alpha is kept apart, never multiplied in.
        pixels = image.convertToFormat(QImage::Format_ARGB32);
        if (pixels.isNull())
            return std::nullopt;
    }
    const int width = pixels.width();
    const int height = pixels.height();
    QByteArray rgb(qsizetype(width) * height * 3, Qt::Uninitialized);
    forBands(width, height, [&](int first, int end) {
        auto* out = reinterpret_cast<uchar*>(rgb.data()) + qsizetype(first) * width * 3;
        for (int y = first; y < end; ++y) {
            // The image may share its data with the caller's; constScanLine never detaches it,
            // whereas scanLine could copy it while several bands are reading.
            const auto* line = reinterpret_cast<const QRgb*>(pixels.constScanLine(y));
            for (int x = 0; x < width; ++x) {
                const QRgb pixel = line[x];
                *out++ = uchar(qRed(pixel));
                *out++ = uchar(qGreen(pixel));
                *out++ = uchar(qBlue(pixel));
            }
        }
    });
    return rgb;
}

// Shrinks in two passes, first along the rows, then down the columns. The result lies column after
// column, 64 bytes each, which both sides of a comparison share.
QByteArray VisualMergeEngine::greyThumbnail(const QByteArray& rgb, int width, int height) {
    QByteArray grey(qsizetype(width) * height, Qt::Uninitialized);
    QByteArray rows(qsizetype(height) * thumbnailWidth, Qt::Uninitialized);
    // Rows are independent until the vertical pass, so bands of them give the bytes of one pass.
    forBands(width, height, [&](int first, int end) {
        const qsizetype offset = qsizetype(first) * width;
        const auto* in = reinterpret_cast<const uchar*>(rgb.constData()) + offset * 3;
        auto* out = reinterpret_cast<uchar*>(grey.data()) + offset;
        for (qsizetype p = 0; p < qsizetype(end - first) * width; ++p, in += 3)
            out[p] = uchar((19595 * in[0] + 38470 * in[1] + 7471 * in[2] + 32768) >> 16);
        // fromRawData copies nothing, so grey must outlive this call.
        const QByteArray band =
            resample(QByteArray::fromRawData(grey.constData() + offset, qsizetype(end - first) * width), width, 1,
                     end - first, width, thumbnailWidth);
        std::memcpy(rows.data() + qsizetype(first) * thumbnailWidth, band.constData(), size_t(band.size()));
    });
    // A step of 96 walks down one column, and a line step of 1 moves to the next.
    return resample(rows, height, thumbnailWidth, thumbnailWidth, 1, thumbnailHeight);
}

// Filters along one axis only: step is the distance between neighbouring samples of a line,
// lineStep that between the starts of two lines. Output lines are always written one after
// another.
QByteArray VisualMergeEngine::resample(const QByteArray& grey, int length, int step, int lines, int lineStep,
                                       int outputLength) {
    QByteArray output(qsizetype(lines) * outputLength, '\0');
    if (length <= 0 || outputLength <= 0)
        return output;
    const double scale = double(length) / double(outputLength);
    // Shrinking widens the kernel so that every source pixel has a say; enlarging keeps it at its
    // own width.
    const double filter = std::max(scale, 1.0);
    const double support = 3 * filter;
    // The taps of each output index, the same for every line.
    struct Taps {
        int first = 0;
        std::vector<double> weights;
    };
    std::vector<Taps> taps(static_cast<size_t>(outputLength));
    for (int i = 0; i < outputLength; ++i) {
        const double centre = scale * (i + 0.5);
        // From 960 to 96, scale is 10 and support 30: index 10 has its centre at 105 and takes
        // samples 75 to 134. At the edges the window is cut to the samples that exist.
        const int first = std::max(0, int(centre - support + 0.5));
        const int end = std::min(length, int(centre + support + 0.5));
        Taps& t = taps[size_t(i)];
        t.first = first;
        double sum = 0;
        for (int k = first; k < end; ++k) {
            const double weight = lanczos3((k - centre + 0.5) / filter);
            t.weights.push_back(weight);
            sum += weight;
        }
        // Weights summing to 1 keep a flat area at its own grey, also where the window was cut.
        if (sum != 0) {
            for (double& weight : t.weights)
                weight /= sum;
        }
    }
    const auto* in = reinterpret_cast<const uchar*>(grey.constData());
    auto* out = reinterpret_cast<uchar*>(output.data());
    for (int line = 0; line < lines; ++line) {
        const uchar* base = in + qsizetype(line) * lineStep;
        for (int i = 0; i < outputLength; ++i) {
            const Taps& t = taps[size_t(i)];
            double value = 0;
            const uchar* source = base + qsizetype(t.first) * step;
            for (const double weight : t.weights) {
                value += weight * *source;
                source += step;
            }
            // Negative weights can push a sharp edge below 0 or above 255, so the value is clamped
            // before it is narrowed to a byte.
            out[i + qsizetype(outputLength) * line] = uchar(std::clamp(std::round(value), 0.0, 255.0));
        }
    }
    return output;
}

} // namespace orvane
