/*
 * Cuts a text into user-perceived characters and tests them by index. ASCII text is read directly
 * from its units; other text is cut once, in the constructor, into a list of views. Indexes count
 * characters in both cases, and the text must outlive the object, which keeps only views.
 */
#include "OrvaneCore/uad/UADTokenCharacters.h"

#include "platform/text/UnicodeScalars.h"

#include <QTextBoundaryFinder>
#include <algorithm>

namespace orvane {

namespace {

char32_t firstScalar(QStringView character) {
    // An empty character gives 0, which is neither a letter nor a number, and avoids reading the
    // first scalar of nothing.
    return character.isEmpty() ? char32_t(0) : *platform::UnicodeScalars(character).begin();
}

bool isAscii(QStringView text) {
    // A carriage return before a line feed would make one character of two units.
    return std::all_of(text.begin(), text.end(), [](QChar unit) { return unit.unicode() < 0x80 && unit != u'\r'; });
}

} // namespace

UADTokenCharacters::UADTokenCharacters(QStringView text) : text_(text), ascii_(isAscii(text)) {
    // The character list stays empty for ASCII text, so every access by index has to check ascii_
    // first.
    if (ascii_)
        return;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype start = 0;
    // The finder starts at position 0 and returns -1 once no boundary is left, which ends the
    // loop. Empty text counts as ASCII and doesn't get this far.
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        characters_.append(text.sliced(start, end - start));
        start = end;
    }
}

bool UADTokenCharacters::isLetter(qsizetype i) const {
    // These ranges give the same answer as the Unicode properties do for ASCII, without the
    // lookup.
    if (ascii_) {
        const char16_t unit = text_[i].unicode();
        return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z');
    }
    return isLetter(characters_.at(i));
}

bool UADTokenCharacters::isNumber(qsizetype i) const {
    if (ascii_) {
        const char16_t unit = text_[i].unicode();
        return unit >= u'0' && unit <= u'9';
    }
    return isNumber(characters_.at(i));
}

bool UADTokenCharacters::allNumbers(qsizetype from, qsizetype to) const {
    for (qsizetype i = from; i < to; ++i) {
        if (!isNumber(i))
            return false;
    }
    return true;
}

bool UADTokenCharacters::allLetters(qsizetype from, qsizetype to) const {
    for (qsizetype i = from; i < to; ++i) {
        if (!isLetter(i))
            return false;
    }
    return true;
}

bool UADTokenCharacters::containsNumber() const {
    for (qsizetype i = 0; i < size(); ++i) {
        if (isNumber(i))
            return true;
    }
    return false;
}

bool UADTokenCharacters::isLetter(QStringView character) {
    // Marks after the first scalar don't matter: an "e" followed by a combining accent is one
    // letter.
    return QChar::isLetter(firstScalar(character));
}

bool UADTokenCharacters::isNumber(QStringView character) {
    return QChar::isNumber(firstScalar(character));
}

} // namespace orvane
