/*
 * Chooses French wording from the opening characters of a phrase, with no dictionary of names.
 */
#include "family/French.h"

#include "platform/text/TextFolding.h"

#include <QTextBoundaryFinder>

namespace orvane::family {

namespace {

// Takes the first grapheme, so a letter followed by a combining accent is folded as one. A fold
// longer than one character is not a vowel.
bool startsWithVowel(const QString& phrase) {
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, phrase);
    const qsizetype end = graphemes.toNextBoundary();
    const QString first = platform::TextFolding::fold(QStringView(phrase).first(end > 0 ? end : phrase.size()));
    return first.size() == 1 && QStringLiteral("aeiou").contains(first[0]);
}

} // namespace

QString French::de(const QString& phrase) {
    // The space is part of the prefix: "les Effets" gives "des Effets", while "lest" falls through
    // to "de lest".
    if (phrase.startsWith(QLatin1StringView("les ")))
        return QStringLiteral("des ") + phrase.sliced(4);
    if (phrase.startsWith(QLatin1StringView("le ")))
        return QStringLiteral("du ") + phrase.sliced(3);
    if (!phrase.isEmpty() && startsWithVowel(phrase))
        return QStringLiteral("d'") + phrase;
    return QStringLiteral("de ") + phrase;
}

QString French::quoted(const QString& text) {
    return QStringLiteral("« %1 »").arg(text);
}

QString French::tied(QString text) {
    constexpr QChar noBreak(0x00A0);
    // Only a space touching a guillemet changes; running a tied text through again alters nothing.
    text.replace(QStringLiteral("« "), QStringLiteral("«") + noBreak);
    text.replace(QStringLiteral(" »"), noBreak + QStringLiteral("»"));
    return text;
}

} // namespace orvane::family
