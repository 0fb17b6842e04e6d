/*
 * Turns a symbol name into a one-colour pixmap, taken from the desktop's icon theme when it has a
 * match and otherwise drawn here. SymbolIcons::pixmap asks the shared pixmap cache first; on a
 * miss, rendered() finds the entry through symbols() and either tints a theme icon or runs the
 * entry's drawing. The drawings share one agreement: the painter arrives with no pen and the
 * wanted colour in its brush. Solid shapes use that brush, stroke() borrows its colour for lines,
 * and cutOut() clears details from what is already painted, so a shape must come before its
 * cut-outs.
 */
#include "platform/ui/SymbolIcons.h"

#include <QHash>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmapCache>
#include <QPolygonF>
#include <QtMath>

#include <functional>
#include <tuple>

namespace orvane::platform {

namespace {

// Draws a filled symbol into the unit square [0, 1]²; cut-outs are cleared.
using Drawing = std::function<void(QPainter&)>;

// One table row. The name is a bare pointer, so it must point at text that lives as long as the
// table, as string literals do. Theme names are tried in their order, and an empty list means the
// symbol is always drawn by `draw`.
struct Symbol {
    const char* name;
    QStringList themeNames;
    Drawing draw;
};

// Clears a line of `width` along the path, not the area inside it: a closed path loses a ring and
// keeps its middle. The pen's black never shows, since Clear writes transparency wherever the
// stroke falls. It needs a target with an alpha channel, and the saved state brings back the
// normal composition mode for later shapes.
void cutOut(QPainter& painter, const QPainterPath& path, qreal width) {
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    QPen pen(Qt::black, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.strokePath(path, pen);
    painter.restore();
}

void drawCheckmarkCircle(QPainter& painter) {
    // The disc stops 0.02 short of each side, which is about a third of a pixel at size 16.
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
    // The outline in the fill's own colour rounds the corners and widens the triangle by half the
    // pen, so its base reaches 0.94 instead of 0.9. The pen stays set afterwards, which does not
    // affect the cut-outs, as they bring their own.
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
        // Starting at 22.5 degrees puts a flat side, not a corner, at the top, bottom, left and
        // right. The first corner lies at about (0.95, 0.69).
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

// Draws `path` as a line of `width` in the brush's colour.
void stroke(QPainter& painter, const QPainterPath& path, qreal width) {
    // Read before the brush is cleared below, because the colour is lost with it.
    const QColor color = painter.brush().color();
    painter.save();
    // drawPath fills as well as strokes, and it fills open paths too, so without this a chevron
    // would come out as a solid triangle.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.drawPath(path);
    painter.restore();
}

// Joins the points in order and leaves the path open. An empty list gives an empty path.
QPainterPath polyline(std::initializer_list<QPointF> points) {
    QPainterPath path;
    bool first = true;
    for (const QPointF& point : points) {
        // The first point has to move: a path starts at the origin, and a line from there would
        // add a stray stroke from the corner.
        if (first)
            path.moveTo(point);
        else
            path.lineTo(point);
        first = false;
    }
    return path;
}

void drawChevronDown(QPainter& painter) {
    // Round caps add half the width at each end, so the drawn arms reach from about 0.11 to 0.89
    // across.
    stroke(painter, polyline({{0.18, 0.34}, {0.5, 0.66}, {0.82, 0.34}}), 0.14);
}

void drawChevronUp(QPainter& painter) {
    // The downward chevron mirrored top to bottom: each y becomes 1 - y, so 0.34 and 0.66 change
    // places.
    stroke(painter, polyline({{0.18, 0.66}, {0.5, 0.34}, {0.82, 0.66}}), 0.14);
}

void drawChevronLeft(QPainter& painter) {
    // The upward chevron with x and y exchanged, which keeps the three at the same size and
    // weight.
    stroke(painter, polyline({{0.66, 0.18}, {0.34, 0.5}, {0.66, 0.82}}), 0.14);
}

void drawCheckmark(QPainter& painter) {
    stroke(painter, polyline({{0.16, 0.54}, {0.4, 0.77}, {0.84, 0.24}}), 0.12);
}

// Ten corners 36 degrees apart, taking turns between the tips at 0.48 and the notches at 0.2. It
// starts at -90 degrees, straight up because y grows downwards. The centre sits at 0.53 since the
// two lower tips reach only 0.39 below it: the star then spans about 0.05 to 0.92 in height.
QPolygonF starPolygon() {
    QPolygonF star;
    for (int i = 0; i < 10; ++i) {
        const qreal radius = i % 2 == 0 ? 0.48 : 0.2;
        const qreal angle = -M_PI / 2 + i * M_PI / 5;
        star << QPointF(0.5 + radius * qCos(angle), 0.53 + radius * qSin(angle));
    }
    return star;
}

void drawStarFill(QPainter& painter) {
    painter.drawPolygon(starPolygon());
}

void drawStar(QPainter& painter) {
    QPainterPath path;
    path.addPolygon(starPolygon());
    // addPolygon leaves the outline open. Closing it adds the last edge and gives the top tip a
    // proper join instead of two line ends.
    path.closeSubpath();
    stroke(painter, path, 0.07);
}

void drawFolderBadgePlus(QPainter& painter) {
    QPainterPath folder;
    folder.moveTo(0.04, 0.24);
    folder.lineTo(0.36, 0.24);
    folder.lineTo(0.44, 0.32);
    folder.lineTo(0.96, 0.32);
    folder.lineTo(0.96, 0.82);
    folder.lineTo(0.04, 0.82);
    folder.closeSubpath();
    // Painted before the plus is cut, because cutOut can only clear what is already there.
    painter.drawPath(folder);
    QPainterPath plus;
    plus.moveTo(0.5, 0.44);
    plus.lineTo(0.5, 0.72);
    plus.moveTo(0.36, 0.58);
    plus.lineTo(0.64, 0.58);
    cutOut(painter, plus, 0.09);
}

void drawKeyboard(QPainter& painter) {
    painter.drawRoundedRect(QRectF(0.02, 0.22, 0.96, 0.56), 0.1, 0.1);
    QPainterPath keys;
    for (int row = 0; row < 2; ++row)
        for (int key = 0; key < 5; ++key)
            keys.addRect(QRectF(0.11 + key * 0.165, 0.31 + row * 0.13, 0.1, 0.07));
    keys.addRect(QRectF(0.28, 0.58, 0.44, 0.08));
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    // fillPath clears the whole of each key, where cutOut would clear only a line around it.
    painter.fillPath(keys, Qt::black);
    painter.restore();
}

void drawLink(QPainter& painter) {
    painter.save();
    // The origin moves to the centre first, so the rotation turns the links about the middle.
    // Minus 45 degrees tilts the right end upwards.
    painter.translate(0.5, 0.5);
    painter.rotate(-45);
    QPainterPath links;
    // The corner radius is half the height of 0.26, which makes the ends fully round. The two
    // links overlap between -0.06 and 0.06.
    links.addRoundedRect(QRectF(-0.44, -0.13, 0.5, 0.26), 0.13, 0.13);
    links.addRoundedRect(QRectF(-0.06, -0.13, 0.5, 0.26), 0.13, 0.13);
    stroke(painter, links, 0.09);
    painter.restore();
}

// Draws the same keyboard in two ways. The plain form strokes the body and the gaps between keys
// and fills the black keys; the inverse form fills the body and clears both out of it.
void drawPianoKeys(QPainter& painter, bool inverse) {
    const QRectF body(0.08, 0.14, 0.84, 0.72);
    if (inverse)
        painter.drawRoundedRect(body, 0.08, 0.08);
    else
        stroke(
            painter,
            [&] {
                QPainterPath path;
                path.addRoundedRect(body, 0.08, 0.08);
                return path;
            }(),
            0.07);
    // Three lines make four white keys. They run from the middle to the body's lower edge at 0.86,
    // which is 0.14 + 0.72.
    for (const qreal x : {0.29, 0.5, 0.71}) {
        QPainterPath line = polyline({{x, 0.5}, {x, 0.86}});
        if (inverse)
            cutOut(painter, line, 0.04);
        else
            stroke(painter, line, 0.05);
    }
    // The black keys hang from the top edge over the first and third lines and end at 0.52, just
    // past the 0.5 where those lines begin, so no gap shows between them.
    for (const qreal x : {0.29, 0.71}) {
        const QRectF blackKey(x - 0.07, 0.14, 0.14, 0.38);
        if (inverse) {
            painter.save();
            painter.setCompositionMode(QPainter::CompositionMode_Clear);
            painter.drawRect(blackKey);
            painter.restore();
        } else {
            painter.drawRect(blackKey);
        }
    }
}

void drawSliders(QPainter& painter, bool vertical) {
    painter.save();
    // Turns the horizontal drawing a quarter turn about the centre of the square. The first track
    // at y 0.22 with its knob at x 0.3 becomes a track at x 0.78 with its knob at y 0.3.
    if (vertical) {
        painter.translate(0.5, 0.5);
        painter.rotate(90);
        painter.translate(-0.5, -0.5);
    }
    const qreal knobs[] = {0.3, 0.68, 0.45};
    for (int i = 0; i < 3; ++i) {
        // The tracks lie at 0.22, 0.5 and 0.78, evenly spaced about the centre.
        const qreal y = 0.22 + i * 0.28;
        stroke(painter, polyline({{0.08, y}, {0.92, y}}), 0.07);
        painter.drawEllipse(QPointF(knobs[i], y), 0.1, 0.1);
    }
    painter.restore();
}

void drawWaveform(QPainter& painter) {
    // Full heights, each split evenly about y 0.5: the tallest bar, 0.8, runs from 0.1 to 0.9
    // before its round caps. The array and the loop bound of seven must change together.
    const qreal heights[] = {0.2, 0.5, 0.8, 0.4, 0.65, 0.3, 0.15};
    for (int i = 0; i < 7; ++i) {
        const qreal x = 0.1 + i * 0.133;
        stroke(painter, polyline({{x, 0.5 - heights[i] / 2}, {x, 0.5 + heights[i] / 2}}), 0.07);
    }
}

void drawWaveformEcg(QPainter& painter) {
    stroke(painter,
           polyline({{0.04, 0.55}, {0.26, 0.55}, {0.36, 0.2}, {0.5, 0.86}, {0.62, 0.38}, {0.7, 0.55}, {0.96, 0.55}}),
           0.08);
}

void drawDial(QPainter& painter) {
    painter.drawEllipse(QRectF(0.1, 0.1, 0.8, 0.8));
    // The pointer starts at the disc's centre and ends short of its edge, so the clear line stays
    // enclosed by the disc.
    cutOut(painter, polyline({{0.5, 0.5}, {0.66, 0.28}}), 0.09);
}

// Two arcs chasing each other, each ending in an arrowhead.
void drawCircleArrows(QPainter& painter, qreal startAngle) {
    // Each arc covers 140 degrees and the second starts half a turn later. From 20 degrees they
    // run to 160 and from 200 to 340, leaving two gaps of 40 degrees for the arrowheads.
    for (const qreal start : {startAngle, startAngle + 180}) {
        QPainterPath arc;
        arc.arcMoveTo(QRectF(0.14, 0.14, 0.72, 0.72), start);
        arc.arcTo(QRectF(0.14, 0.14, 0.72, 0.72), start, 140);
        stroke(painter, arc, 0.08);
        // An arc's end is the path's current position, which saves working the point out a second
        // time.
        const QPointF end = arc.currentPosition();
        const qreal angle = qDegreesToRadians(start + 140);
        const QPointF tangent(-qSin(angle), -qCos(angle)); // the arc's direction, y down
        const QPointF normal(tangent.y(), -tangent.x());
        // The tip lies 0.14 beyond the arc's end along its direction, and the base is 0.2 wide
        // across it, centred on the line.
        painter.drawPolygon(QPolygonF({end + tangent * 0.14, end + normal * 0.1, end - normal * 0.1}));
    }
}

void drawTriangleCirclePath(QPainter& painter) {
    drawCircleArrows(painter, 20);
}

void drawClockCirclePath(QPainter& painter) {
    QPainterPath arc;
    arc.arcMoveTo(QRectF(0.08, 0.08, 0.84, 0.84), 200);
    // Qt measures arc angles counter-clockwise from three o'clock, so 200 plus 300 ends at 140
    // degrees, in the upper left.
    arc.arcTo(QRectF(0.08, 0.08, 0.84, 0.84), 200, 300);
    stroke(painter, arc, 0.08);
    const QPointF end = arc.currentPosition();
    // The arrowhead is placed by fixed offsets from the arc's end; a change to the sweep turns the
    // arc's direction there and needs new offsets.
    painter.drawPolygon(QPolygonF({end + QPointF(-0.12, -0.02), end + QPointF(0.06, -0.1), end + QPointF(0.04, 0.1)}));
    stroke(painter, polyline({{0.5, 0.28}, {0.5, 0.5}, {0.66, 0.6}}), 0.08);
}

void drawSpeakerWave(QPainter& painter) {
    painter.drawPolygon(
        QPolygonF({{0.06, 0.38}, {0.22, 0.38}, {0.44, 0.16}, {0.44, 0.84}, {0.22, 0.62}, {0.06, 0.62}}));
    // Both waves are centred on the cone's mouth at (0.44, 0.5) and open 45 degrees to either side
    // of straight right. The outer one reaches x 0.78 before the pen's width is added.
    for (const qreal radius : {0.18, 0.34}) {
        QPainterPath arc;
        const QRectF box(0.44 - radius, 0.5 - radius, 2 * radius, 2 * radius);
        arc.arcMoveTo(box, -45);
        arc.arcTo(box, -45, 90);
        stroke(painter, arc, 0.07);
    }
}

void drawQuestionmarkSquareDashed(QPainter& painter) {
    // The pen takes the brush's colour before the brush is switched off below. Flat caps matter
    // too: round ones would lengthen each dash by a full pen width and nearly close the gaps.
    QPen dashed(painter.brush().color(), 0.07, Qt::CustomDashLine, Qt::FlatCap);
    // Dash lengths count in pen widths: 1.6 and 1.2 at a width of 0.07 give dashes of about 0.11
    // and gaps of 0.08.
    dashed.setDashPattern({1.6, 1.2});
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(dashed);
    painter.drawRoundedRect(QRectF(0.08, 0.08, 0.84, 0.84), 0.14, 0.14);
    painter.restore();
    QPainterPath mark;
    mark.moveTo(0.38, 0.38);
    mark.cubicTo(0.38, 0.22, 0.64, 0.22, 0.63, 0.38);
    mark.cubicTo(0.62, 0.5, 0.5, 0.48, 0.5, 0.6);
    stroke(painter, mark, 0.08);
    painter.drawEllipse(QPointF(0.5, 0.74), 0.05, 0.05);
}

// A sheet with a folded corner, its content left to the caller.
QPainterPath documentOutline() {
    QPainterPath sheet;
    sheet.moveTo(0.18, 0.04);
    sheet.lineTo(0.6, 0.04);
    // The slanted edge from (0.6, 0.04) to here is the folded corner.
    sheet.lineTo(0.82, 0.26);
    sheet.lineTo(0.82, 0.96);
    sheet.lineTo(0.18, 0.96);
    sheet.closeSubpath();
    return sheet;
}

void drawDocumentText(QPainter& painter) {
    painter.drawPath(documentOutline());
    QPainterPath lines;
    for (const qreal y : {0.42, 0.58, 0.74}) {
        lines.moveTo(0.3, y);
        lines.lineTo(0.7, y);
    }
    // One call can clear all three lines, because each moveTo starts a separate piece of the same
    // path.
    cutOut(painter, lines, 0.07);
}

void drawDocumentEllipsis(QPainter& painter) {
    painter.drawPath(documentOutline());
    QPainterPath dots;
    for (const qreal x : {0.34, 0.5, 0.66}) {
        dots.moveTo(x, 0.62);
        dots.lineTo(x, 0.62);
    }
    cutOut(painter, dots, 0.1);
}

// Everything scales with `radius`, including the pen at 0.45 of it. The handle ends 1.7 radii to
// the right of and below the centre, so callers must leave room: centre 0.42 with radius 0.3 ends
// at 0.93, and half the pen brings it to just under 1.
void drawMagnifyingGlass(QPainter& painter, const QPointF& centre, qreal radius) {
    painter.save();
    painter.setPen(QPen(painter.brush().color(), radius * 0.45, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, radius, radius);
    // On the diagonal, 0.72 of the radius each way is a distance of 1.02 radii, so the handle
    // begins on the ring and leaves the lens empty.
    const qreal reach = radius * 0.72;
    painter.drawLine(centre + QPointF(reach, reach), centre + QPointF(radius * 1.7, radius * 1.7));
    painter.restore();
}

void drawDocumentMagnifyingGlass(QPainter& painter) {
    painter.save();
    // Shrinks the sheet towards the top left corner, to a lower right corner of about (0.66,
    // 0.77), which makes room for the glass.
    painter.scale(0.8, 0.8);
    painter.drawPath(documentOutline());
    painter.restore();
    QPainterPath ring;
    ring.addEllipse(QPointF(0.6, 0.6), 0.22, 0.22);
    // Clears a band from 0.14 to 0.30 around the glass's centre before the glass is drawn, so its
    // ring stands apart from the sheet behind it.
    cutOut(painter, ring, 0.16);
    drawMagnifyingGlass(painter, {0.6, 0.6}, 0.16);
}

void drawExclamationMagnifyingGlass(QPainter& painter) {
    drawMagnifyingGlass(painter, {0.42, 0.42}, 0.3);
    // The bar and the dot must stay inside the lens, whose clear part has a radius of about 0.23:
    // they span 0.24 to 0.60 in height around a centre at 0.42.
    painter.drawRect(QRectF(0.39, 0.24, 0.06, 0.22));
    painter.drawEllipse(QPointF(0.42, 0.56), 0.04, 0.04);
}

void drawArrowClockwise(QPainter& painter) {
    painter.save();
    // The colour must be taken before the next line removes the brush that holds it.
    painter.setPen(QPen(painter.brush().color(), 0.1, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // drawArc counts in sixteenths of a degree, and a negative span runs clockwise. The arc starts
    // at 100 degrees, covers 300 and leaves a gap of 60 in the upper left.
    painter.drawArc(QRectF(0.14, 0.14, 0.72, 0.72), 100 * 16, -300 * 16);
    painter.restore();
    // The arrowhead is centred on y 0.14, the top of the arc's box, and points right, the way the
    // arc runs there.
    painter.drawPolygon(QPolygonF({{0.5, 0.0}, {0.72, 0.14}, {0.5, 0.28}}));
}

void drawCheckmarkSeal(QPainter& painter) {
    QPolygonF seal;
    // Corners 15 degrees apart alternate between 0.49 and 0.42, which gives the edge twelve
    // shallow teeth.
    for (int i = 0; i < 24; ++i) {
        const qreal angle = i * M_PI / 12;
        const qreal radius = i % 2 ? 0.42 : 0.49;
        seal << QPointF(0.5 + radius * qCos(angle), 0.5 + radius * qSin(angle));
    }
    painter.drawPolygon(seal);
    QPainterPath check;
    check.moveTo(0.31, 0.52);
    check.lineTo(0.45, 0.65);
    check.lineTo(0.7, 0.37);
    cutOut(painter, check, 0.1);
}

void drawEye(QPainter& painter) {
    QPainterPath eye;
    eye.moveTo(0.04, 0.5);
    // The curve does not pass through its control point: it goes half of the way there, so the lid
    // peaks at about y 0.28, not 0.05.
    eye.quadTo(0.5, 0.05, 0.96, 0.5);
    eye.quadTo(0.5, 0.95, 0.04, 0.5);
    painter.drawPath(eye);
    QPainterPath pupil;
    // Only the outline is cleared: radius 0.1 with a line of 0.08 removes the ring from 0.06 to
    // 0.14 and leaves a solid pupil.
    pupil.addEllipse(QPointF(0.5, 0.5), 0.1, 0.1);
    cutOut(painter, pupil, 0.08);
}

void drawEyeSlash(QPainter& painter) {
    drawEye(painter);
    QPainterPath slash;
    slash.moveTo(0.14, 0.1);
    slash.lineTo(0.86, 0.9);
    // A band of 0.2 is cleared first and a line of 0.08 drawn along its middle, which leaves a gap
    // of 0.06 on either side between the slash and the eye.
    cutOut(painter, slash, 0.2);
    painter.save();
    painter.setPen(QPen(painter.brush().color(), 0.08, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(0.14, 0.1), QPointF(0.86, 0.9));
    painter.restore();
}

void drawPersonFill(QPainter& painter) {
    painter.drawEllipse(QPointF(0.5, 0.28), 0.2, 0.2);
    QPainterPath body;
    body.moveTo(0.1, 0.95);
    // The shoulders rise to about y 0.65 at their highest, while the head ends at 0.48, so the two
    // stay separate.
    body.cubicTo(0.1, 0.55, 0.9, 0.55, 0.9, 0.95);
    body.closeSubpath();
    painter.drawPath(body);
}

void drawQuestionmarkCircle(QPainter& painter) {
    painter.drawEllipse(QRectF(0.02, 0.02, 0.96, 0.96));
    QPainterPath mark;
    mark.moveTo(0.36, 0.38);
    // The first curve is the arch from left to right and the second hooks back to the middle,
    // ending at (0.5, 0.6). Sharing the point (0.64, 0.38) keeps the line unbroken.
    mark.cubicTo(0.36, 0.2, 0.64, 0.2, 0.64, 0.38);
    mark.cubicTo(0.64, 0.5, 0.5, 0.5, 0.5, 0.6);
    cutOut(painter, mark, 0.1);
    QPainterPath dot;
    dot.moveTo(0.5, 0.76);
    dot.lineTo(0.5, 0.76);
    cutOut(painter, dot, 0.12);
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
    // Taken from the brush here because the loop switches the brush off before each outline.
    if (!filled)
        painter.setPen(QPen(painter.brush(), 0.08));
    for (const QPointF corner : {QPointF(0.06, 0.06), QPointF(0.56, 0.06), QPointF(0.06, 0.56), QPointF(0.56, 0.56)}) {
        const QRectF square(corner, QSizeF(0.38, 0.38));
        if (filled) {
            painter.drawRoundedRect(square, 0.08, 0.08);
        } else {
            painter.save();
            painter.setBrush(Qt::NoBrush);
            // The pen straddles its path, so the square is drawn in by half the width of 0.08. The
            // outer edges then match the filled form, and both variants take up the same space.
            painter.drawRoundedRect(square.adjusted(0.04, 0.04, -0.04, -0.04), 0.06, 0.06);
            painter.restore();
        }
    }
}

void drawMusicNoteHouse(QPainter& painter) {
    QPainterPath house;
    // One outline holds roof and walls: the points at y 0.44 step in from the eaves at 0.04 and
    // 0.96 to the walls at 0.16 and 0.84.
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
    // The stroke of 0.08 takes away the rim of the small ellipse on both sides of its edge and
    // keeps only a sliver in the middle.
    cutOut(painter, head, 0.08);
}

void drawGearshape(QPainter& painter) {
    QPolygonF gear;
    // Sixteen corners 22.5 degrees apart alternate between 0.49 and 0.38, which makes eight teeth.
    for (int i = 0; i < 16; ++i) {
        const qreal angle = i * M_PI / 8;
        const qreal radius = i % 2 ? 0.38 : 0.49;
        gear << QPointF(0.5 + radius * qCos(angle), 0.5 + radius * qSin(angle));
    }
    painter.drawPolygon(gear);
    QPainterPath hole;
    hole.addEllipse(QRectF(0.36, 0.36, 0.28, 0.28));
    // Clears a ring from 0.08 to 0.20 around the centre, so a small solid hub remains inside the
    // gear.
    cutOut(painter, hole, 0.12);
}

void drawCameraViewfinder(QPainter& painter) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(painter.brush().color(), 0.09, Qt::SolidLine, Qt::RoundCap));
    QPainterPath corners;
    // dx and dy are signs that point from a corner into the square. For the lower right one at
    // 0.92, -1 draws both arms back to 0.70.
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

void drawExclamationTriangleOutline(QPainter& painter) {
    QPainterPath triangle;
    triangle.addPolygon(QPolygonF({{0.5, 0.08}, {0.95, 0.88}, {0.05, 0.88}}));
    triangle.closeSubpath();
    const QPen line(painter.brush(), 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    // strokePath takes its own pen and does not fill, so the inside stays open and the painter's
    // state needs no saving.
    painter.strokePath(triangle, line);
    QPainterPath mark;
    mark.moveTo(0.5, 0.38);
    mark.lineTo(0.5, 0.6);
    mark.moveTo(0.5, 0.74);
    mark.lineTo(0.5, 0.74);
    painter.strokePath(mark, line);
}

void drawNumberSquare(QPainter& painter) {
    painter.drawRoundedRect(QRectF(0.04, 0.04, 0.92, 0.92), 0.2, 0.2);
    QPainterPath hash;
    // The same two values place the upright bars in x and the level bars in y. The uprights lean:
    // the one at 0.4 runs from 0.43 at the top to 0.37 at the bottom.
    for (const qreal at : {0.4, 0.6}) {
        hash.moveTo(at + 0.03, 0.25);
        hash.lineTo(at - 0.03, 0.75);
        hash.moveTo(0.27, at);
        hash.lineTo(0.73, at);
    }
    cutOut(painter, hash, 0.08);
}

QPainterPath folderOutline() {
    QPainterPath folder;
    folder.moveTo(0.06, 0.2);
    folder.lineTo(0.38, 0.2);
    folder.lineTo(0.46, 0.3);
    folder.lineTo(0.94, 0.3);
    folder.lineTo(0.94, 0.82);
    folder.lineTo(0.06, 0.82);
    folder.closeSubpath();
    return folder;
}

// Both forms share one outline. The stroked one comes out 0.04 larger on every side, since half
// its pen lies outside the path.
void drawFolder(QPainter& painter, bool filled) {
    if (filled)
        painter.drawPath(folderOutline());
    else
        stroke(painter, folderOutline(), 0.08);
}

void drawChevronRight(QPainter& painter) {
    // A line of 0.16 makes this chevron a little heavier than the other three, which use 0.14.
    stroke(painter, polyline({{0.34, 0.16}, {0.68, 0.5}, {0.34, 0.84}}), 0.16);
}

void drawPlusCircle(QPainter& painter) {
    painter.drawEllipse(QRectF(0.02, 0.02, 0.96, 0.96));
    QPainterPath plus;
    plus.moveTo(0.5, 0.28);
    plus.lineTo(0.5, 0.72);
    plus.moveTo(0.28, 0.5);
    plus.lineTo(0.72, 0.5);
    cutOut(painter, plus, 0.1);
}

void drawFilterLines(QPainter& painter) {
    QPainterPath lines;
    // Each line is 0.14 shorter at both ends than the one above it, which keeps all three centred
    // on 0.5.
    lines.moveTo(0.1, 0.28);
    lines.lineTo(0.9, 0.28);
    lines.moveTo(0.24, 0.5);
    lines.lineTo(0.76, 0.5);
    lines.moveTo(0.38, 0.72);
    lines.lineTo(0.62, 0.72);
    stroke(painter, lines, 0.09);
}

void drawStack(QPainter& painter) {
    // Each square is shifted 0.14 right and down, so the last one ends at 0.92. They are outlines
    // only, and the hidden edges show through.
    for (const qreal at : {0.0, 0.14, 0.28}) {
        QPainterPath face;
        face.addRoundedRect(QRectF(0.08 + at, 0.08 + at, 0.56, 0.56), 0.08, 0.08);
        stroke(painter, face, 0.07);
    }
}

// The DAW's own devices: a console face of our own with three faders cut out, never a maker's logo.
void drawConsoleBadge(QPainter& painter) {
    painter.drawRoundedRect(QRectF(0.06, 0.06, 0.88, 0.88), 0.2, 0.2);
    const qreal knobs[] = {0.62, 0.34, 0.52};
    for (int i = 0; i < 3; ++i) {
        const qreal x = 0.3 + i * 0.2;
        cutOut(painter, polyline({{x, 0.22}, {x, 0.78}}), 0.05);
        // The knob is a short, wider cut across its track: 0.1 thick against 0.05, so it still
        // stands out where the two clear areas meet.
        cutOut(painter, polyline({{x - 0.06, knobs[i]}, {x + 0.06, knobs[i]}}), 0.1);
    }
}

void drawConnectedPoints(QPainter& painter) {
    const QPointF a(0.22, 0.74), b(0.5, 0.24), c(0.78, 0.74);
    QPainterPath lines;
    lines.moveTo(a);
    lines.lineTo(b);
    lines.lineTo(c);
    // Drawn from centre to centre; the discs painted next cover the line's ends and its corner.
    stroke(painter, lines, 0.05);
    for (const QPointF& point : {a, b, c})
        painter.drawEllipse(point, 0.12, 0.12);
}

void drawSearchPanel(QPainter& painter) {
    QPainterPath panel;
    panel.addRoundedRect(QRectF(0.04, 0.16, 0.66, 0.56), 0.08, 0.08);
    stroke(painter, panel, 0.07);
    QPainterPath lines;
    lines.moveTo(0.16, 0.36);
    lines.lineTo(0.5, 0.36);
    lines.moveTo(0.16, 0.52);
    lines.lineTo(0.4, 0.52);
    stroke(painter, lines, 0.07);
    // The glass sits over the panel's lower right corner at (0.70, 0.72). Nothing is cleared
    // behind it, so the panel's edge runs on through the lens.
    drawMagnifyingGlass(painter, QPointF(0.72, 0.7), 0.14);
}

void drawNumberSquareOutline(QPainter& painter) {
    QPainterPath square;
    square.addRoundedRect(QRectF(0.08, 0.08, 0.84, 0.84), 0.18, 0.18);
    stroke(painter, square, 0.08);
    QPainterPath hash;
    // The same leaning bars as in the filled number square, but 0.02 shorter at each end to stay
    // clear of the outlined frame.
    for (const qreal at : {0.4, 0.6}) {
        hash.moveTo(at + 0.03, 0.27);
        hash.lineTo(at - 0.03, 0.73);
        hash.moveTo(0.28, at);
        hash.lineTo(0.72, at);
    }
    stroke(painter, hash, 0.07);
}

void drawBin(QPainter& painter) {
    QPainterPath bin;
    bin.moveTo(0.2, 0.3);
    bin.lineTo(0.26, 0.92);
    bin.lineTo(0.74, 0.92);
    bin.lineTo(0.8, 0.3);
    // Closing puts the current point back at the bin's upper left corner, so the lid needs its own
    // moveTo to avoid a joining line.
    bin.closeSubpath();
    bin.moveTo(0.12, 0.2);
    bin.lineTo(0.88, 0.2);
    bin.moveTo(0.38, 0.2);
    bin.lineTo(0.42, 0.08);
    bin.lineTo(0.58, 0.08);
    bin.lineTo(0.62, 0.2);
    stroke(painter, bin, 0.07);
    QPainterPath cross;
    cross.moveTo(0.4, 0.48);
    cross.lineTo(0.6, 0.72);
    cross.moveTo(0.6, 0.48);
    cross.lineTo(0.4, 0.72);
    stroke(painter, cross, 0.07);
}

void drawHandTap(QPainter& painter, bool filled) {
    QPainterPath hand;
    hand.moveTo(0.42, 0.9);
    hand.lineTo(0.3, 0.66);
    hand.lineTo(0.36, 0.6);
    hand.lineTo(0.44, 0.66);
    hand.lineTo(0.44, 0.3);
    hand.cubicTo(0.44, 0.22, 0.56, 0.22, 0.56, 0.3);
    hand.lineTo(0.56, 0.5);
    hand.lineTo(0.74, 0.54);
    hand.cubicTo(0.8, 0.56, 0.82, 0.6, 0.8, 0.68);
    hand.lineTo(0.74, 0.9);
    hand.closeSubpath();
    if (filled)
        painter.drawPath(hand);
    else
        stroke(painter, hand, 0.06);
    QPainterPath ripple;
    ripple.arcMoveTo(QRectF(0.3, 0.06, 0.4, 0.4), 20);
    // From 20 to 160 degrees the arc passes over the top of a circle centred at (0.5, 0.26), which
    // puts the ripple above the raised finger.
    ripple.arcTo(QRectF(0.3, 0.06, 0.4, 0.4), 20, 140);
    stroke(painter, ripple, 0.05);
}

void drawListBullet(QPainter& painter) {
    QPainterPath lines;
    for (const qreal at : {0.26, 0.5, 0.74}) {
        // The bullets are filled right away with the brush, while the lines are gathered and
        // stroked together after the loop.
        painter.drawEllipse(QPointF(0.14, at), 0.06, 0.06);
        lines.moveTo(0.32, at);
        lines.lineTo(0.9, at);
    }
    stroke(painter, lines, 0.08);
}

void drawSplitPanels(QPainter& painter) {
    QPainterPath panels;
    panels.addRoundedRect(QRectF(0.04, 0.22, 0.92, 0.56), 0.06, 0.06);
    // The dividers start and stop on the frame's own edges at y 0.22 and 0.78, so they join it
    // without a gap.
    panels.moveTo(0.35, 0.22);
    panels.lineTo(0.35, 0.78);
    panels.moveTo(0.65, 0.22);
    panels.lineTo(0.65, 0.78);
    stroke(painter, panels, 0.07);
}

void drawServerRack(QPainter& painter) {
    // Each unit is 0.22 high and they start 0.3 apart, which leaves 0.08 between them. The small
    // light sits at half a unit's height, 0.11 down.
    for (const qreal at : {0.1, 0.4, 0.7}) {
        QPainterPath unit;
        unit.addRoundedRect(QRectF(0.06, at, 0.88, 0.22), 0.05, 0.05);
        stroke(painter, unit, 0.06);
        painter.drawEllipse(QPointF(0.2, at + 0.11), 0.04, 0.04);
    }
}

void drawPhoto(QPainter& painter) {
    QPainterPath frame;
    frame.addRoundedRect(QRectF(0.06, 0.16, 0.88, 0.68), 0.08, 0.08);
    stroke(painter, frame, 0.07);
    // The hills are filled and end at y 0.78, inside the frame's lower edge at 0.84, so a clear
    // strip remains beneath them.
    QPainterPath hills;
    hills.moveTo(0.12, 0.78);
    hills.lineTo(0.38, 0.48);
    hills.lineTo(0.56, 0.66);
    hills.lineTo(0.68, 0.56);
    hills.lineTo(0.88, 0.78);
    hills.closeSubpath();
    painter.drawPath(hills);
    painter.drawEllipse(QPointF(0.7, 0.34), 0.07, 0.07);
}

// The chain symbols.
void drawMicFill(QPainter& painter) {
    // The radius is half the width of 0.32, which gives the microphone fully round ends.
    painter.drawRoundedRect(QRectF(0.34, 0.04, 0.32, 0.56), 0.16, 0.16);
    QPainterPath stand;
    stand.arcMoveTo(QRectF(0.2, 0.12, 0.6, 0.62), 180);
    // Starting at the left and turning counter-clockwise, the arc passes underneath the
    // microphone. Its lowest point is y 0.74, which is where the stem begins.
    stand.arcTo(QRectF(0.2, 0.12, 0.6, 0.62), 180, 180);
    stand.moveTo(0.5, 0.74);
    stand.lineTo(0.5, 0.92);
    stand.moveTo(0.34, 0.92);
    stand.lineTo(0.66, 0.92);
    stroke(painter, stand, 0.07);
}

void drawMusicMic(QPainter& painter) {
    painter.drawEllipse(QRectF(0.5, 0.06, 0.42, 0.42));
    painter.save();
    // Moves the origin to the centre of the head, so the handle can be drawn straight down and
    // then leaned 45 degrees to the lower left. It starts 0.16 from the centre, inside the head's
    // radius of 0.21, so the two join up.
    painter.translate(0.71, 0.27);
    painter.rotate(45);
    painter.drawRoundedRect(QRectF(-0.07, 0.16, 0.14, 0.5), 0.05, 0.05);
    painter.restore();
    stroke(painter, polyline({{0.3, 0.72}, {0.18, 0.84}, {0.08, 0.94}}), 0.07);
}

void drawDrumFill(QPainter& painter) {
    painter.drawRect(QRectF(0.1, 0.4, 0.8, 0.34));
    // The lower ellipse is centred on the rectangle's bottom edge at 0.74, which rounds the base
    // of the drum.
    painter.drawEllipse(QRectF(0.1, 0.6, 0.8, 0.28));
    QPainterPath top;
    top.addEllipse(QRectF(0.1, 0.26, 0.8, 0.28));
    // Clears a thin line along the rim to part the head from the shell. The smaller ellipse drawn
    // next lies far enough inside not to fill that line again.
    cutOut(painter, top, 0.05);
    painter.drawEllipse(QRectF(0.14, 0.29, 0.72, 0.22));
    stroke(painter, polyline({{0.3, 0.3}, {0.12, 0.06}}), 0.06);
    stroke(painter, polyline({{0.7, 0.3}, {0.88, 0.06}}), 0.06);
}

void drawGuitarsFill(QPainter& painter) {
    // The same guitar is drawn twice, leaning 30 degrees each way about the centre, so the pair
    // crosses. Two ellipses make its body and a narrow rectangle its neck, all in coordinates
    // relative to the centre.
    for (const qreal angle : {-30.0, 30.0}) {
        painter.save();
        painter.translate(0.5, 0.5);
        painter.rotate(angle);
        painter.drawEllipse(QRectF(-0.15, 0.08, 0.3, 0.36));
        painter.drawEllipse(QRectF(-0.11, -0.06, 0.22, 0.24));
        painter.drawRect(QRectF(-0.03, -0.46, 0.06, 0.5));
        painter.restore();
    }
}

void drawSpeakerWave3(QPainter& painter) {
    painter.drawPolygon(
        QPolygonF({{0.04, 0.38}, {0.18, 0.38}, {0.38, 0.18}, {0.38, 0.82}, {0.18, 0.62}, {0.04, 0.62}}));
    // Three waves around (0.42, 0.5), 0.13 apart and 100 degrees wide. The widest reaches x 0.82,
    // with the cone kept narrower than in the two-wave speaker to leave them room.
    for (const qreal radius : {0.14, 0.27, 0.4}) {
        QPainterPath arc;
        const QRectF box(0.42 - radius, 0.5 - radius, 2 * radius, 2 * radius);
        arc.arcMoveTo(box, -50);
        arc.arcTo(box, -50, 100);
        stroke(painter, arc, 0.06);
    }
}

// A four-pointed star of `radius` about `centre`.
QPolygonF sparkle(const QPointF& centre, qreal radius) {
    QPolygonF star;
    for (int i = 0; i < 8; ++i) {
        // Even corners are the points and odd ones the notches at 0.28 of the radius. The first
        // angle is straight up, so the points face up, right, down and left.
        const qreal r = i % 2 == 0 ? radius : radius * 0.28;
        const qreal angle = -M_PI / 2 + i * M_PI / 4;
        star << centre + QPointF(r * qCos(angle), r * qSin(angle));
    }
    return star;
}

void drawSparkles(QPainter& painter) {
    // Three separate stars: the large one spans x 0.04 to 0.80, and the smaller two sit to its
    // upper and lower right.
    painter.drawPolygon(sparkle({0.42, 0.56}, 0.38));
    painter.drawPolygon(sparkle({0.78, 0.2}, 0.18));
    painter.drawPolygon(sparkle({0.82, 0.78}, 0.12));
}

void drawBoltFill(QPainter& painter) {
    painter.drawPolygon(QPolygonF({{0.6, 0.02}, {0.18, 0.56}, {0.46, 0.56}, {0.38, 0.98}, {0.82, 0.42}, {0.54, 0.42}}));
}

void drawFlameFill(QPainter& painter) {
    QPainterPath flame;
    flame.moveTo(0.5, 0.96);
    flame.cubicTo(0.2, 0.96, 0.1, 0.72, 0.18, 0.52);
    flame.cubicTo(0.26, 0.34, 0.44, 0.26, 0.46, 0.02);
    flame.cubicTo(0.72, 0.2, 0.9, 0.46, 0.84, 0.7);
    flame.cubicTo(0.8, 0.88, 0.66, 0.96, 0.5, 0.96);
    painter.drawPath(flame);
    QPainterPath core;
    core.moveTo(0.5, 0.9);
    core.cubicTo(0.38, 0.9, 0.34, 0.78, 0.4, 0.68);
    core.cubicTo(0.46, 0.6, 0.52, 0.56, 0.52, 0.48);
    core.cubicTo(0.62, 0.58, 0.68, 0.7, 0.64, 0.8);
    core.closeSubpath();
    painter.save();
    // Here drawPath fills with the painter's brush, so in Clear mode the whole core is removed,
    // not just its outline. With the brush's colour ignored, only the shape counts.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    painter.drawPath(core);
    painter.restore();
}

void drawBuildings(QPainter& painter) {
    painter.drawRect(QRectF(0.1, 0.14, 0.44, 0.82));
    painter.drawRect(QRectF(0.6, 0.4, 0.3, 0.56));
    painter.save();
    // Stays on for both loops, so the windows of the two buildings are all cleared from walls
    // already painted.
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    for (const qreal y : {0.26, 0.46, 0.66}) {
        painter.drawRect(QRectF(0.19, y, 0.1, 0.1));
        painter.drawRect(QRectF(0.35, y, 0.1, 0.1));
    }
    for (const qreal y : {0.52, 0.72})
        painter.drawRect(QRectF(0.7, y, 0.1, 0.1));
    painter.restore();
}

void drawPuzzlePiece(QPainter& painter) {
    QPainterPath piece;
    piece.addRoundedRect(QRectF(0.08, 0.26, 0.66, 0.66), 0.08, 0.08);
    piece.addEllipse(QPointF(0.41, 0.2), 0.13, 0.13);
    piece.addEllipse(QPointF(0.8, 0.59), 0.13, 0.13);
    // The knobs overlap the body. Under the default odd-even rule the overlaps would count as
    // outside and leave holes; with winding fill the three shapes merge into one, and simplified()
    // then drops the inner edges.
    piece.setFillRule(Qt::WindingFill);
    painter.drawPath(piece.simplified());
}

void drawInfoCircle(QPainter& painter) {
    // Kept in a variable because two pens need it after the brush has been switched off.
    const QColor ink = painter.brush().color();
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(ink, 0.08));
    painter.drawEllipse(QRectF(0.06, 0.06, 0.88, 0.88));
    painter.setPen(QPen(ink, 0.1, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(0.5, 0.46), QPointF(0.5, 0.72));
    // A point takes the shape of the pen, so the round cap of 0.1 makes it a dot as wide as the
    // bar below.
    painter.drawPoint(QPointF(0.5, 0.3));
    painter.restore();
}

void drawTextAlignLeft(QPainter& painter) {
    painter.save();
    painter.setPen(QPen(painter.brush().color(), 0.1, Qt::SolidLine, Qt::RoundCap));
    // Each pair is a line's height and its right end. All lines start at 0.1, and the uneven ends
    // give the ragged right edge.
    for (const auto& [y, end] : {std::pair{0.2, 0.9}, {0.4, 0.62}, {0.6, 0.9}, {0.8, 0.55}})
        painter.drawLine(QPointF(0.1, y), QPointF(end, y));
    painter.restore();
}

void drawXmark(QPainter& painter) {
    painter.save();
    // drawLine uses only the pen, so the brush can stay as it is.
    painter.setPen(QPen(painter.brush().color(), 0.12, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(0.2, 0.2), QPointF(0.8, 0.8));
    painter.drawLine(QPointF(0.8, 0.2), QPointF(0.2, 0.8));
    painter.restore();
}

void drawLockShield(QPainter& painter) {
    QPainterPath shield;
    shield.moveTo(0.5, 0.03);
    shield.lineTo(0.9, 0.18);
    shield.cubicTo(0.9, 0.6, 0.76, 0.84, 0.5, 0.97);
    shield.cubicTo(0.24, 0.84, 0.1, 0.6, 0.1, 0.18);
    shield.closeSubpath();
    painter.drawPath(shield);
    QPainterPath body;
    body.addRoundedRect(QRectF(0.36, 0.46, 0.28, 0.22), 0.03, 0.03);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    // The lock's body is cleared as a filled area; the shackle below is an open curve, so cutOut
    // clears just its line. Both ends of the shackle meet the body's top at y 0.46.
    painter.drawPath(body);
    painter.restore();
    QPainterPath shackle;
    shackle.moveTo(0.42, 0.46);
    shackle.lineTo(0.42, 0.38);
    shackle.cubicTo(0.42, 0.27, 0.58, 0.27, 0.58, 0.38);
    shackle.lineTo(0.58, 0.46);
    cutOut(painter, shackle, 0.06);
}

// The chain screens.
QPainterPath plusPath(const QPointF& centre, qreal reach) {
    // Two crossing lines in one path, left unstroked so that the caller picks the width. `reach`
    // is the length of one arm, so the whole plus is twice that wide.
    QPainterPath plus;
    plus.moveTo(centre.x(), centre.y() - reach);
    plus.lineTo(centre.x(), centre.y() + reach);
    plus.moveTo(centre.x() - reach, centre.y());
    plus.lineTo(centre.x() + reach, centre.y());
    return plus;
}

void drawPlus(QPainter& painter) {
    stroke(painter, plusPath({0.5, 0.5}, 0.38), 0.1);
}

void drawMinusCircleFill(QPainter& painter) {
    painter.drawEllipse(QRectF(0.02, 0.02, 0.96, 0.96));
    cutOut(painter, polyline({{0.26, 0.5}, {0.74, 0.5}}), 0.1);
}

void drawPlusSquareOnSquare(QPainter& painter) {
    QPainterPath back;
    back.addRoundedRect(QRectF(0.06, 0.06, 0.6, 0.6), 0.12, 0.12);
    stroke(painter, back, 0.07);
    painter.save();
    painter.setCompositionMode(QPainter::CompositionMode_Clear);
    // Clears room for the front square before it is drawn, which hides the back square's corner
    // behind it. The cleared area starts at 0.26 and the front's outer edge at about 0.285, so a
    // fine gap remains.
    painter.drawRoundedRect(QRectF(0.26, 0.26, 0.72, 0.72), 0.14, 0.14);
    painter.restore();
    QPainterPath front;
    front.addRoundedRect(QRectF(0.32, 0.32, 0.62, 0.62), 0.12, 0.12);
    stroke(painter, front, 0.07);
    // The plus is centred in the front square: 0.32 + 0.62 / 2 = 0.63.
    stroke(painter, plusPath({0.63, 0.63}, 0.15), 0.07);
}

void drawTrash(QPainter& painter) {
    stroke(painter, polyline({{0.1, 0.22}, {0.9, 0.22}}), 0.07);
    stroke(painter, polyline({{0.38, 0.2}, {0.4, 0.08}, {0.6, 0.08}, {0.62, 0.2}}), 0.07);
    // The can is left open at the top, since the lid line above it at y 0.22 closes the shape to
    // the eye.
    stroke(painter, polyline({{0.2, 0.3}, {0.26, 0.92}, {0.74, 0.92}, {0.8, 0.3}}), 0.07);
    for (const qreal x : {0.4, 0.6})
        stroke(painter, polyline({{x, 0.4}, {x, 0.8}}), 0.06);
}

void drawPlayFill(QPainter& painter) {
    painter.drawPolygon(QPolygonF({{0.22, 0.08}, {0.9, 0.5}, {0.22, 0.92}}));
}

void drawArrowRightCircle(QPainter& painter) {
    QPainterPath ring;
    ring.addEllipse(QRectF(0.06, 0.06, 0.88, 0.88));
    stroke(painter, ring, 0.07);
    stroke(painter, polyline({{0.28, 0.5}, {0.7, 0.5}}), 0.08);
    // Its middle point is the shaft's end at (0.7, 0.5), so shaft and head form one arrow.
    stroke(painter, polyline({{0.52, 0.32}, {0.7, 0.5}, {0.52, 0.68}}), 0.08);
}

void drawMagnifyingGlassSymbol(QPainter& painter) {
    drawMagnifyingGlass(painter, {0.42, 0.42}, 0.28);
}

void drawRecordingRectangle(QPainter& painter) {
    painter.save();
    // As in the dashed question mark, the colour is read before the brush goes, and the flat caps
    // keep the gaps open.
    QPen dashed(painter.brush().color(), 0.07, Qt::CustomDashLine, Qt::FlatCap);
    dashed.setDashPattern({1.6, 1.2});
    painter.setPen(dashed);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(0.06, 0.18, 0.74, 0.56), 0.08, 0.08);
    painter.restore();
    // Painted after the restore, so the brush is back and the dot is solid. It covers the frame's
    // lower right corner at (0.80, 0.74).
    painter.drawEllipse(QPointF(0.78, 0.72), 0.18, 0.18);
}

void drawMacWindow(QPainter& painter) {
    QPainterPath frame;
    frame.addRoundedRect(QRectF(0.06, 0.14, 0.88, 0.72), 0.1, 0.1);
    stroke(painter, frame, 0.08);
    // The title bar shares the frame's top edge and width, so only the area below y 0.30 stays
    // open.
    painter.drawRect(QRectF(0.06, 0.14, 0.88, 0.16));
}

void drawArrowTurnDownRight(QPainter& painter) {
    QPainterPath arrow;
    arrow.moveTo(0.2, 0.1);
    arrow.lineTo(0.2, 0.62);
    arrow.lineTo(0.86, 0.62);
    // The head is a second piece that passes through the shaft's end at (0.86, 0.62).
    arrow.moveTo(0.66, 0.42);
    arrow.lineTo(0.86, 0.62);
    arrow.lineTo(0.66, 0.82);
    stroke(painter, arrow, 0.12);
}

// The rack.
void drawTagFill(QPainter& painter) {
    QPainterPath tag;
    tag.moveTo(0.06, 0.12);
    tag.lineTo(0.5, 0.12);
    tag.lineTo(0.94, 0.56);
    tag.lineTo(0.56, 0.94);
    tag.lineTo(0.06, 0.46);
    tag.closeSubpath();
    painter.drawPath(tag);
    QPainterPath hole;
    hole.addEllipse(QPointF(0.28, 0.34), 0.06, 0.06);
    // Clears a ring from 0.03 to 0.09 about the hole's centre and keeps a small dot in the middle.
    cutOut(painter, hole, 0.06);
}

void drawArrowDownToLine(QPainter& painter) {
    stroke(painter, polyline({{0.5, 0.08}, {0.5, 0.66}}), 0.1);
    // The tip lies 0.02 below the shaft's end, so the shaft's round cap disappears within the
    // head.
    stroke(painter, polyline({{0.26, 0.44}, {0.5, 0.68}, {0.74, 0.44}}), 0.1);
    stroke(painter, polyline({{0.16, 0.9}, {0.84, 0.9}}), 0.1);
}

// The table behind every lookup, built on first use. symbols() keeps pointers to its elements, so
// it must stay a constant that nothing resizes or copies. Names may share a drawing: both seal
// entries, for instance, look the same when drawn here. To add a symbol, write its drawing above
// and give it a row with a name not yet used.
const QList<Symbol>& symbolList() {
    static const QList<Symbol> list = {
        {"checkmark.circle.fill", {"emblem-ok-symbolic", "object-select-symbolic"}, drawCheckmarkCircle},
        {"exclamationmark.triangle.fill", {"dialog-warning-symbolic"}, drawExclamationTriangle},
        {"xmark.octagon.fill", {"dialog-error-symbolic", "process-stop-symbolic"}, drawXmarkOctagon},
        {"doc.text", {"text-x-generic-symbolic"}, drawDocumentText},
        {"doc.badge.ellipsis", {"document-open-symbolic"}, drawDocumentEllipsis},
        {"doc.text.magnifyingglass", {"edit-find-symbolic"}, drawDocumentMagnifyingGlass},
        {"arrow.clockwise", {"view-refresh-symbolic"}, drawArrowClockwise},
        {"checkmark.seal.fill", {"emblem-default-symbolic"}, drawCheckmarkSeal},
        {"eye.slash.fill", {"view-conceal-symbolic"}, drawEyeSlash},
        {"questionmark.circle.fill", {"dialog-question-symbolic", "help-about-symbolic"}, drawQuestionmarkCircle},
        {"exclamationmark.magnifyingglass", {"system-search-symbolic"}, drawExclamationMagnifyingGlass},
        {"xmark.circle.fill", {"window-close-symbolic"}, drawXmarkCircle},
        {"square.grid.2x2", {}, [](QPainter& painter) { drawGrid(painter, false); }},
        {"square.grid.2x2.fill", {}, [](QPainter& painter) { drawGrid(painter, true); }},
        {"music.note.house", {}, drawMusicNoteHouse},
        {"gearshape", {"emblem-system-symbolic"}, drawGearshape},
        {"camera.viewfinder", {"camera-photo-symbolic"}, drawCameraViewfinder},
        // The card views.
        {"chevron.down", {"pan-down-symbolic"}, drawChevronDown},
        {"chevron.up", {"pan-up-symbolic"}, drawChevronUp},
        {"chevron.left", {"pan-start-symbolic"}, drawChevronLeft},
        {"checkmark", {"object-select-symbolic"}, drawCheckmark},
        {"star", {"non-starred-symbolic"}, drawStar},
        {"star.fill", {"starred-symbolic"}, drawStarFill},
        {"folder.badge.plus", {"folder-new-symbolic"}, drawFolderBadgePlus},
        {"link", {"insert-link-symbolic"}, drawLink},
        // The favourites wheel.
        {"keyboard", {"input-keyboard-symbolic"}, drawKeyboard},
        // The plug-in types.
        {"pianokeys", {}, [](QPainter& painter) { drawPianoKeys(painter, false); }},
        {"pianokeys.inverse", {}, [](QPainter& painter) { drawPianoKeys(painter, true); }},
        {"slider.horizontal.3", {}, [](QPainter& painter) { drawSliders(painter, false); }},
        {"slider.vertical.3", {}, [](QPainter& painter) { drawSliders(painter, true); }},
        {"waveform", {}, drawWaveform},
        {"waveform.path.ecg", {}, drawWaveformEcg},
        {"dial.medium", {}, drawDial},
        {"arrow.triangle.2.circlepath", {"view-refresh-symbolic"}, drawTriangleCirclePath},
        {"clock.arrow.circlepath", {"document-open-recent-symbolic"}, drawClockCirclePath},
        {"speaker.wave.2", {"audio-volume-medium-symbolic"}, drawSpeakerWave},
        {"questionmark.square.dashed", {}, drawQuestionmarkSquareDashed},
        // The number-pad bar.
        {"exclamationmark.triangle", {}, drawExclamationTriangleOutline},
        {"number.square.fill", {}, drawNumberSquare},
        // The maintenance windows.
        {"eye", {"view-reveal-symbolic"}, drawEye},
        {"checkmark.seal", {"emblem-default-symbolic"}, drawCheckmarkSeal},
        // The library sidebar.
        {"chevron.right", {"pan-end-symbolic"}, drawChevronRight},
        {"folder", {"folder-symbolic"}, [](QPainter& painter) { drawFolder(painter, false); }},
        {"folder.fill", {}, [](QPainter& painter) { drawFolder(painter, true); }},
        {"plus.circle.fill", {"list-add-symbolic"}, drawPlusCircle},
        {"eye.slash", {"view-conceal-symbolic"}, drawEyeSlash},
        {"line.3.horizontal.decrease", {}, drawFilterLines},
        {"square.stack.3d.down.right", {}, drawStack},
        {"point.3.connected.trianglepath.dotted", {}, drawConnectedPoints},
        {"applelogo", {}, drawConsoleBadge},
        // The library window's toolbar.
        {"rectangle.and.text.magnifyingglass", {}, drawSearchPanel},
        {"number.square", {}, drawNumberSquareOutline},
        {"xmark.bin", {"user-trash-symbolic"}, drawBin},
        {"hand.tap", {}, [](QPainter& painter) { drawHandTap(painter, false); }},
        {"hand.tap.fill", {}, [](QPainter& painter) { drawHandTap(painter, true); }},
        {"list.bullet", {"view-list-symbolic"}, drawListBullet},
        {"rectangle.split.3x1", {}, drawSplitPanels},
        {"server.rack", {}, drawServerRack},
        {"photo", {"image-x-generic-symbolic"}, drawPhoto},
        // The chain symbols.
        {"mic.fill", {"audio-input-microphone-symbolic"}, drawMicFill},
        {"music.mic", {}, drawMusicMic},
        {"drum.fill", {}, drawDrumFill},
        {"guitars.fill", {}, drawGuitarsFill},
        {"speaker.wave.3.fill", {"audio-volume-high-symbolic"}, drawSpeakerWave3},
        {"sparkles", {}, drawSparkles},
        {"bolt.fill", {}, drawBoltFill},
        {"flame.fill", {}, drawFlameFill},
        {"building.2", {}, drawBuildings},
        {"puzzlepiece.extension", {"application-x-addon-symbolic"}, drawPuzzlePiece},
        {"info.circle", {"dialog-information-symbolic"}, drawInfoCircle},
        {"text.alignleft", {"format-justify-left-symbolic"}, drawTextAlignLeft},
        {"xmark", {"window-close-symbolic"}, drawXmark},
        {"lock.shield", {}, drawLockShield},
        // The capture sheet.
        {"rectangle.dashed.badge.record", {}, drawRecordingRectangle},
        // The library screen.
        {"person.fill", {"avatar-default-symbolic"}, drawPersonFill},
        // The chain screens.
        {"plus", {"list-add-symbolic"}, drawPlus},
        {"minus.circle.fill", {}, drawMinusCircleFill},
        {"plus.square.on.square", {"edit-copy-symbolic"}, drawPlusSquareOnSquare},
        {"trash", {"user-trash-symbolic"}, drawTrash},
        {"play.fill", {"media-playback-start-symbolic"}, drawPlayFill},
        {"arrow.right.circle", {}, drawArrowRightCircle},
        {"magnifyingglass", {"system-search-symbolic", "edit-find-symbolic"}, drawMagnifyingGlassSymbol},
        // The quick-search panel.
        {"macwindow", {}, drawMacWindow},
        {"arrow.turn.down.right", {}, drawArrowTurnDownRight},
        // The menu-bar extra.
        {"puzzlepiece.extension.fill", {"application-x-addon-symbolic"}, drawPuzzlePiece},
        // The rack.
        {"tag.fill", {}, drawTagFill},
        {"arrow.down.to.line", {"go-bottom-symbolic"}, drawArrowDownToLine},
    };
    return list;
}

// Looked up by name; a name listed twice would silently hide one of its drawings.
const QHash<QString, const Symbol*>& symbols() {
    // The lambda runs once, on the first call. Its keys are QString copies, but the values point
    // into symbolList(), which lives until the program ends.
    static const QHash<QString, const Symbol*> byName = [] {
        QHash<QString, const Symbol*> made;
        for (const Symbol& symbol : symbolList()) {
            // Checked only in builds with assertions on. Without them, insert() replaces the
            // earlier entry, and the later row wins.
            Q_ASSERT_X(!made.contains(QLatin1String(symbol.name)), "SymbolIcons", symbol.name);
            made.insert(QLatin1String(symbol.name), &symbol);
        }
        return made;
    }();
    return byName;
}

QPixmap tinted(const QPixmap& source, const QColor& color) {
    QPixmap result = source;
    QPainter painter(&result);
    // SourceIn keeps the icon's shape and replaces its colours: the alpha of the result is the
    // colour's alpha times the pixel's own. With a half-transparent colour, a half-covered edge
    // pixel ends at about a quarter. A theme icon in several colours becomes a plain silhouette.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(result.rect(), color);
    return result;
}

// Looks the theme up and draws, without the cache.
QPixmap rendered(const QString& symbolName, int size, const QColor& color, qreal devicePixelRatio) {
    // value() gives a null pointer for an unknown name, and the caller then gets a null pixmap.
    const Symbol* symbol = symbols().value(symbolName);
    if (!symbol)
        return {};
    for (const QString& themeName : symbol->themeNames) {
        if (QIcon::hasThemeIcon(themeName)) {
            QPixmap themed = QIcon::fromTheme(themeName).pixmap(QSize(size, size), devicePixelRatio);
            // A theme may list an icon and still yield no image; the loop then goes on to the next
            // name and, after the last one, to our own drawing.
            if (!themed.isNull())
                return tinted(themed, color);
        }
    }
    // `size` is in logical pixels: 16 at a ratio of 2 makes a pixmap 32 pixels wide, which still
    // takes up 16 in a layout.
    QPixmap drawn(QSize(size, size) * devicePixelRatio);
    drawn.setDevicePixelRatio(devicePixelRatio);
    // New pixmaps hold undefined pixels. The transparent fill also gives this one the alpha
    // channel that cutOut relies on.
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setRenderHint(QPainter::Antialiasing);
    // Maps the unit square onto the pixmap. The painter already accounts for the device ratio, so
    // only the logical size belongs here; a line of 0.1 at size 16 is 1.6 logical pixels wide.
    painter.scale(size, size);
    // The starting state every drawing counts on: without a pen, filled shapes get no outline, and
    // the brush carries the colour.
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    symbol->draw(painter);
    return drawn;
}

} // namespace

// Views that paint many rows ask for the same few symbols at every paint.
QPixmap SymbolIcons::pixmap(const QString& symbolName, int size, const QColor& color, qreal devicePixelRatio) {
    // The key holds each argument that changes the picture, and a new one has to be added here
    // too, or calls that differ only in it would share a pixmap. The prefix keeps these entries
    // apart from others, as the cache serves the whole application.
    const QString key = QStringLiteral("orvane-symbol|%1|%2|%3|%4")
                            .arg(symbolName)
                            .arg(size)
                            .arg(color.rgba(), 8, 16)
                            .arg(devicePixelRatio);
    QPixmap cached;
    if (QPixmapCache::find(key, &cached))
        return cached;
    cached = rendered(symbolName, size, color, devicePixelRatio);
    // Unknown names are not stored, so each request for one goes through the lookup again.
    if (!cached.isNull())
        QPixmapCache::insert(key, cached);
    return cached;
}

} // namespace orvane::platform
