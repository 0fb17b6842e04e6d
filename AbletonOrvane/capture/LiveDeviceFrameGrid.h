#pragma once
// The working data of the image difference of LiveDeviceFrame: the window cut into square cells
// of about one point, one sampled pixel per cell of each photograph, which cells changed, the
// changed cells widened by two cells, their connected zones and the trimmed box of the chosen
// one. LiveDeviceFrame::locateByImage runs its stages in order; the benchmark times each.
// Flat row-major arrays, allocated once per stage.

#include <QImage>
#include <QRect>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace orvane::live {

class LiveDeviceFrameGrid {
public:
    // Cell indexes, inclusive, and how many cells of the zone changed (widened ones do not count).
    struct Zone {
        int minCol = 0;
        int minRow = 0;
        int maxCol = 0;
        int maxRow = 0;
        qint64 changed = 0;

        bool operator==(const Zone&) const = default;
    };

    // Cells of `scale` pixels rounded (at least 1) over an image of width × height pixels; the
    // pixels right of the last whole column and below the last whole row are left out.
    LiveDeviceFrameGrid(int width, int height, double scale);

    int cellSize() const;
    int cols() const;
    int rows() const;

    // The sampled pixel of each cell of both images (of the grid's size), premultiplied as
    // Format_RGBA8888_Premultiplied gives it; false when a null image cannot be read.
    bool readPixels(const QImage& reference, const QImage& current);
    // Cells whose samples differ by 25 or more in R + G + B (alpha aside); their number.
    qint64 markChanged();
    // Every cell within two rows and two columns of a changed one.
    void dilate();
    // The connected zones (4 neighbours) of the widened cells, in the order their first cell
    // comes in the rows.
    const std::vector<Zone>& label();
    // The plausible zone with the most changed cells, the earlier on equal counts: at least 50 by
    // 80 points, reaching below the upper 45 % of the rows, a tenth changed, narrower than 95 % of
    // the window.
    std::optional<Zone> chosenZone(double scale) const;
    // The zone's box less its edge rows, then columns, of which under 15 % of the cells changed;
    // in cells.
    QRect trimmed(const Zone& zone) const;

private:
    bool changedAt(int col, int row) const;

    int width_;
    int height_;
    int cell_;
    int cols_;
    int rows_;
    // R, G and B of each cell's sample, packed as 0x00RRGGBB.
    std::vector<quint32> referenceSamples_;
    std::vector<quint32> currentSamples_;
    std::vector<quint8> changed_;
    std::vector<quint8> marked_;
    std::vector<quint32> labels_;
    std::vector<Zone> zones_;
};

} // namespace orvane::live
