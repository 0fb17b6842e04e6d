#include "OrvaneCore/layouts/ui/ElidedLines.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace orvane {

QStringList ElidedLines::of(const QString& text, const QFont& font, qreal width, int maximumLines) {
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    layout.beginLayout();
    QStringList lines;
    int lastStart = 0;
    int consumed = 0;
    while (lines.size() < maximumLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        // A word wider than the line is cut too.
        lines << metrics.elidedText(text.mid(line.textStart(), line.textLength()).trimmed(), Qt::ElideRight, width);
        lastStart = line.textStart();
        consumed = line.textStart() + line.textLength();
    }
    layout.endLayout();
    // The last line holds the rest of the text, cut.
    if (consumed < text.size() && !lines.isEmpty())
        lines.last() = metrics.elidedText(text.mid(lastStart).simplified(), Qt::ElideRight, width);
    return lines;
}

} // namespace orvane
