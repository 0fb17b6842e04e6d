#include "platform/ui/ElidedLines.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <algorithm>

namespace orvane::platform {

namespace {

// Cut where a word ends, the ellipsis follows the word rather than standing alone after a space.
QString cut(const QFontMetricsF& metrics, const QString& text, qreal width) {
    QString shown = metrics.elidedText(text, Qt::ElideRight, width);
    if (shown.size() >= 2 && shown.endsWith(QChar(0x2026)) && shown.at(shown.size() - 2).isSpace())
        shown.remove(shown.size() - 2, 1);
    return shown;
}

} // namespace

QStringList ElidedLines::of(const QString& text, const QFont& font, qreal width, int maximumLines,
                            std::optional<qreal> lastLineWidth) {
    const QFontMetricsF metrics(font);
    const qreal last = lastLineWidth.value_or(width);
    // The fewest lines that hold the text whole, the last at its own width; else all of them, cut.
    for (int count = 1; count <= maximumLines; ++count) {
        QTextLayout layout(text, font);
        layout.beginLayout();
        QStringList lines;
        QList<qreal> widths;
        bool fits = true;
        int lastStart = 0;
        int consumed = 0;
        while (lines.size() < count) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            const qreal lineWidth = lines.size() == count - 1 ? last : width;
            line.setLineWidth(lineWidth);
            fits = fits && line.naturalTextWidth() <= lineWidth + 0.5;
            lines << text.mid(line.textStart(), line.textLength()).trimmed();
            widths << lineWidth;
            lastStart = line.textStart();
            consumed = line.textStart() + line.textLength();
        }
        layout.endLayout();
        if (lines.isEmpty())
            return lines;
        if (!(fits && consumed >= text.size()) && count < maximumLines)
            continue;
        // A word wider than its line is cut, and the last line holds the rest of the text, cut.
        for (qsizetype i = 0; i < lines.size(); ++i)
            lines[i] = cut(metrics, lines[i], widths[i]);
        if (consumed < text.size())
            lines.last() = cut(metrics, text.mid(lastStart).simplified(), widths.last());
        return lines;
    }
    return {};
}

bool ElidedLines::whole(const QStringList& lines, const QString& text) {
    return lines.join(QLatin1Char(' ')) == text.simplified();
}

ElidedLines::Shrunk ElidedLines::shrunk(const QString& text, const QFont& font, qreal width, int maximumLines,
                                        qreal leastScale, std::optional<qreal> lastLineWidth) {
    Shrunk fitted{font, {}};
    // Steps of 5 %, the least size last.
    for (int percent = 100;; percent -= 5) {
        const qreal scale = std::max(leastScale, percent / 100.0);
        fitted.font = font;
        fitted.font.setPointSizeF(font.pointSizeF() * scale);
        fitted.lines = of(text, fitted.font, width, maximumLines, lastLineWidth);
        if (scale <= leastScale || whole(fitted.lines, text))
            return fitted;
    }
}

} // namespace orvane::platform
