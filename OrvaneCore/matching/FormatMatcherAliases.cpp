/*
 * Works out which maker names used by external plug-ins stand for an Audio Unit maker, and words
 * the report lines of merges that need explaining. Externals are first indexed by name, then vote
 * for the makers of the Audio Units whose names they meet; enough votes make an alias, which the
 * user's own choices override before chains are followed. Indexing and voting accept slices, whose
 * votes can be added up, but voting needs the name indexes of all the slices. Doubtful lines are
 * appended to the report, while its alias lists are replaced.
 */
#include "OrvaneCore/matching/FormatMatcher.h"

#include "family/French.h"
#include "platform/text/LocalizedCollator.h"
#include "platform/text/StandardStringOrder.h"

#include <QStringBuilder>

#include <algorithm>
#include <numeric>

namespace orvane {

namespace {

// Few makers, many plug-ins: each maker text is folded once per call.
class MakerKeys {
public:
    // The reference points into the hash, and a later call may insert and move the entries.
    // Compare or copy the result before asking for another key.
    const QString& operator()(const QString& manufacturer) {
        auto found = keys_.constFind(manufacturer);
        if (found == keys_.cend())
            found = keys_.insert(manufacturer, FormatMatcher::manufacturerKey(manufacturer));
        return *found;
    }

private:
    QHash<QString, QString> keys_;
};

// QHash iteration order is arbitrary and can change from one run to the next; sorting the keys
// keeps the outcome and the report lines repeatable.
QStringList plainOrderedKeys(const QList<QString>& keys) {
    return platform::StandardStringOrder::sorted(QStringList(keys));
}

} // namespace

FormatMatcher::AliasMap
FormatMatcher::automaticManufacturerAliases(const QList<AudioPlugin>& audioUnits, const QList<AudioUnitKeys>& auKeys,
                                            const PluginsByKey& auByComparisonKey, const QList<AudioPlugin>& externals,
                                            const QList<ExternalKeys>& externalKeys, const QSet<QString>& splits,
                                            const QHash<QString, QString>& manualAliases, FormatMatchReport& report) {
    const ExternalNames names = externalNames(externals, externalKeys);
    const AliasVotes votes = aliasVotes(auByComparisonKey, externals, externalKeys, splits, {&names, 1});
    // The externals are already in processing order here, so their positions are simply 0, 1, 2
    // and so on.
    QList<qsizetype> order(externals.size());
    std::iota(order.begin(), order.end(), 0);
    return aliasesFromVotes(votes, makerNames(audioUnits, auKeys, externals, externalKeys, order), manualAliases,
                            report);
}

FormatMatcher::ExternalNames FormatMatcher::externalNames(std::span<const AudioPlugin> externals,
                                                          std::span<const ExternalKeys> keys) {
    ExternalNames names;
    // Externals and keys are parallel: entry i of one describes entry i of the other. An external
    // with two name keys is filed under both, so a lookup by either finds it.
    for (std::size_t i = 0; i < externals.size(); ++i) {
        for (const QString& key : keys[i].nameKeys)
            names[key].emplaceBack(externals[i].format, keys[i].rawMakerKey);
    }
    return names;
}

// An external votes when an Audio Unit has its name but a different maker. If "Acme Audio" lists a
// VST3 "Echo" and the only Audio Unit "Echo" is by "Acme Labs", then "acmeaudio" gets one vote for
// "Acme Labs".
FormatMatcher::AliasVotes FormatMatcher::aliasVotes(const PluginsByKey& auByComparisonKey,
                                                    std::span<const AudioPlugin> externals,
                                                    std::span<const ExternalKeys> keys, const QSet<QString>& splits,
                                                    std::span<const ExternalNames> names) {
    MakerKeys makerKey;
    // Whether an external of this format, maker and name is listed.
    const auto listed = [&](PluginFormat format, const QString& maker, const QString& name) {
        return std::any_of(names.begin(), names.end(), [&](const ExternalNames& slice) {
            const auto found = slice.constFind(name);
            return found != slice.cend() && found->contains(std::pair{format, maker});
        });
    };
    AliasVotes votes;
    for (std::size_t i = 0; i < externals.size(); ++i) {
        const AudioPlugin& external = externals[i];
        const QString& key = keys[i].rawMakerKey;
        // No vote from an external without a usable maker, since an alias for it would gather
        // unrelated plug-ins, nor from one the user has split off.
        if (external.format == PluginFormat::au || key.isEmpty() || external.manufacturer == unknownVST2Manufacturer ||
            splits.contains(keys[i].componentKey))
            continue;
        for (const QString& name : keys[i].nameKeys) {
            const auto found = auByComparisonKey.constFind(name);
            // When one of the Audio Units of that name already has the external's maker, the name
            // is explained without an alias and proves nothing about the others.
            if (found == auByComparisonKey.cend() ||
                std::any_of(found->cbegin(), found->cend(),
                            [&](const AudioPlugin& audioUnit) { return makerKey(audioUnit.manufacturer) == key; }))
                continue;
            for (const AudioPlugin& audioUnit : *found) {
                // If the Audio Unit's maker has its own external of the same format and name, the
                // two makers merely share a product name, so this is no evidence. Votes are sets
                // of Audio Unit names: meeting "Echo" as both VST3 and VST2 counts once.
                if (!listed(external.format, makerKey(audioUnit.manufacturer), name))
                    votes[key][audioUnit.manufacturer].insert(audioUnit.name);
            }
        }
    }
    return votes;
}

void FormatMatcher::addVotes(AliasVotes& votes, const AliasVotes& more) {
    for (auto maker = more.cbegin(); maker != more.cend(); ++maker) {
        QHash<QString, QSet<QString>>& byMaker = votes[maker.key()];
        // A union rather than a sum, so a name found in two slices still counts once towards the
        // threshold.
        for (auto target = maker->cbegin(); target != maker->cend(); ++target)
            byMaker[target.key()].unite(*target);
    }
}

QHash<QString, QString> FormatMatcher::makerNames(const QList<AudioPlugin>& audioUnits,
                                                  const QList<AudioUnitKeys>& auKeys,
                                                  const QList<AudioPlugin>& externals,
                                                  const QList<ExternalKeys>& externalKeys,
                                                  const QList<qsizetype>& order) {
    QHash<QString, QString> names;
    // The first spelling met for a key is kept, and the externals go first, so the report shows a
    // maker as the external plug-ins write it where they do.
    for (const qsizetype i : order) {
        if (!names.contains(externalKeys[i].rawMakerKey))
            names.insert(externalKeys[i].rawMakerKey, externals[i].manufacturer);
    }
    for (qsizetype i = 0; i < audioUnits.size(); ++i) {
        if (!names.contains(auKeys[i].makerKey))
            names.insert(auKeys[i].makerKey, audioUnits[i].manufacturer);
    }
    return names;
}

FormatMatcher::AliasMap FormatMatcher::aliasesFromVotes(const AliasVotes& votes,
                                                        const QHash<QString, QString>& makerNames,
                                                        const QHash<QString, QString>& manualAliases,
                                                        FormatMatchReport& report) {
    MakerKeys makerKey;
    const auto nameOf = [&](const QString& key) { return makerNames.value(key, key); };

    AliasMap aliases;
    QList<ManufacturerAlias> records;
    const platform::LocalizedCollator& collator = platform::LocalizedCollator::current();
    for (const QString& key : plainOrderedKeys(votes.keys())) {
        const QHash<QString, QSet<QString>>& byMaker = *votes.constFind(key);
        QStringList targets;
        for (auto maker = byMaker.cbegin(); maker != byMaker.cend(); ++maker) {
            // At least three different names are required; one or two shared names may be
            // coincidence.
            if (maker->size() > 2)
                targets << maker.key();
        }
        if (targets.size() == 1) {
            // The user's entry decides for this maker, even an empty one, which refuses the alias.
            if (manualAliases.contains(key))
                continue;
            aliases.insert(key, targets.first());
            records << ManufacturerAlias{.from = nameOf(key),
                                         .fromKey = key,
                                         .to = targets.first(),
                                         .evidence = collator.sorted(QStringList(byMaker[targets.first()].values()))};
        } else if (targets.size() > 1) {
            // Several makers reach the threshold and nothing here can choose between them, so no
            // alias is made and the case is only reported.
            report.doubtful << QStringLiteral("Fabricant ") + French::quoted(nameOf(key)) +
                                   QStringLiteral(" : alias possible de plusieurs fabricants (") +
                                   platform::StandardStringOrder::sorted(targets).join(QStringLiteral(", ")) +
                                   QStringLiteral(") — non regroupé");
        }
    }

    QStringList refused;
    for (auto manual = manualAliases.cbegin(); manual != manualAliases.cend(); ++manual) {
        // An empty target is how a refusal is stored: it creates no alias and is only listed in
        // the report.
        if (manual->isEmpty()) {
            refused << nameOf(manual.key());
        } else if (!manual.key().isEmpty()) {
            // A key of no name would file every external without one under the target.
            aliases.insert(manual.key(), *manual);
            records << ManufacturerAlias{
                .from = nameOf(manual.key()), .fromKey = manual.key(), .to = *manual, .isManual = true};
        }
    }

    // Walked in plain order, so a cycle always loses the same alias.
    for (const QString& start : plainOrderedKeys(aliases.keys())) {
        // With a -> "B" and b -> "C", a starts at "B", whose key b is itself an alias, and ends at
        // "C". With a -> "B" and b -> "A", the walk from a returns to a, which is dropped; b then
        // keeps "A".
        const auto entry = aliases.constFind(start);
        if (entry == aliases.cend())
            continue;
        QString target = *entry;
        QSet<QString> visited{start};
        // The visited set ends the walk when it meets a loop, which would otherwise never finish.
        for (QString next = makerKey(target); aliases.contains(next) && !visited.contains(next);
             next = makerKey(target)) {
            visited.insert(next);
            target = aliases.value(next);
        }
        // Ending on its own key means the maker would be filed under itself, so the alias goes.
        // This also removes an alias whose target is just another spelling of the same maker.
        if (makerKey(target) == start)
            aliases.remove(start);
        else
            aliases.insert(start, target);
    }

    QList<ManufacturerAlias> kept;
    // The records were written before the chains were followed: those whose alias was dropped
    // disappear, and the rest take the final target, so the report agrees with the returned map.
    for (ManufacturerAlias& record : records) {
        const auto target = aliases.constFind(record.fromKey);
        if (target == aliases.cend())
            continue;
        record.to = *target;
        kept << std::move(record);
    }
    std::stable_sort(kept.begin(), kept.end(), [&](const ManufacturerAlias& a, const ManufacturerAlias& b) {
        return collator.lessThan(a.from, b.from);
    });
    report.aliases = kept;
    report.refusedAliases = platform::StandardStringOrder::sorted(refused);
    return aliases;
}

std::optional<QString> FormatMatcher::automaticMergeLine(qsizetype index, const AudioPlugin& audioUnit,
                                                         const QSet<QString>& linkedKeys,
                                                         const QList<AudioPlugin>& externals,
                                                         const QHash<qsizetype, QString>& formerManufacturers,
                                                         const QHash<qsizetype, QString>& ruleTexts) {
    const AudioPlugin& external = externals[index];
    const auto former = formerManufacturers.constFind(index);
    const auto rule = ruleTexts.constFind(index);
    // Most merges rest on neither: they are told apart before any key is computed.
    if (rule == ruleTexts.cend() && (former == formerManufacturers.cend() || external.format != PluginFormat::vst3))
        return std::nullopt;
    if (linkedKeys.contains(external.componentKey()))
        return std::nullopt;
    QStringList reasons;
    // The alias counts as a reason only if the two makers differ once reduced to keys. "Acme Ltd"
    // and "Acme" share the key "acme", so without a rule text no line is produced.
    if (former != formerManufacturers.cend() && manufacturerKey(*former) != manufacturerKey(audioUnit.manufacturer))
        reasons << QStringLiteral("alias de fabricant ") + French::quoted(*former) + QStringLiteral(" = ") +
                       French::quoted(audioUnit.manufacturer);
    if (rule != ruleTexts.cend())
        reasons << *rule;
    if (reasons.isEmpty())
        return std::nullopt;
    return pluginLabel(audioUnit) + QStringLiteral(" ⇄ ") + external.format.label() + u' ' +
           French::quoted(external.name) + QStringLiteral(" — ") + pathLabel(external) + QStringLiteral(" — ") +
           reasons.join(QStringLiteral(" ; "));
}

} // namespace orvane
