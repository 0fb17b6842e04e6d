#pragma once
// A text wrapped at word boundaries into a width, on as few lines as it needs and at most a
// number of them, the last one cut with "…" when more follows; a word wider than the width is cut
// too. The last line may have a narrower width of its own, for what follows it on its line. The
// rack module's name, the number-pad tile's name and the multi-line ElidedLabel use it.

#include <QFont>
#include <QStringList>
#include <optional>

namespace orvane::platform {

class ElidedLines {
public:
    ElidedLines() = delete;

    static QStringList of(const QString& text, const QFont& font, qreal width, int maximumLines,
                          std::optional<qreal> lastLineWidth = std::nullopt);
    // Whether `lines` hold all of `text`, nothing cut.
    static bool whole(const QStringList& lines, const QString& text);

    // The text in `font`, or in a smaller size down to `leastScale` of it, the first that holds
    // it whole; else cut at the least size, which shows the most of it.
    struct Shrunk {
        QFont font;
        QStringList lines;
    };
    static Shrunk shrunk(const QString& text, const QFont& font, qreal width, int maximumLines, qreal leastScale,
                         std::optional<qreal> lastLineWidth = std::nullopt);
};

} // namespace orvane::platform
