/*
 * Lays out one label by trial: take a font size, wrap the text, check it against the line limit
 * and the width, and go smaller until it fits or the smallest size is reached. size(), lines() and
 * paint() each run layout() afresh and store nothing, so they agree as long as the fields and the
 * application font stay the same. Measuring a label and then painting it costs two layouts.
 */
#include "OrvaneCore/quick/ui/WheelLabel.h"

#include "family/French.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QStringList>
#include <QTextLayout>
#include <QTextOption>

namespace orvane {

struct WheelLabel::Layout {
    QFont font;
    QStringList lines;
    double lineHeight = 0;
};

namespace {

// The lines the text wraps into at a width, words broken only when one alone is too wide.
QStringList wrapped(const QString& text, const QFont& font, double width) {
    QStringList lines;
    for (const QString& paragraph : French::tied(text).split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // The line has no text range until its width is set, and the next createLine() goes on
            // from where this one ends.
            line.setLineWidth(width);
            // Trimmed so that the space at a break counts neither in the measured width nor in the
            // centring.
            lines << paragraph.mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        if (paragraph.isEmpty())
            lines << QString();
    }
    return lines;
}

bool fits(const QStringList& lines, int maxLines, const QFontMetricsF& metrics, double width) {
    if (maxLines > 0 && lines.size() > maxLines)
        return false;
    for (const QString& line : lines)
        if (metrics.horizontalAdvance(line) > width + 0.5)
            return false;
    return true;
}

} // namespace

QFont WheelLabel::font(double scale) const {
    QFont font = QGuiApplication::font();
    // Whole pixels and at least 1, as Qt accepts no pixel size of 0. A size of 11 gives 10 at a
    // scale of 0.95 and at 0.9 too, so a step may change nothing.
    font.setPixelSize(qMax(1, qRound(points * scale)));
    font.setWeight(weight);
    return font;
}

WheelLabel::Layout WheelLabel::layout() const {
    // Shrinks in steps of 5 % down to the smallest allowed size.
    for (double scale = 1;; scale -= 0.05) {
        // A minScale of 0.85 gives the tries 1, 0.95, 0.9 and 0.85; with 1 the first try is also
        // the last. The 1e-9 absorbs the rounding of the repeated subtraction. The last try is
        // taken whether it fits or not, which ends the loop.
        const bool last = scale - 0.05 < minScale - 1e-9;
        const QFont f = font(last ? minScale : scale);
        const QFontMetricsF metrics(f);
        QStringList lines = wrapped(text, f, width);
        if (fits(lines, maxLines, metrics, width) || last) {
            if (maxLines > 0 && lines.size() > maxLines) {
                const QString rest = lines.mid(maxLines - 1).join(QLatin1Char(' '));
                lines = lines.mid(0, maxLines - 1);
                lines << rest;
            }
            for (QString& line : lines)
                line = metrics.elidedText(line, Qt::ElideRight, width);
            return {f, lines, metrics.height()};
        }
    }
}

QSizeF WheelLabel::size() const {
    const Layout l = layout();
    const QFontMetricsF metrics(l.font);
    double widest = 0;
    for (const QString& line : l.lines)
        widest = qMax(widest, metrics.horizontalAdvance(line));
    return {qMin(widest, width), l.lineHeight * l.lines.size()};
}

QStringList WheelLabel::lines() const {
    return layout().lines;
}

void WheelLabel::paint(QPainter& painter, QPointF topCentre) const {
    const Layout l = layout();
    painter.save();
    painter.setFont(l.font);
    painter.setPen(color);
    double y = topCentre.y();
    for (const QString& line : l.lines) {
        painter.drawText(QRectF(topCentre.x() - width / 2, y, width, l.lineHeight), Qt::AlignHCenter | Qt::AlignTop,
                         line);
        y += l.lineHeight;
    }
    painter.restore();
}

} // namespace orvane
