/*
 * Reads UTF-16 one scalar at a time and writes scalars back as one or two units.
 */
#include "platform/text/UnicodeScalars.h"

#include <QChar>

namespace orvane::platform {

qsizetype UnicodeScalars::Iterator::width() const {
    // An unpaired surrogate counts as one unit, even at the end of the text, so iteration lands
    // exactly on end().
    if (position_ + 1 < text_.size() && QChar::isHighSurrogate(text_[position_].unicode()) &&
        QChar::isLowSurrogate(text_[position_ + 1].unicode()))
        return 2;
    return 1;
}

char32_t UnicodeScalars::Iterator::operator*() const {
    const char16_t unit = text_[position_].unicode();
    if (width() == 2)
        return QChar::surrogateToUcs4(unit, text_[position_ + 1].unicode());
    // Pairs have returned above, so a surrogate here is unpaired.
    if (QChar::isSurrogate(unit))
        return replacementCharacter;
    return unit;
}

void UnicodeScalars::append(QString& text, char32_t scalar) {
    if (QChar::requiresSurrogates(scalar)) {
        text.append(QChar(QChar::highSurrogate(scalar)));
        text.append(QChar(QChar::lowSurrogate(scalar)));
    } else {
        text.append(QChar(char16_t(scalar)));
    }
}

} // namespace orvane::platform
