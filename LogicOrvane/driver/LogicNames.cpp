/*
 * Reduces names to folded keys and words, then decides by equality, common beginnings, shared
 * words or letter order whether they designate the same thing. Menu lookups go through
 * nameMatchIndex, which tries strict passes before loose ones, or through the scoring of
 * bestWordMatchIndexOfWords. Track names are compared by a canonical key instead. The built-in
 * plug-in names and category titles come from LogicPluginTables and are turned into function-local
 * statics on first use, unchanged afterwards, so repeated lookups cost no rebuilding.
 */
#include "LogicOrvane/driver/LogicNames.h"

#include "LogicOrvane/driver/LogicLabel.h"
#include "LogicOrvane/driver/LogicPluginTables.h"
#include "LogicOrvane/driver/NameParentheses.h"
#include "OrvaneCore/model/TextNormalization.h"

#include <QHash>
#include <QRegularExpression>
#include <algorithm>
#include <limits>
#include <string_view>

namespace orvane::logic {

namespace {

// An optional sign then ASCII digits, within 64 bits; none for anything else.
std::optional<qint64> decimalInteger(QStringView text) {
    qsizetype index = 0;
    bool negative = false;
    if (!text.isEmpty() && (text[0] == u'+' || text[0] == u'-')) {
        negative = text[0] == u'-';
        index = 1;
    }
    // Catches the empty text and a lone sign, which hold no digit.
    if (index == text.size())
        return std::nullopt;
    // Accumulated negatively so that the most negative value fits.
    qint64 value = 0;
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    for (; index < text.size(); ++index) {
        const QChar c = text[index];
        if (c < u'0' || c > u'9')
            return std::nullopt;
        const int digit = c.unicode() - u'0';
        // Tests before multiplying, since signed overflow is undefined. The division rounds toward
        // zero, which makes the bound exact: at -922337203685477580 a digit 8 passes and gives the
        // lowest value, while a digit 9 moves the bound to -922337203685477579 and is refused.
        if (value < (lowest + digit) / 10)
            return std::nullopt;
        value = value * 10 - digit;
    }
    if (negative)
        return value;
    // The lowest value has no positive counterpart in 64 bits, so 9223372036854775808 without a
    // minus sign is refused here.
    if (value == lowest)
        return std::nullopt;
    return -value;
}

// Compares whole words from the start; an empty head begins any list.
bool beginsWith(const QStringList& words, const QStringList& head) {
    if (words.size() < head.size())
        return false;
    for (qsizetype index = 0; index < head.size(); ++index) {
        if (words[index] != head[index])
            return false;
    }
    return true;
}

// Logic's default track words, lower-cased, by canonical word.
const QHash<QString, QString>& defaultTrackWords() {
    // The keys are exact lower-case texts, full stop included, so a lookup must lower-case its
    // word first and leave the punctuation in place.
    static const QHash<QString, QString> words = {
        {"inst", "inst"},   {"instr", "inst"},      {"inst.", "inst"},       {"strum.", "inst"},
        {"strum", "inst"},  {"instrument", "inst"}, {"instrumento", "inst"}, {"strumento", "inst"},
        {"audio", "audio"}, {"aux", "aux"},         {"aux.", "aux"},
    };
    return words;
}

} // namespace

// Passing true uses the text as it stands. The word match relies on this to obtain the words
// inside a candidate's parentheses as well.
QStringList nameWords(const QString& name, bool parenthesesRemoved) {
    return alphanumericWords(parenthesesRemoved ? name : strippingParentheses(name));
}

// Computes the candidates' keys on each call; a list searched repeatedly is better served by the
// overload that takes NameKeys.
std::optional<qsizetype> bestNameMatchIndex(const QString& name, const QStringList& candidates) {
    return bestNameMatchIndex(name, NameKeys(candidates));
}

namespace {

// The keys of Logic's own plug-ins' names and aliases, with and without their parentheses, and
// the same keys sorted.
struct NativeKeys {
    // No set holds an empty key. The sorted list repeats `keys` alone, in the code-unit order that
    // the binary searches of isNativePluginName depend on.
    QSet<QString> keys, strippedKeys;
    QStringList sorted;
};

const NativeKeys& nativeKeys() {
    static const NativeKeys native = [] {
        NativeKeys made;
        const NameKeys names(nativePluginNamesWithAliases());
        for (const QString& key : names.keys) {
            // An empty key begins any text, so in the sorted list it could pass for a plug-in name
            // that begins an unrelated title.
            if (!key.isEmpty())
                made.keys.insert(key);
        }
        for (const QString& key : names.strippedKeys) {
            // Left in, an empty key would match any title whose own key without parentheses is
            // empty.
            if (!key.isEmpty())
                made.strippedKeys.insert(key);
        }
        made.sorted = QStringList(made.keys.cbegin(), made.keys.cend());
        made.sorted.sort();
        return made;
    }();
    return native;
}

// The text of these keys is, parentheses aside, the very name of one of Logic's own plug-ins.
bool isExactNativePluginKey(const QString& key, const QString& strippedKey) {
    // Compares like with like, whole keys and no beginnings, so a title that merely starts as a
    // plug-in's name does is not refused by the prefix pass.
    const NativeKeys& native = nativeKeys();
    return native.keys.contains(key) || native.strippedKeys.contains(strippedKey);
}

// The three passes of bestNameMatchIndex; the prefix pass takes only the candidates
// `acceptsPrefix` accepts, given their key and their key without parentheses.
template <typename AcceptsPrefix>
std::optional<qsizetype> nameMatchIndex(const QString& name, const NameKeys& candidates,
                                        const AcceptsPrefix& acceptsPrefix) {
    // An empty key would begin every candidate in the last pass, so such a name matches nothing.
    const QString key = alphanumericKey(name);
    if (key.isEmpty())
        return std::nullopt;
    const QString nameStrippedKey = keyWithoutParentheses(name, key);
    const QStringList& keys = candidates.keys;
    // Each pass walks all candidates before the next begins, so a strict match late in the list
    // beats a loose one early: "Distortion" among "Distortion II" and "Distortion" gives index 1.
    for (qsizetype index = 0; index < keys.size(); ++index) {
        if (!keys[index].isEmpty() && keys[index] == key)
            return index;
    }
    for (qsizetype index = 0; index < candidates.strippedKeys.size(); ++index) {
        const QString& stripped = candidates.strippedKeys[index];
        if (!stripped.isEmpty() && (stripped == key || stripped == nameStrippedKey))
            return index;
    }
    // One key begins the other: the shorter equals the longer's head.
    const QStringView wanted(key);
    // The prefix test works both ways: wanted "compressor" accepts the candidate "comp", and
    // wanted "comp" accepts "compressor". The index serves both key lists, which must therefore
    // run parallel.
    for (qsizetype index = 0; index < keys.size(); ++index) {
        const QStringView candidate(keys[index]);
        if (!candidate.isEmpty() &&
            (candidate.size() < wanted.size() ? wanted.left(candidate.size()) == candidate
                                              : candidate.left(wanted.size()) == wanted) &&
            acceptsPrefix(keys[index], candidates.strippedKeys[index]))
            return index;
    }
    return std::nullopt;
}

} // namespace

std::optional<qsizetype> bestNameMatchIndex(const QString& name, const NameKeys& candidates) {
    return nameMatchIndex(name, candidates, [](const QString&, const QString&) { return true; });
}

// The refusal touches the prefix pass alone; a built-in plug-in asked for by its own name is still
// found by the first two passes.
std::optional<qsizetype> bestPluginNameMatchIndex(const QString& name, const NameKeys& candidates) {
    return nameMatchIndex(name, candidates, [](const QString& key, const QString& strippedKey) {
        return !isExactNativePluginKey(key, strippedKey);
    });
}

std::optional<qsizetype> bestWordMatchIndex(const QString& name, const QStringList& candidates) {
    return bestWordMatchIndex(name, candidates, NameKeys(candidates));
}

// The keys must come from these same candidates in the same order, since both are read with one
// index.
std::optional<qsizetype> bestWordMatchIndex(const QString& name, const QStringList& candidates, const NameKeys& keys) {
    return bestWordMatchIndexOfWords(nameWords(name), candidates, keys);
}

std::optional<qsizetype> bestWordMatchIndexOfWords(const QStringList& words, const QStringList& candidates,
                                                   const NameKeys& keys) {
    if (words.isEmpty())
        return std::nullopt;
    // Made once a candidate shares a word: most candidates share none.
    QSet<QString> nameSet;
    QSet<QString> significant;
    const auto makeSets = [&] {
        // An empty nameSet means not made yet, which is sound because the words are known not to
        // be empty here.
        if (!nameSet.isEmpty())
            return;
        nameSet = QSet<QString>(words.cbegin(), words.cend());
        for (const QString& word : words) {
            // Single letters say too little to identify a name, but a single digit does tell
            // versions apart, so "2" counts and "a" does not.
            if (word.size() > 1 || word.front().isDigit())
                significant.insert(word);
        }
    };
    // Keys and words are short: a plain search beats setting up QString's.
    const auto holds = [](const QString& key, const QString& word) {
        const std::u16string_view text(reinterpret_cast<const char16_t*>(key.constData()), key.size());
        return text.find(std::u16string_view(reinterpret_cast<const char16_t*>(word.constData()), word.size())) !=
               std::u16string_view::npos;
    };
    // Every test accepts only a candidate sharing a word with the name, and each of its words
    // lies in its key or in its key without parentheses.
    const auto sharesAWord = [&](qsizetype index) {
        const QString& key = keys.keys[index];
        const QString& stripped = keys.strippedKeys[index];
        // A title without parentheses has one key, shared by both lists.
        const bool twoKeys = !stripped.isSharedWith(key);
        for (const QString& word : words) {
            if (holds(key, word) || (twoKeys && holds(stripped, word)))
                return true;
        }
        return false;
    };
    std::optional<qsizetype> best;
    qsizetype bestScore = 0;
    qsizetype bestLength = 0;
    for (qsizetype index = 0; index < candidates.size(); ++index) {
        const QString& candidate = candidates[index];
        // A cheap filter on substrings that may let too much through: "eq" lies within
        // "sequencer". The whole-word tests below then decide.
        if (!sharesAWord(index))
            continue;
        makeSets();
        // Two lists: the full one keeps the words in parentheses, the stripped one leaves them
        // out. Without parentheses they are the same, and the second is not computed.
        const QStringList fullList = nameWords(candidate, true);
        const QStringList stripped = hasParenthesis(candidate) ? nameWords(candidate) : fullList;
        if (stripped.isEmpty())
            continue;
        const QSet<QString> full(fullList.cbegin(), fullList.cend());
        bool head = false;
        // With three words or more, the first two must open the candidate exactly and each further
        // one must contain, or lie within, some candidate word of at least two characters. So
        // "channel strip comp" accepts "Channel Strip Compressor".
        if (words.size() >= 3) {
            head = beginsWith(stripped, words.mid(0, 2));
            for (qsizetype word = 2; head && word < words.size(); ++word) {
                bool related = false;
                for (const QString& fullWord : full)
                    related = related || (fullWord.size() >= 2 &&
                                          (fullWord.contains(words[word]) || words[word].contains(fullWord)));
                head = related;
            }
        } else if (words.size() == 2) {
            head = beginsWith(stripped, words);
        }
        // The order is free here: all the significant words of the name, at least two, must occur
        // in the candidate, parentheses included.
        const bool set = significant.size() >= 2 && full.contains(significant);
        // The converse: the candidate's words outside parentheses all occur in the name, as "Space
        // Designer" does for "Space Designer Reverb". Requiring two words keeps a lone general
        // word such as "Reverb" from being accepted.
        bool subset = stripped.size() >= 2;
        for (const QString& word : stripped)
            subset = subset && nameSet.contains(word);
        if (!head && !set && !subset)
            continue;
        // Counts distinct shared words, single letters and words in parentheses included.
        qsizetype score = 0;
        for (const QString& word : full)
            score += nameSet.contains(word) ? 1 : 0;
        const qsizetype length = candidate.size();
        // For "Space Designer", both "Space Designer" and "Space Designer (Stereo)" score 2, and
        // the length of 14 beats 23. The strict comparisons leave a full tie with the earlier
        // candidate.
        if (!best || score > bestScore || (score == bestScore && length < bestLength)) {
            best = index;
            bestScore = score;
            bestLength = length;
        }
    }
    return best;
}

// The two locals take the arguments in order, not by size, so the caller decides which name is
// taken as the abbreviation.
bool namesLooselyMatch(const QString& first, const QString& second) {
    const QString shorter = alphanumericKey(first);
    const QString longer = alphanumericKey(second);
    if (shorter.size() < 2 || longer.isEmpty())
        return false;
    if (shorter.contains(longer) || longer.contains(shorter))
        return true;
    // Two characters in order occur in too many names, so a key that short counts only by
    // containment.
    if (shorter.size() == 2 || shorter.front() != longer.front())
        return false;
    // Takes each letter at its first place after the previous one: "cmprs" is found in
    // "compressor" at 0, 2, 3, 4 and 6. The other way round fails, as "cmprs" has no "o".
    qsizetype position = 0;
    for (const QChar c : shorter) {
        position = longer.indexOf(c, position);
        if (position < 0)
            return false;
        ++position;
    }
    return true;
}

// Compares exact texts, without folding, so a change of capitals alone makes a name count as
// added.
QStringList addedNames(const QStringList& first, const QStringList& second) {
    const QSet<QString> present(second.cbegin(), second.cend());
    QStringList added;
    for (const QString& text : first) {
        if (!present.contains(text))
            added << text;
    }
    return added;
}

bool isStereoUtilityName(const QString& name) {
    const QString key = alphanumericKey(name);
    if (key.isEmpty())
        return false;
    if (key == QLatin1String("gain"))
        return true;
    for (const QString& external : LogicLabel(LogicLabel::externalInstrument).matchKeys()) {
        // A shortened name needs at least four characters to count as the beginning of a longer
        // one.
        if (key.startsWith(external) || (key.size() >= 4 && external.startsWith(key)))
            return true;
    }
    // Catches abbreviations that are no plain beginning, such as "Ext. Inst.", whose key is
    // "extinst".
    return key.startsWith(QLatin1String("ext")) && key.contains(QLatin1String("inst"));
}

bool isSurroundChannelConfig(const QString& text) {
    QList<qint64> integers;
    for (const QString& piece : text.split(QStringLiteral("->"), Qt::SkipEmptyParts)) {
        // Pieces that are not pure integers are skipped, and spaces count as such: "5 -> 6" yields
        // no integer and so false.
        if (const auto integer = decimalInteger(piece))
            integers << *integer;
    }
    // "5->6" passes by its first number and "1->3" by its second, while "1->2" and "2->2" pass by
    // neither.
    return integers.size() == 2 && (integers[0] >= 3 || integers[1] > 2);
}

bool hasKey(QStringView text, QStringView key) {
    for (const QChar c : text) {
        // Folding beyond ASCII is left to alphanumericKey. The key passed in must already be
        // folded, because the loop below lower-cases only the text.
        if (c.unicode() >= 0x80)
            return alphanumericKey(text) == key;
    }
    // ASCII: its key is its letters lower-cased and its digits.
    qsizetype matched = 0;
    for (const QChar c : text) {
        char16_t unit = c.unicode();
        if (unit >= u'A' && unit <= u'Z')
            unit = unit - u'A' + u'a';
        else if (!((unit >= u'a' && unit <= u'z') || (unit >= u'0' && unit <= u'9')))
            continue;
        // The length is tested first so that the key is not read past its end when the text has
        // more letters.
        if (matched == key.size() || key[matched] != QChar(unit))
            return false;
        ++matched;
    }
    // A text that ends early is no match: "Gai" reaches 3 of the 4 characters of "gain".
    return matched == key.size();
}

// "Strum. 03" splits into "Strum." and "03", the word becomes "inst" and the number 3, giving
// "inst#3" just as "Inst 3" does. "Piano 3" has no default word and stays as it is.
QString defaultTrackNameKey(const QString& trackName) {
    static const QRegularExpression numbered(QStringLiteral("^(.+?)\\s+(\\d+)$"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    const QString trimmed = trimmedSpacesAndTabs(trackName);
    const QRegularExpressionMatch match = numbered.match(trimmed);
    if (!match.hasMatch())
        return trimmed;
    const auto canonical = defaultTrackWords().constFind(match.captured(1).toLower());
    if (canonical == defaultTrackWords().cend())
        return trimmed;
    const QString digits = match.captured(2);
    // With Unicode properties on, \d also matches digits of other scripts. Those, and numbers
    // beyond 64 bits, get -1, which a run of ASCII digits cannot produce, so they stay apart from
    // readable numbers.
    bool ascii = true;
    for (const QChar c : digits)
        ascii = ascii && c >= u'0' && c <= u'9';
    bool fits = false;
    const qint64 number = ascii ? digits.toLongLong(&fits) : 0;
    return *canonical + u'#' + QString::number(fits ? number : -1);
}

bool sameTrackName(const QString& first, const QString& second) {
    // Apart from default names, capitals matter: "Piano" and "piano" are two tracks, while outer
    // spaces and tabs are ignored.
    return first == second || defaultTrackNameKey(first) == defaultTrackNameKey(second);
}

qsizetype trackNamesCount(const QStringList& names, const QString& name) {
    // An entry equal to the name counts too, so when the name comes from this list a result of 1
    // means it is unambiguous.
    return std::count_if(names.cbegin(), names.cend(), [&](const QString& each) { return sameTrackName(each, name); });
}

const QStringList& auSubmenuTitleKeys() {
    static const QStringList keys = [] {
        QStringList made;
        for (const LogicLabel label : {LogicLabel::audioUnits, LogicLabel::auInstruments, LogicLabel::auGenerators,
                                       LogicLabel::auMIDIControlledEffects})
            made << LogicLabel(label).matchKeys();
        return made;
    }();
    return keys;
}

// One entry can contribute several names, so an index into this list is not an index into the
// catalogue's entries.
const QStringList& nativePluginNamesWithAliases() {
    static const QStringList names = [] {
        QStringList made;
        for (const LogicPluginTables::Entry& entry : LogicPluginTables::entries())
            made << LogicPluginTables::displayNames(entry.name);
        return made;
    }();
    return names;
}

QStringList nativeMenuNames(const QString& name) {
    QStringList names = LogicPluginTables::displayNames(name);
    if (name == QLatin1String("External Instrument")) {
        for (const QString& text : LogicLabel(LogicLabel::externalInstrument).row().allTexts()) {
            // The catalogue's names stay in front, and a translation already among them is not
            // added again.
            if (!names.contains(text))
                names << text;
        }
    }
    return names;
}

bool isNativePluginName(const QString& title) {
    return isNativePluginName(title, alphanumericKey(title));
}

// Answers without walking the whole list: set lookups for the equal keys, then binary searches for
// the prefix pass in both directions. The key must be alphanumericKey(title).
bool isNativePluginName(const QString& title, const QString& key) {
    const NativeKeys& native = nativeKeys();
    if (key.isEmpty())
        return false;
    if (native.strippedKeys.contains(key))
        return true;
    // A key still sharing its data with the original was not changed by stripping and has just
    // been looked up.
    if (const QString stripped = keyWithoutParentheses(title, key);
        !stripped.isSharedWith(key) && native.strippedKeys.contains(stripped))
        return true;
    // A native key beginning with this one sorts first among those not below it.
    const auto above = std::lower_bound(native.sorted.cbegin(), native.sorted.cend(), key);
    if (above != native.sorted.cend() && above->startsWith(key))
        return true;
    // A native key that begins this one sorts at or below it; the last key not above a beginning
    // either is that beginning or shares with it a head beyond which no native key begins it.
    const auto sortsBefore = [](QStringView head, const QString& native) { return head < QStringView(native); };
    // With "bass" and "bassamp" as native keys, "basspedal" first meets "bassamp" and shares
    // "bass" with it; the shortened head then finds "bass" itself. The head shrinks at each turn,
    // because a key not above it that contains it whole is equal to it, so the loop ends.
    QStringView head = key;
    while (!head.isEmpty()) {
        const auto after = std::upper_bound(native.sorted.cbegin(), native.sorted.cend(), head, sortsBefore);
        // A beginning sorts at or below the text it begins, so with no key there none can match.
        if (after == native.sorted.cbegin())
            return false;
        const QStringView last = *std::prev(after);
        qsizetype common = 0;
        while (common < last.size() && common < head.size() && last[common] == head[common])
            ++common;
        if (common == last.size())
            return true;
        head = head.left(common);
    }
    return false;
}

const QSet<QString>& categoryTitleKeys() {
    static const QSet<QString> keys = [] {
        QSet<QString> made;
        for (const QString& category : LogicPluginTables::categories()) {
            for (const QString& name : LogicPluginTables::categoryNames(category))
                made.insert(alphanumericKey(name));
        }
        // Removed so that a title with an empty key is not taken for a category.
        made.remove(QString());
        return made;
    }();
    return keys;
}

} // namespace orvane::logic
