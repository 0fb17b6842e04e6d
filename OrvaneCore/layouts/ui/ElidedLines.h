#pragma once
// A text wrapped at word boundaries into a width, on at most a number of lines, the last one cut
// with "…" when more follows; a word wider than the width is cut too. The rack module's name and the number-pad tile's
// name use it.

#include <QFont>
#include <QStringList>

namespace orvane {

class ElidedLines {
public:
    ElidedLines() = delete;

    static QStringList of(const QString& text, const QFont& font, qreal width, int maximumLines);
};

} // namespace orvane
