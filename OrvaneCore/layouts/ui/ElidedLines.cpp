#include "OrvaneCore/layouts/ui/ElidedLines.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace orvane {

QStringList ElidedLines::of(const QString& text, const QFont& font, qreal width, int maximumLines) {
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
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
        lastStart = line.textStart();
        consumed = line.textStart() + line.textLength();
    }
    layout.endLayout();
    // The last line holds the rest of the text, cut.
    if (consumed < text.size() && !lines.isEmpty())
        lines.last() = QFontMetricsF(font).elidedText(text.mid(lastStart).simplified(), Qt::ElideRight, width);
    return lines;
}

} // namespace orvane
