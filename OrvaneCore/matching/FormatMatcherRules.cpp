/*
 * Finds Audio Units for an external plug-in by rules that go beyond equal names. Each Audio Unit
 * first becomes a candidate carrying its keys and its position in the list; the candidates are
 * then filed under their maker's key, with aliases resolved. automaticMatch looks only at the
 * candidates of the external's maker and tries the rules in a fixed order: bundle name, Audio Unit
 * file name, range prefix, end of the name. The first rule with a hit decides and supplies the
 * French reason shown with the match. A separate lookup pairs a lone stereo variant with Audio
 * Units that have no variant code.
 */
#include "OrvaneCore/matching/FormatMatcher.h"

#include "family/French.h"
#include "platform/text/StandardStringOrder.h"
#include "platform/text/UnicodeScalars.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace orvane {

namespace {

using Candidate = FormatMatcher::RuleIndexes::Candidate;

// User-perceived characters.
QList<QStringView> graphemes(QStringView text) {
    // The clusters are views into text, so they are valid only as long as the caller's string.
    QList<QStringView> clusters;
    // Printable ASCII: one character per unit ("\r\n" is one character).
    if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0x20 && c.unicode() < 0x7F; })) {
        for (qsizetype i = 0; i < text.size(); ++i)
            clusters << text.mid(i, 1);
        return clusters;
    }
    // The finder starts at position 0, so the first call to toNextBoundary gives the end of the
    // first cluster. It returns -1 once the end has been passed.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype start = 0;
    while (finder.toNextBoundary() != -1) {
        clusters << text.mid(start, finder.position() - start);
        start = finder.position();
    }
    return clusters;
}

// "XQ Pultone EQ" gives "XQ" and "Pultone EQ": the text before the first space and the rest,
// only when neither is empty.
std::optional<std::pair<QStringView, QStringView>> twoParts(QStringView name) {
    // Both a missing space (-1) and a leading one (0) are caught by the first test.
    const qsizetype space = name.indexOf(u' ');
    if (space <= 0 || space == name.size() - 1)
        return std::nullopt;
    return std::pair{name.left(space), name.mid(space + 1)};
}

// 2 to 5 characters, one after the first upper-case or numeric: "XQ", "KB2", "Ab1".
bool isRangeWord(QStringView word) {
    const QList<QStringView> characters = graphemes(word);
    if (characters.size() < 2 || characters.size() > 5)
        return false;
    // The first character is skipped because an ordinary word may start with a capital: "Pro" is
    // refused, "XQ" accepted. The size test above guarantees that begin() + 1 exists.
    return std::any_of(characters.cbegin() + 1, characters.cend(), [](QStringView character) {
        const platform::UnicodeScalars scalars(character);
        return std::any_of(scalars.begin(), scalars.end(),
                           [](char32_t scalar) { return QChar::isUpper(scalar) || QChar::isNumber(scalar); });
    });
}

// The candidates' positions index this very list, so it must be the one they were built from.
QList<AudioPlugin> pluginsOf(const QList<AudioPlugin>& audioUnits, const QList<const Candidate*>& candidates) {
    QList<AudioPlugin> plugins;
    plugins.reserve(candidates.size());
    for (const Candidate* candidate : candidates)
        plugins << audioUnits[candidate->position];
    return plugins;
}

// The hits point into candidates, which must outlive them and stay unchanged while they are in
// use.
template <typename Predicate>
QList<const Candidate*> hitsAmong(const QList<Candidate>& candidates, Predicate predicate) {
    QList<const Candidate*> hits;
    for (const Candidate& candidate : candidates) {
        if (predicate(candidate))
            hits << &candidate;
    }
    return hits;
}

} // namespace

FormatMatcher::RuleIndexes FormatMatcher::ruleIndexes(const QList<AudioPlugin>& audioUnits,
                                                      const QList<AudioUnitKeys>& keys, const AliasMap& aliases) {
    RuleIndexes indexes = ruleIndexes(audioUnits, keys);
    fileByMaker(indexes, aliases);
    return indexes;
}

// Leaves the candidates unfiled, because the aliases are not needed yet. automaticMatch finds
// nothing until fileByMaker has run on the result.
FormatMatcher::RuleIndexes FormatMatcher::ruleIndexes(const QList<AudioPlugin>& audioUnits,
                                                      const QList<AudioUnitKeys>& keys) {
    return ruleIndexes(audioUnits, ruleCandidates(audioUnits, keys, 0), rangePrefixes(audioUnits, keys));
}

FormatMatcher::RuleIndexes FormatMatcher::ruleIndexes(const QList<AudioPlugin>& audioUnits,
                                                      QList<RuleIndexes::Candidate> candidates,
                                                      RangePrefixes prefixes) {
    RuleIndexes indexes{.audioUnits = audioUnits, .rangePrefixes = std::move(prefixes)};
    // byBundle stores positions rather than candidates, so it remains valid when the candidates
    // are moved, here and in fileByMaker. It has to be filled before the move below.
    for (const Candidate& candidate : candidates)
        indexes.byBundle[candidate.bundlePath] << candidate.position;
    indexes.candidates = std::move(candidates);
    return indexes;
}

QList<FormatMatcher::RuleIndexes::Candidate> FormatMatcher::ruleCandidates(std::span<const AudioPlugin> audioUnits,
                                                                           std::span<const AudioUnitKeys> keys,
                                                                           qsizetype first) {
    QList<Candidate> candidates;
    candidates.reserve(qsizetype(audioUnits.size()));
    for (std::size_t i = 0; i < audioUnits.size(); ++i) {
        const AudioPlugin& audioUnit = audioUnits[i];
        const AudioUnitKeys& own = keys[i];
        // first is where the slice starts in the whole list: with first = 200, the slice's entry 3
        // gets position 203. Candidates of several slices can therefore be joined without
        // renumbering.
        Candidate candidate{.position = first + qsizetype(i),
                            .nameKey = own.nameKey,
                            .makerKey = own.makerKey,
                            .comparisonKey = own.comparisonKey,
                            .hasVariantCode = own.hasVariantCode};
        candidate.bundlePath = audioUnit.bundleURL.path();
        const BundleFile file = bundleFile(candidate.bundlePath);
        // Only a .component bundle with a non-empty stem gets a file key; otherwise the field
        // keeps its default.
        if (file.extension.compare(QStringLiteral("component"), Qt::CaseInsensitive) == 0 && !file.stem.isEmpty())
            candidate.componentFileKey = nameKey(file.stem);
        // The first word is stored as written, because it is compared with the words in
        // rangePrefixes and quoted in the reason. The rest is stored as a key, to be compared with
        // an external's name key.
        if (const auto parts = twoParts(audioUnit.name))
            candidate.rangeWordAndRest = std::pair{parts->first.toString(), nameKey(parts->second)};
        candidates << std::move(candidate);
    }
    return candidates;
}

// Empties indexes.candidates into byMakerKey, so it is meant to run once per set of indexes.
// Spellings joined by an alias end up in one list, but each candidate keeps its own unresolved
// makerKey, which the prefix rule in automaticMatch reads.
void FormatMatcher::fileByMaker(RuleIndexes& indexes, const AliasMap& aliases) {
    indexes.aliases = aliases;
    QHash<QString, QString> resolvedKeys;
    for (Candidate& candidate : indexes.candidates) {
        auto makerKey = resolvedKeys.constFind(candidate.makerKey);
        if (makerKey == resolvedKeys.cend()) {
            // The same single-step resolution as resolvedManufacturerKey, starting from a key
            // already computed. The two have to agree, or externals would look under a key where
            // nothing is filed.
            const auto alias = aliases.constFind(candidate.makerKey);
            makerKey = resolvedKeys.insert(candidate.makerKey,
                                           alias == aliases.cend() ? candidate.makerKey : manufacturerKey(*alias));
        }
        indexes.byMakerKey[*makerKey] << std::move(candidate);
    }
    indexes.candidates.clear();
}

std::optional<RuleMatch> FormatMatcher::automaticMatch(const AudioPlugin& external, const RuleIndexes& indexes) {
    return automaticMatch(external, externalKeys({&external, 1}).first(),
                          resolvedManufacturerKey(external.manufacturer, indexes.aliases), indexes);
}

// makerKey is the resolved key, not keys.rawMakerKey; keys must come from this same external.
std::optional<RuleMatch> FormatMatcher::automaticMatch(const AudioPlugin& external, const ExternalKeys& keys,
                                                       const QString& makerKey, const RuleIndexes& indexes) {
    // Plug-ins of an unknown maker would share a key without having anything else in common, so no
    // rule is tried.
    if (external.manufacturer == unknownVST2Manufacturer)
        return std::nullopt;
    const auto found = indexes.byMakerKey.constFind(makerKey);
    if (found == indexes.byMakerKey.cend() || found->isEmpty())
        return std::nullopt;
    const QList<Candidate>& candidates = *found;
    const QList<AudioPlugin>& audioUnits = indexes.audioUnits;
    const QString& key = keys.nameKeys.first();

    if (const std::optional<QString>& hint = keys.bundleNameHint) {
        const QString hintKey = nameKey(*hint);
        // Compares with the comparison key, so a candidate whose variant code gave no such key
        // cannot match here.
        const auto hits = hitsAmong(candidates, [&](const Candidate& c) { return c.comparisonKey == hintKey; });
        if (!hits.isEmpty())
            return RuleMatch{pluginsOf(audioUnits, hits), QStringLiteral("nom du bundle ") + French::quoted(*hint)};
    }

    // A candidate whose own name has the same key is excluded: there the name already agrees and
    // the file name adds nothing.
    const auto fileHits =
        hitsAmong(candidates, [&](const Candidate& c) { return c.componentFileKey == key && c.nameKey != key; });
    if (!fileHits.isEmpty()) {
        QList<qsizetype> positions;
        QSet<QString> bundles;
        // The match covers every Audio Unit of each bundle hit, not just the hits. If the hits are
        // 4 and 9 and their bundle holds 3, 4 and 9, the result is 3, 4, 9; the set keeps the
        // second hit from adding them again.
        for (const Candidate* hit : fileHits) {
            if (!bundles.contains(hit->bundlePath)) {
                bundles.insert(hit->bundlePath);
                positions += indexes.byBundle.value(hit->bundlePath);
            }
        }
        // Brings the positions of several bundles back into list order.
        std::sort(positions.begin(), positions.end());
        QList<AudioPlugin> sameFile;
        for (const qsizetype position : positions)
            sameFile << audioUnits[position];
        // The reason names the first bundle only, even when several were hit.
        const QString file = bundleFile(fileHits.first()->bundlePath).name;
        return RuleMatch{sameFile, QStringLiteral("nom du fichier AU ") + French::quoted(file), true};
    }

    const auto isPlain = [](const Candidate& c) { return !c.hasVariantCode; };
    // Prefixes are counted per unresolved maker key, while the candidates are filed under the
    // resolved one. The first candidate's own key is therefore tried first, then the resolved key.
    // first() is valid because an empty list was turned away above.
    const auto ownPrefixes = indexes.rangePrefixes.constFind(candidates.first().makerKey);
    const auto prefixes =
        ownPrefixes != indexes.rangePrefixes.cend() ? ownPrefixes : indexes.rangePrefixes.constFind(makerKey);
    if (prefixes != indexes.rangePrefixes.cend()) {
        // With "XQ" a known prefix, the Audio Unit "XQ Pultone EQ" matches an external called
        // "Pultone EQ".
        const auto hits = hitsAmong(candidates, [&](const Candidate& c) {
            return isPlain(c) && c.rangeWordAndRest && prefixes->contains(c.rangeWordAndRest->first) &&
                   c.rangeWordAndRest->second == key;
        });
        if (!hits.isEmpty()) {
            QStringList words;
            // Several hits may share a prefix, which is quoted once; sorting makes the reason
            // independent of the order of the hits.
            for (const Candidate* hit : hits) {
                if (!words.contains(hit->rangeWordAndRest->first))
                    words << hit->rangeWordAndRest->first;
            }
            QStringList quoted;
            for (const QString& word : platform::StandardStringOrder::sorted(words))
                quoted << French::quoted(word);
            return RuleMatch{pluginsOf(audioUnits, hits), QStringLiteral("préfixe de gamme ") +
                                                              quoted.join(QStringLiteral(", ")) +
                                                              QStringLiteral(" ignoré")};
        }
    }

    // A short key would be the end of too many unrelated names: "comp" has 4 characters and stops
    // here, "pultone" has 7 and goes on.
    if (graphemes(key).size() < 6)
        return std::nullopt;
    // Keys are compared without regard to where words begin, so "acmepultone" matches "pultone".
    // Equal keys are left out, as nothing would be glued on.
    const auto glued = hitsAmong(
        candidates, [&](const Candidate& c) { return isPlain(c) && c.nameKey != key && c.nameKey.endsWith(key); });
    if (!glued.isEmpty())
        return RuleMatch{pluginsOf(audioUnits, glued), QStringLiteral("nom collé = fin du nom de l'Audio Unit")};
    return std::nullopt;
}

FormatMatcher::RangePrefixes FormatMatcher::rangePrefixes(const QList<AudioPlugin>& audioUnits,
                                                          const QList<AudioUnitKeys>& keys) {
    // Counts, for each maker, the Audio Units that start with a given range word. Those with a
    // variant code are skipped, so the variants of a single plug-in cannot turn its first word
    // into a prefix.
    QHash<QString, QHash<QString, int>> counts;
    for (qsizetype i = 0; i < audioUnits.size(); ++i) {
        if (keys[i].hasVariantCode)
            continue;
        const auto parts = twoParts(audioUnits[i].name);
        if (!parts || !isRangeWord(parts->first))
            continue;
        ++counts[keys[i].makerKey][parts->first.toString()];
    }
    RangePrefixes prefixes;
    for (auto maker = counts.cbegin(); maker != counts.cend(); ++maker) {
        QSet<QString> words;
        for (auto word = maker->cbegin(); word != maker->cend(); ++word) {
            // A word needs at least three Audio Units of the maker: "XQ" seen twice is taken as
            // part of the names, seen three times as a range.
            if (word.value() > 2)
                words.insert(word.key());
        }
        // A maker without prefixes gets no entry at all, which is what lets automaticMatch fall
        // back to the resolved key.
        if (!words.isEmpty())
            prefixes.insert(maker.key(), words);
    }
    return prefixes;
}

QList<AudioPlugin> FormatMatcher::stereoCandidates(const AudioPlugin& external, const VariantCounts& variantCounts,
                                                   const PluginsByKey& auByComparisonKey) {
    return stereoCandidates(external, externalKeys({&external, 1}).first(), variantCounts, auByComparisonKey);
}

QList<AudioPlugin> FormatMatcher::stereoCandidates(const AudioPlugin& external, const ExternalKeys& keys,
                                                   const VariantCounts& variantCounts,
                                                   const PluginsByKey& auByComparisonKey) {
    if (!keys.variant || keys.variant->code != QStringLiteral("s"))
        return {};
    // The base name must have exactly one counted variant in this format; with two, or with no
    // entry, nothing is proposed. Whoever fills variantCounts must build the key the same way: raw
    // format value, "|", base key.
    if (variantCounts.value(external.format.rawValue() + u'|' + keys.variantBaseKey) != 1)
        return {};
    // A group may also hold Audio Units whose key was formed from a base name and a variant word;
    // those are dropped.
    return withoutVariantCode(auByComparisonKey.value(keys.variantBaseKey));
}

} // namespace orvane
