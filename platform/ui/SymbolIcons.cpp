#include "platform/ui/SymbolIcons.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

#include <functional>
#include <tuple>

namespace orvane::platform {

namespace {

// Draws a filled symbol into the unit square [0, 1]²; cut-outs are cleared.
using Drawing = std::function<void(QPainter&)>;

struct Symbol {
    const char* name;
    QStringList themeNames;
    Drawing draw;
};

void cutOut(QPainter& painter, const QPainterPath& path, qreal width) {
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    QPen pen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.strokePath(path, pen);
    painter.restore();
}

void drawCheckmarkCircle(QPainter& painter) {
    painter.drawEllipse(QRectF(0.02, 0.02, 0.96, 0.96));
    QPainterPath check;
    check.moveTo(0.29, 0.52);
    check.lineTo(0.44, 0.67);
    check.lineTo(0.72, 0.35);
    cutOut(painter, check, 0.11);
}

void drawExclamationTriangle(QPainter& painter) {
    QPainterPath triangle;
    triangle.addPolygon(QPolygonF({{0.5, 0.06}, {0.97, 0.9}, {0.03, 0.9}}));
    triangle.closeSubpath();
    painter.setPen(QPen(painter.brush(), 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(triangle);
    QPainterPath bar;
    bar.moveTo(0.5, 0.36);
    bar.lineTo(0.5, 0.6);
    cutOut(painter, bar, 0.1);
    QPainterPath dot;
    dot.moveTo(0.5, 0.76);
    dot.lineTo(0.5, 0.76);
    cutOut(painter, dot, 0.12);
}

void drawXmarkOctagon(QPainter& painter) {
    QPolygonF octagon;
    for (int i = 0; i < 8; ++i) {
        const qreal angle = M_PI / 8 + i * M_PI / 4;
        octagon << QPointF(0.5 + 0.49 * qCos(angle), 0.5 + 0.49 * qSin(angle));
    }
    painter.drawPolygon(octagon);
    QPainterPath cross;
    cross.moveTo(0.34, 0.34);
    cross.lineTo(0.66, 0.66);
    cross.moveTo(0.66, 0.34);
    cross.lineTo(0.34, 0.66);
    cutOut(painter, cross, 0.1);
}

void drawXmarkCircle(QPainter& painter) {
    painter.drawEllipse(QRectF(0.02, 0.02, 0.96, 0.96));
    QPainterPath cross;
    cross.moveTo(0.35, 0.35);
    cross.lineTo(0.65, 0.65);
    cross.moveTo(0.65, 0.35);
    cross.lineTo(0.35, 0.65);
    cutOut(painter, cross, 0.1);
}

void drawGrid(QPainter& painter, bool filled) {
    if (!filled)
        painter.setPen(QPen(painter.brush(), 0.08));
    for (const QPointF corner : {QPointF(0.06, 0.06), QPointF(0.56, 0.06), QPointF(0.06, 0.56), QPointF(0.56, 0.56)}) {
        const QRectF square(corner, QSizeF(0.38, 0.38));
        if (filled) {
            painter.drawRoundedRect(square, 0.08, 0.08);
        } else {
            painter.save();
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(square.adjusted(0.04, 0.04, -0.04, -0.04), 0.06, 0.06);
            painter.restore();
        }
    }
}

void drawMusicNoteHouse(QPainter& painter) {
    QPainterPath house;
    house.addPolygon(
        QPolygonF({{0.5, 0.04}, {0.96, 0.44}, {0.84, 0.44}, {0.84, 0.96}, {0.16, 0.96}, {0.16, 0.44}, {0.04, 0.44}}));
    house.closeSubpath();
    painter.drawPath(house);
    QPainterPath note;
    note.moveTo(0.56, 0.4);
    note.lineTo(0.56, 0.76);
    cutOut(painter, note, 0.06);
    QPainterPath head;
    head.addEllipse(QRectF(0.4, 0.7, 0.14, 0.11));
    cutOut(painter, head, 0.08);
}

void drawGearshape(QPainter& painter) {
    QPolygonF gear;
    for (int i = 0; i < 16; ++i) {
        const qreal angle = i * M_PI / 8;
        const qreal radius = i % 2 ? 0.38 : 0.49;
        gear << QPointF(0.5 + radius * qCos(angle), 0.5 + radius * qSin(angle));
    }
    painter.drawPolygon(gear);
    QPainterPath hole;
    hole.addEllipse(QRectF(0.36, 0.36, 0.28, 0.28));
    cutOut(painter, hole, 0.12);
}

void drawArrowClockwise(QPainter& painter) {
    QPainterPath arc;
    arc.arcMoveTo(QRectF(0.14, 0.14, 0.72, 0.72), 80);
    arc.arcTo(QRectF(0.14, 0.14, 0.72, 0.72), 80, -300);
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(painter.brush().color(), 0.1, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(arc);
    painter.restore();
    painter.drawPolygon(QPolygonF({{0.48, 0.0}, {0.7, 0.15}, {0.48, 0.3}}));
}

void drawCameraViewfinder(QPainter& painter) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(painter.brush().color(), 0.09, Qt::SolidLine, Qt::RoundCap));
    QPainterPath corners;
    for (const auto& [x, y, dx, dy] :
         {std::tuple{0.08, 0.08, 1, 1}, {0.92, 0.08, -1, 1}, {0.08, 0.92, 1, -1}, {0.92, 0.92, -1, -1}}) {
        corners.moveTo(x, y + dy * 0.22);
        corners.lineTo(x, y);
        corners.lineTo(x + dx * 0.22, y);
    }
    painter.drawPath(corners);
    painter.restore();
    painter.drawEllipse(QRectF(0.34, 0.34, 0.32, 0.32));
}

const QList<Symbol>& symbols() {
    static const QList<Symbol> list = {
        {"checkmark.circle.fill", {"emblem-ok-symbolic", "object-select-symbolic"}, drawCheckmarkCircle},
        {"exclamationmark.triangle.fill", {"dialog-warning-symbolic"}, drawExclamationTriangle},
        {"xmark.octagon.fill", {"dialog-error-symbolic", "process-stop-symbolic"}, drawXmarkOctagon},
        {"xmark.circle.fill", {"window-close-symbolic"}, drawXmarkCircle},
        {"square.grid.2x2", {}, [](QPainter& painter) { drawGrid(painter, false); }},
        {"square.grid.2x2.fill", {}, [](QPainter& painter) { drawGrid(painter, true); }},
        {"music.note.house", {}, drawMusicNoteHouse},
        {"gearshape", {"emblem-system-symbolic"}, drawGearshape},
        {"arrow.clockwise", {"view-refresh-symbolic"}, drawArrowClockwise},
        {"camera.viewfinder", {"camera-photo-symbolic"}, drawCameraViewfinder},
    };
    return list;
}

QPixmap tinted(const QPixmap& source, const QColor& color) {
    QPixmap result = source;
    QPainter painter(&result);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), color);
    return result;
}

} // namespace

QPixmap SymbolIcons::pixmap(const QString& symbolName, int size, const QColor& color, qreal devicePixelRatio) {
    for (const Symbol& symbol : symbols()) {
        if (symbolName != QLatin1String(symbol.name))
            continue;
        for (const QString& themeName : symbol.themeNames) {
            if (QIcon::hasThemeIcon(themeName)) {
                QPixmap themed = QIcon::fromTheme(themeName).pixmap(QSize(size, size), devicePixelRatio);
                if (!themed.isNull())
                    return tinted(themed, color);
            }
        }
        QPixmap drawn(QSize(size, size) * devicePixelRatio);
        drawn.setDevicePixelRatio(devicePixelRatio);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(size, size);
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        symbol.draw(painter);
        return drawn;
    }
    return {};
}

} // namespace orvane::platform
