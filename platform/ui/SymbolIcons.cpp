#include "platform/ui/SymbolIcons.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

#include <functional>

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

const QList<Symbol>& symbols() {
    static const QList<Symbol> list = {
        {"checkmark.circle.fill", {"emblem-ok-symbolic", "object-select-symbolic"}, drawCheckmarkCircle},
        {"exclamationmark.triangle.fill", {"dialog-warning-symbolic"}, drawExclamationTriangle},
        {"xmark.octagon.fill", {"dialog-error-symbolic", "process-stop-symbolic"}, drawXmarkOctagon},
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
