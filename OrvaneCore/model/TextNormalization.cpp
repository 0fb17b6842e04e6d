#include "OrvaneCore/model/TextNormalization.h"

#include "platform/text/TextFolding.h"
#include "platform/text/UnicodeScalars.h"

#include <QChar>

#include <algorithm>
#include <array>

namespace orvane {

namespace {

bool isAlphanumeric(char32_t scalar) {
    switch (QChar::category(scalar)) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Number_Letter:
    case QChar::Number_Other:
        return true;
    default:
        return false;
    }
}

bool isAscii(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

// Below U+0250 (Latin up to Extended-B) there are no combining marks, and no two characters
// compose or fold together: a text made of them has for key the keys of its characters, one after
// the other.
constexpr char16_t latinEnd = 0x250;

bool isLatin(QStringView text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < latinEnd; });
}

struct LatinKeys {
    std::array<QString, latinEnd> keys;
    // The length of the longest, which bounds a text's key.
    qsizetype longest = 0;
};

const LatinKeys& latinKeys() {
    static const LatinKeys keys = [] {
        LatinKeys made;
        for (char16_t unit = 0; unit < latinEnd; ++unit) {
            made.keys[unit] = keptAlphanumerics(foldedText(QStringView(&unit, 1)));
            made.longest = std::max(made.longest, made.keys[unit].size());
        }
        return made;
    }();
    return keys;
}

} // namespace

QString foldedText(QStringView text) {
    return platform::TextFolding::fold(text).toLower();
}

QString keptAlphanumerics(QStringView text) {
    QString kept;
    kept.reserve(text.size());
    for (const char32_t scalar : platform::UnicodeScalars(text)) {
        if (isAlphanumeric(scalar))
            platform::UnicodeScalars::append(kept, scalar);
    }
    return kept;
}

QString alphanumericKey(QStringView text) {
    // Most names are ASCII: folding them is lower-casing, done while filtering.
    if (isAscii(text)) {
        QString key(text.size(), Qt::Uninitialized);
        char16_t* out = reinterpret_cast<char16_t*>(key.data());
        for (const QChar c : text) {
            const char16_t unit = c.unicode();
            if (unit >= u'A' && unit <= u'Z')
                *out++ = unit - u'A' + u'a';
            else if ((unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9'))
                *out++ = unit;
        }
        key.truncate(out - reinterpret_cast<const char16_t*>(key.constData()));
        return key;
    }
    // Most other names are Latin with accents ("Stéréo", "Égaliseur").
    if (isLatin(text)) {
        const LatinKeys& latin = latinKeys();
        QString key(text.size() * latin.longest, Qt::Uninitialized);
        QChar* out = key.data();
        for (const QChar c : text) {
            const QString& part = latin.keys[c.unicode()];
            out = std::copy(part.cbegin(), part.cend(), out);
        }
        key.truncate(out - key.constData());
        return key;
    }
    return keptAlphanumerics(foldedText(text));
}

QStringList alphanumericWords(QStringView text) {
    const bool ascii = isAscii(text);
    const QString folded = ascii ? text.toString() : foldedText(text);
    QStringList words;
    QString word;
    for (const char32_t scalar : platform::UnicodeScalars(folded)) {
        if (ascii ? QChar(char16_t(scalar)).isLetterOrNumber() : isAlphanumeric(scalar)) {
            platform::UnicodeScalars::append(word, ascii ? QChar::toLower(scalar) : scalar);
        } else if (!word.isEmpty()) {
            words << word;
            word.clear();
        }
    }
    if (!word.isEmpty())
        words << word;
    return words;
}

} // namespace orvane
