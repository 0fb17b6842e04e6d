/*
 * Paints the picture of a unit's interface into an off-screen image from three texts alone. A hash
 * of the name sets the size, the background hue, the number of knobs and where each one points,
 * while maker and type appear only as words in the title band. Drawing takes its dimensions from
 * size(), so the two agree without sharing any state.
 */
#include "platform/hosting/SimulatedUnitPanel.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

namespace orvane::platform::hosting {

namespace {

// FNV-1a of the UTF-8 name: the same on every run, unlike Qt's seeded hashes.
quint64 hashOf(const QString& name) {
    quint64 hash = 1469598103934665603ull;
    for (const char byte : name.toUtf8()) {
        // Where char is signed, a byte from 0x80 up would sign-extend and flip the upper bits
        // without this cast.
        hash ^= quint8(byte);
        hash *= 1099511628211ull;
    }
    return hash;
}

} // namespace

QSize SimulatedUnitPanel::size(const QString& name) {
    const quint64 hash = hashOf(name);
    // The remainders run to 800 and 450 at most, which gives the upper limits of 1,200 and 700.
    return QSize(400 + int(hash % 801), 250 + int((hash >> 20) % 451));
}

QImage SimulatedUnitPanel::draw(const QString& name, const QString& maker, const QString& type) {
    const quint64 hash = hashOf(name);
    const QSize panelSize = size(name);
    QImage image(panelSize, QImage::Format_ARGB32);
    const QColor base = QColor::fromHsv(int(hash % 360), 90, 70);
    // A new QImage holds uninitialised pixels, so the fill has to come before any drawing.
    image.fill(base);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.fillRect(QRect(0, 0, panelSize.width(), 56), base.darker(160));
    QFont title = painter.font();
    title.setPixelSize(24);
    title.setBold(true);
    painter.setFont(title);
    painter.setPen(Qt::white);
    painter.drawText(QRect(16, 0, panelSize.width() - 32, 56), Qt::AlignVCenter | Qt::AlignLeft, name);
    QFont small = painter.font();
    small.setPixelSize(14);
    small.setBold(false);
    painter.setFont(small);
    painter.drawText(QRect(16, 0, panelSize.width() - 32, 56), Qt::AlignVCenter | Qt::AlignRight,
                     maker + QStringLiteral(" · ") + type);

    // Knobs in a grid, their number and settings taken from the hash.
    const int knobs = 3 + int((hash >> 8) % 8);
    const int columns = qMin(knobs, 5);
    // Division rounded up: 7 knobs in 5 columns give (7 + 4) / 5 = 2 rows.
    const int rows = (knobs + columns - 1) / columns;
    const int cellWidth = panelSize.width() / columns;
    const int cellHeight = (panelSize.height() - 56) / rows;
    const int radius = qMax(12, qMin(cellWidth, cellHeight) / 3);
    for (int i = 0; i < knobs; ++i) {
        const QPointF centre(cellWidth * (i % columns + 0.5), 56 + cellHeight * (i / columns + 0.5));
        painter.setPen(QPen(base.lighter(170), 3));
        painter.setBrush(base.darker(130));
        painter.drawEllipse(centre, radius, radius);
        const int setting = int((hash >> (i * 5 % 60)) % 270);
        painter.setPen(QPen(QColor(255, 200, 80), 4));
        // QPainter counts angles in sixteenths of a degree, anticlockwise from three o'clock. The
        // arc starts at the lower left and the negative span turns it clockwise: a setting of 135
        // ends at 90 degrees, straight up.
        painter.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 225 * 16,
                        -setting * 16);
    }
    return image;
}

} // namespace orvane::platform::hosting
