#include "AbletonOrvane/capture/LiveDeviceFrameGrid.h"

#include <QColor>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace orvane::live {

namespace {

constexpr int changeThreshold = 25;
constexpr int reach = 2;
constexpr double trimFraction = 0.15;

quint32 word(const uchar* pixel) {
    quint32 value;
    std::memcpy(&value, pixel, sizeof value);
    return value;
}

quint32 packed(uchar red, uchar green, uchar blue) {
    return quint32(red) << 16 | quint32(green) << 8 | blue;
}

quint32 packed(QRgb premultiplied) {
    return premultiplied & 0x00FFFFFFu;
}

// One pixel of an image in `format`, as premultiplied R, G and B.
template <QImage::Format format> quint32 sampleAt(const uchar* pixel) {
    if constexpr (format == QImage::Format_RGBA8888_Premultiplied || format == QImage::Format_RGBX8888)
        return packed(pixel[0], pixel[1], pixel[2]);
    else if constexpr (format == QImage::Format_RGBA8888)
        return packed(qPremultiply(qRgba(pixel[0], pixel[1], pixel[2], pixel[3])));
    else if constexpr (format == QImage::Format_ARGB32)
        return packed(qPremultiply(word(pixel)));
    else
        return packed(QRgb(word(pixel))); // Format_ARGB32_Premultiplied, Format_RGB32
}

template <QImage::Format format>
void sampleCells(const QImage& image, int cell, int cols, int rows, std::vector<quint32>& samples) {
    const int half = cell / 2;
    for (int row = 0; row < rows; ++row) {
        const uchar* line = image.constScanLine(half + row * cell);
        quint32* out = samples.data() + qsizetype(row) * cols;
        for (int col = 0; col < cols; ++col)
            out[col] = sampleAt<format>(line + 4 * (half + col * cell));
    }
}

// The formats read in place; any other is converted once.
bool sampleImage(const QImage& source, int cell, int cols, int rows, std::vector<quint32>& samples) {
    if (source.isNull())
        return false;
    samples.resize(size_t(cols) * size_t(rows));
    switch (source.format()) {
    case QImage::Format_RGBA8888_Premultiplied:
        sampleCells<QImage::Format_RGBA8888_Premultiplied>(source, cell, cols, rows, samples);
        return true;
    case QImage::Format_RGBX8888:
        sampleCells<QImage::Format_RGBX8888>(source, cell, cols, rows, samples);
        return true;
    case QImage::Format_RGBA8888:
        sampleCells<QImage::Format_RGBA8888>(source, cell, cols, rows, samples);
        return true;
    case QImage::Format_ARGB32:
        sampleCells<QImage::Format_ARGB32>(source, cell, cols, rows, samples);
        return true;
    case QImage::Format_ARGB32_Premultiplied:
        sampleCells<QImage::Format_ARGB32_Premultiplied>(source, cell, cols, rows, samples);
        return true;
    case QImage::Format_RGB32:
        sampleCells<QImage::Format_RGB32>(source, cell, cols, rows, samples);
        return true;
    default: {
        const QImage converted = source.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        if (converted.isNull())
            return false;
        sampleCells<QImage::Format_RGBA8888_Premultiplied>(converted, cell, cols, rows, samples);
        return true;
    }
    }
}

int channelDifference(quint32 a, quint32 b, int shift) {
    return std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
}

} // namespace

LiveDeviceFrameGrid::LiveDeviceFrameGrid(int width, int height, double scale)
    : width_(width), height_(height), cell_(int(std::max(1L, std::lround(scale)))), cols_(width_ / cell_),
      rows_(height_ / cell_) {}

int LiveDeviceFrameGrid::cellSize() const {
    return cell_;
}

int LiveDeviceFrameGrid::cols() const {
    return cols_;
}

int LiveDeviceFrameGrid::rows() const {
    return rows_;
}

bool LiveDeviceFrameGrid::readPixels(const QImage& reference, const QImage& current) {
    return sampleImage(reference, cell_, cols_, rows_, referenceSamples_) &&
           sampleImage(current, cell_, cols_, rows_, currentSamples_);
}

qint64 LiveDeviceFrameGrid::markChanged() {
    const size_t cells = referenceSamples_.size();
    changed_.resize(cells);
    qint64 count = 0;
    for (size_t index = 0; index < cells; ++index) {
        const quint32 a = referenceSamples_[index];
        const quint32 b = currentSamples_[index];
        const bool changed =
            channelDifference(a, b, 16) + channelDifference(a, b, 8) + channelDifference(a, b, 0) >= changeThreshold;
        changed_[index] = changed;
        count += changed;
    }
    return count;
}

void LiveDeviceFrameGrid::dilate() {
    // A 5 × 5 square is the widening along the rows, then along the columns.
    std::vector<quint8> across(changed_.size());
    for (int row = 0; row < rows_; ++row) {
        const quint8* in = changed_.data() + qsizetype(row) * cols_;
        quint8* out = across.data() + qsizetype(row) * cols_;
        for (int col = 0; col < cols_; ++col) {
            quint8 any = 0;
            for (int k = std::max(0, col - reach); k <= std::min(cols_ - 1, col + reach); ++k)
                any |= in[k];
            out[col] = any;
        }
    }
    marked_.assign(changed_.size(), 0);
    for (int row = 0; row < rows_; ++row) {
        quint8* out = marked_.data() + qsizetype(row) * cols_;
        for (int from = std::max(0, row - reach); from <= std::min(rows_ - 1, row + reach); ++from) {
            const quint8* in = across.data() + qsizetype(from) * cols_;
            for (int col = 0; col < cols_; ++col)
                out[col] |= in[col];
        }
    }
}

const std::vector<LiveDeviceFrameGrid::Zone>& LiveDeviceFrameGrid::label() {
    const size_t cells = marked_.size();
    labels_.assign(cells, 0);
    zones_.clear();
    std::vector<quint32> stack;
    quint32 next = 0;
    for (size_t start = 0; start < cells; ++start) {
        if (!marked_[start] || labels_[start])
            continue;
        labels_[start] = ++next;
        Zone zone{int(start % cols_), int(start / cols_), int(start % cols_), int(start / cols_), 0};
        stack.push_back(quint32(start));
        while (!stack.empty()) {
            const quint32 index = stack.back();
            stack.pop_back();
            const int col = int(index % cols_);
            const int row = int(index / cols_);
            zone.minCol = std::min(zone.minCol, col);
            zone.maxCol = std::max(zone.maxCol, col);
            zone.minRow = std::min(zone.minRow, row);
            zone.maxRow = std::max(zone.maxRow, row);
            zone.changed += changed_[index];
            const auto visit = [&](quint32 neighbour) {
                if (marked_[neighbour] && !labels_[neighbour]) {
                    labels_[neighbour] = next;
                    stack.push_back(neighbour);
                }
            };
            if (col > 0)
                visit(index - 1);
            if (col < cols_ - 1)
                visit(index + 1);
            if (row > 0)
                visit(index - quint32(cols_));
            if (row < rows_ - 1)
                visit(index + quint32(cols_));
        }
        zones_.push_back(zone);
    }
    return zones_;
}

std::optional<LiveDeviceFrameGrid::Zone> LiveDeviceFrameGrid::chosenZone(double scale) const {
    const qint64 minRows = qint64(scale * 50) / cell_;
    const qint64 minCols = qint64(scale * 80) / cell_;
    std::optional<Zone> chosen;
    for (const Zone& zone : zones_) {
        const qint64 h = zone.maxRow - zone.minRow + 1;
        const qint64 w = zone.maxCol - zone.minCol + 1;
        const bool plausible = h >= minRows && w >= minCols && zone.maxRow > rows_ * 45 / 100 &&
                               double(zone.changed) >= 0.1 * double(w) * double(h) && w < cols_ * 95 / 100;
        if (plausible && (!chosen || zone.changed > chosen->changed))
            chosen = zone;
    }
    return chosen;
}

bool LiveDeviceFrameGrid::changedAt(int col, int row) const {
    return changed_[size_t(row) * size_t(cols_) + size_t(col)];
}

QRect LiveDeviceFrameGrid::trimmed(const Zone& zone) const {
    int left = zone.minCol, top = zone.minRow, right = zone.maxCol, bottom = zone.maxRow;
    const auto rowFraction = [&](int row) {
        int count = 0;
        for (int col = left; col <= right; ++col)
            count += changedAt(col, row);
        return double(count) / double(right - left + 1);
    };
    const auto columnFraction = [&](int col) {
        int count = 0;
        for (int row = top; row <= bottom; ++row)
            count += changedAt(col, row);
        return double(count) / double(bottom - top + 1);
    };
    while (top < bottom && rowFraction(top) < trimFraction)
        ++top;
    while (bottom > top && rowFraction(bottom) < trimFraction)
        --bottom;
    while (left < right && columnFraction(left) < trimFraction)
        ++left;
    while (right > left && columnFraction(right) < trimFraction)
        --right;
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace orvane::live
