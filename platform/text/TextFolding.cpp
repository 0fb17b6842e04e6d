/*
 * Reduces text to a form without case or accents. The steps build on each other: simple case
 * folding, multi-letter expansions, decomposition, removal of marks, recomposition. Pure ASCII
 * only needs lower-casing and skips the rest.
 */
#include "platform/text/TextFolding.h"

#include "platform/text/UnicodeScalars.h"

#include <QChar>

namespace orvane::platform {

namespace {

bool isAscii(QStringView text) {
    for (const QChar c : text) {
        if (c.unicode() >= 0x80)
            return false;
    }
    return true;
}

// The full case foldings that Qt's simple folding leaves out and that decomposition does not
// make up for.
const char* fullFolding(char32_t scalar) {
    switch (scalar) {
    case 0x00DF: // ß
    case 0x1E9E: // ẞ
        return "ss";
    case 0x0130: // İ
        return "i";
    case 0xFB00:
        return "ff";
    case 0xFB01:
        return "fi";
    case 0xFB02:
        return "fl";
    case 0xFB03:
        return "ffi";
    case 0xFB04:
        return "ffl";
    case 0xFB05:
    case 0xFB06:
        return "st";
    default:
        return nullptr;
    }
}

} // namespace

QString TextFolding::fold(QStringView text) {
    if (isAscii(text))
        return text.toString().toLower();

    const QString simplyFolded = text.toString().toCaseFolded();
    QString folded;
    folded.reserve(simplyFolded.size());
    // Simple folding maps one character to one, so "Straße" still has its "ß" here and becomes
    // "strasse" in this loop.
    for (const char32_t scalar : UnicodeScalars(simplyFolded)) {
        if (const char* expansion = fullFolding(scalar))
            folded.append(QLatin1StringView(expansion));
        else
            UnicodeScalars::append(folded, scalar);
    }

    // Decomposition turns "é" into "e" and U+0301, which makes the accent a scalar of its own that
    // the next loop can drop.
    const QString decomposed = folded.normalized(QString::NormalizationForm_D);
    QString stripped;
    stripped.reserve(decomposed.size());
    for (const char32_t scalar : UnicodeScalars(decomposed)) {
        if (QChar::category(scalar) != QChar::Mark_NonSpacing)
            UnicodeScalars::append(stripped, scalar);
    }
    // Joins what decomposition split but the loop kept, such as the parts of Hangul syllables.
    return stripped.normalized(QString::NormalizationForm_C);
}

} // namespace orvane::platform
