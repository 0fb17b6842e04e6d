// The tokens, keys and signatures of names, and the word tables behind them.

#include "OrvaneCore/uad/UADLicenseMatcher.h"

#include "OrvaneCore/model/TextNormalization.h"
#include "OrvaneCore/uad/UADTokenCharacters.h"

namespace orvane {

namespace {

// Splits a run of letters, numbers and hyphens at its hyphens; a hyphen between two numbers
// separates tokens, any other is dropped ("la-2a" gives "la2a", "2-3" gives "2" and "3").
void appendResolvingHyphens(QStringView rawWord, QStringList& tokens) {
    // Empty parts are skipped, so leading, trailing and doubled hyphens leave no trace. A run of
    // hyphens alone yields no parts and no token, and the return below keeps first() from being
    // called on an empty list.
    const QList<QStringView> parts = rawWord.split(u'-', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return;
    QString current = parts.first().toString();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const UADTokenCharacters before(current);
        const UADTokenCharacters part(parts[i]);
        // The test looks at the last character of everything joined so far, not just of the
        // previous part. For "la-2-3", "la" and "2" join into "la2"; that ends in a number and "3"
        // starts with one, so the tokens are "la2" and "3".
        if (before.isNumber(before.size() - 1) && part.isNumber(0)) {
            tokens.append(current);
            current = parts[i].toString();
        } else {
            current += parts[i];
        }
    }
    tokens.append(current);
}

// Maximal runs of the characters `inRun` accepts, as views into the text.
template <typename Accept> QList<QStringView> runs(QStringView text, Accept inRun) {
    const UADTokenCharacters characters(text);
    QList<QStringView> result;
    // A null start means that no run is open. The pointers stay valid because the characters are
    // views into the caller's text, so one view from start to end covers the whole run without
    // copying.
    const QChar* start = nullptr;
    const QChar* end = nullptr;
    for (qsizetype i = 0; i < characters.size(); ++i) {
        const QStringView character = characters.at(i);
        if (inRun(character)) {
            if (!start)
                start = character.data();
            end = character.data() + character.size();
        } else if (start) {
            result.append(QStringView(start, end));
            start = nullptr;
        }
    }
    // A run that reaches the end of the text meets no rejected character to close it, so it is
    // added here.
    if (start)
        result.append(QStringView(start, end));
    return result;
}

bool isLetterOrNumber(QStringView character) {
    return UADTokenCharacters::isLetter(character) || UADTokenCharacters::isNumber(character);
}

} // namespace

// Compared with whole tokens after hyphens are resolved, which is why "uad2" needs its own entry:
// "uad-2" has become one token by then.
const QSet<QString>& UADLicenseMatcher::stopWords() {
    static const QSet<QString> words = {"uad", "uadx", "uad2", "ua", "and", "the", "of", "for", "with", "by"};
    return words;
}

// Each variant maps straight to its final form, because signatureOfTokens() looks a token up once
// and doesn't follow chains. A new entry must not point at another entry's key.
const QHash<QString, QString>& UADLicenseMatcher::synonyms() {
    static const QHash<QString, QString> table = {
        {"mic", "microphone"},
        {"mics", "microphone"},
        {"microphones", "microphone"},
        {"preamplifier", "preamp"},
        {"amplifier", "amp"},
        {"amplifiers", "amp"},
        {"amps", "amp"},
        {"compressors", "compressor"},
    };
    return table;
}

// UADSignature::insert() consults this table before its other tests, so a word listed here goes to
// the generics and stays out of distinctive().
const QSet<QString>& UADLicenseMatcher::genericWords() {
    static const QSet<QString> words = {
        "collection",   "compressor", "compressors", "limiter",   "leveler",     "eq",        "equalizer", "preamp",
        "preamplifier", "amplifier",  "amplifiers",  "amp",       "amps",        "channel",   "strip",     "reverb",
        "delay",        "tape",       "recorder",    "signature", "tube",        "digital",   "bus",       "buss",
        "filter",       "effects",    "effect",      "fx",        "plate",       "echo",      "chorus",    "guitar",
        "bass",         "mic",        "microphone",  "mics",      "microphones", "room",      "modeler",   "synth",
        "synthesizer",  "distortion", "overdrive",   "saturator", "saturation",  "dynamics",  "enhancer",  "stereo",
        "mono",         "master",     "mastering",   "vocal",     "instrument",  "processor", "audio",
    };
    return words;
}

const QSet<QString>& UADLicenseMatcher::markerWords() {
    static const QSet<QString> words = {"legacy", "classic"};
    return words;
}

QStringList UADLicenseMatcher::tokens(QStringView name) {
    QString text = foldedText(name);
    // Deleted rather than separating: "Neve_1073" is one piece.
    text.remove(u'_').remove(u'\'').remove(u'\u2019');
    QStringList result;
    // The runs are views into the local text, which must stay unchanged until the loop has copied
    // them into tokens. Hyphens are kept inside a run so that appendResolvingHyphens() can decide
    // whether each one joins or separates.
    const auto rawWords =
        runs(text, [](QStringView character) { return character == u'-' || isLetterOrNumber(character); });
    for (const QStringView rawWord : rawWords)
        appendResolvingHyphens(rawWord, result);
    result.removeIf([](const QString& token) { return stopWords().contains(token); });
    return result;
}

// Names that differ only in dropped hyphens or stop words share a key: "la-2a" and "la2a" both
// give "la2a". Token order and repeats still count, and a name of stop words alone gives an empty
// key.
QString UADLicenseMatcher::key(QStringView name) {
    return tokens(name).join(u' ');
}

UADLicenseMatcher::Signature UADLicenseMatcher::signature(QStringView name) {
    return signatureOfTokens(tokens(name));
}

// The order of the steps matters: synonyms first, then markers, then the "se" ending, so that the
// sets and the ordered list receive the same final text.
UADLicenseMatcher::Signature UADLicenseMatcher::signatureOfTokens(const QStringList& tokens) {
    Signature signature;
    for (const QString& token : tokens) {
        QString text = synonyms().value(token, token);
        // A marker goes into neither the four sets nor the ordered list, so "legacy 1176" and
        // "1176" differ in their markers alone.
        if (markerWords().contains(text)) {
            signature.markers.insert(text);
            continue;
        }
        if (text == QLatin1String("se"))
            continue;
        // "1176se" is the 1176; "phase" and "bass" are not cut.
        if (text.endsWith(QLatin1String("se"))) {
            const QString stem = text.chopped(2);
            const UADTokenCharacters characters(stem);
            // allNumbers() is true for an empty range, hence the size test. "1176se" leaves "1176"
            // and is cut, while "la2se" leaves "la2", which holds letters, and stays whole.
            if (characters.size() >= 1 && characters.allNumbers(0, characters.size()))
                text = stem;
        }
        signature.insert(text);
        signature.ordered.append(text);
    }
    return signature;
}

// Unlike tokens(), this neither folds the text, joins at hyphens nor drops stop words: "LA-2A"
// gives "LA" and "2A".
QStringList UADLicenseMatcher::words(QStringView text) {
    QStringList result;
    for (const QStringView word : runs(text, isLetterOrNumber))
        result.append(word.toString());
    return result;
}

} // namespace orvane
