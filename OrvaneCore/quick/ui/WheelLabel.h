#pragma once
// One text of the favourites wheel as its segments and centre lay it out: the text, its size in
// points and weight, colour, column width, a line limit and how far it may shrink before it is
// cut. The pure parts of the wheel's drawing are built of these and compared in tests.

#include <QColor>
#include <QFont>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QStringList>

class QPainter;

namespace orvane {

struct WheelLabel {
    QString text{};
    double points = 10;
    QFont::Weight weight = QFont::Normal;
    QColor color{};
    double width = 0;
    int maxLines = 1; // 0: as many as the text needs
    double minScale = 1;

    bool operator==(const WheelLabel&) const = default;

    // At `scale` times its size; a point is a logical pixel, as on the wheel's other measures.
    QFont font(double scale = 1) const;
    // What paint() covers, and the lines it draws.
    QSizeF size() const;
    QStringList lines() const;
    // Centred horizontally on `topCentre`, wrapped within the width, shrunk as far as allowed to
    // fit its lines, then cut with an ellipsis.
    void paint(QPainter& painter, QPointF topCentre) const;

private:
    struct Layout;
    Layout layout() const;
};

} // namespace orvane
