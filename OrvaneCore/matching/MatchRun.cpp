#include "OrvaneCore/matching/MatchRun.h"

#include "OrvaneCore/model/PluginVariant.h"
#include "family/French.h"
#include "platform/text/LocalizedCollator.h"

#include <QStringBuilder>

#include <algorithm>
#include <future>
#include <span>
#include <utility>

namespace orvane {

namespace {

using F = FormatMatcher;

QString labels(const QList<AudioPlugin>& plugins) {
    QStringList list;
    for (const AudioPlugin& plugin : plugins)
        list << F::pluginLabel(plugin);
    return list.join(QStringLiteral(", "));
}

// Instruments and generators; effects; MIDI processors; the rest.
int typeFamily(PluginType type) {
    switch (type) {
    case PluginType::instrument:
    case PluginType::generator:
        return 0;
    case PluginType::effect:
    case PluginType::musicEffect:
        return 1;
    case PluginType::midiProcessor:
        return 2;
    default:
        return 3;
    }
}

std::optional<QString> equivalenceCode(const QList<AudioPlugin>& candidates) {
    for (const AudioPlugin& candidate : candidates) {
        const std::optional<QString> code = candidate.variantCode();
        if (code && F::variantEquivalences().contains(*code))
            return code;
    }
    return std::nullopt;
}

QStringList sorted(const QStringList& lines) {
    return platform::LocalizedCollator::current().sorted(lines);
}

// Starts work(from, to) over [0, count) in `slices` slices, each on its own thread; the futures
// are in slice order.
template <typename Work> auto inSlices(qsizetype count, qsizetype slices, Work work) {
    std::vector<std::future<std::invoke_result_t<Work, qsizetype, qsizetype>>> futures;
    for (qsizetype slice = 0; slice < slices; ++slice)
        futures.push_back(std::async(std::launch::async, work, slice * count / slices, (slice + 1) * count / slices));
    return futures;
}

template <typename Work> auto inSlices(qsizetype count, Work work) {
    return inSlices(count, 4, std::move(work));
}

// The lines lines(from, to) over [0, count), made and collated in slices side by side, then
// merged: the order sorted() gives them.
template <typename Lines> QStringList collatedInSlices(qsizetype count, qsizetype slices, Lines lines) {
    auto parts = inSlices(count, slices, [&](qsizetype from, qsizetype to) { return sorted(lines(from, to)); });
    QStringList collated = parts.front().get();
    for (auto part = parts.begin() + 1; part != parts.end(); ++part) {
        const QStringList next = part->get();
        QStringList both;
        both.reserve(collated.size() + next.size());
        std::merge(collated.cbegin(), collated.cend(), next.cbegin(), next.cend(), std::back_inserter(both),
                   platform::LocalizedCollator::current());
        collated = std::move(both);
    }
    return collated;
}

} // namespace

MatchRun::MatchRun(const QList<AudioPlugin>& au, const QList<AudioPlugin>& externalList,
                   const QHash<QString, QString>& links, const QSet<QString>& splits,
                   const QHash<QString, QString>& manufacturerAliases, const QDateTime& date)
    : au_(au), links_(links), splits_(splits) {
    prepare(externalList, manufacturerAliases, date);
}

FormatMatcher::Output MatchRun::output() && {
    pairAutomatically();
    joinVST2ToVST3();
    giveMonoSecondChance();
    keyUnattached();
    refreshExternalCards();
    applyManualLinks();
    mergeIntoCards();
    markStereo();
    finishReport();
    return std::move(*this).result();
}

FormatMatcher::Output MatchRun::result() && {
    return {
        .plugins = std::move(externals_), .report = std::move(report_), .auVariantCodes = std::move(auVariantCodes_)};
}

void MatchRun::prepare(const QList<AudioPlugin>& externalList, const QHash<QString, QString>& manufacturerAliases,
                       const QDateTime& date) {
    // The externals' order and lookup keys never depend on the Audio Units: made beside them,
    // the keys of both lists in slices.
    auto order = std::async(std::launch::async, [&externalList] { return F::externalOrder(externalList); });
    auto externalSlices = inSlices(externalList.size(), [&externalList](qsizetype from, qsizetype to) {
        return F::externalKeys(std::span(externalList.constData() + from, std::size_t(to - from)));
    });
    auto auSlices = inSlices(au_.size(), [this](qsizetype from, qsizetype to) {
        return F::audioUnitKeys(std::span(au_.constData() + from, std::size_t(to - from)));
    });
    for (auto& slice : auSlices)
        auKeys_ += slice.get();
    // The rules need the aliases only to file the Audio Units by maker.
    auto rules = std::async(std::launch::async, [this] { return F::ruleIndexes(au_, auKeys_); });
    auByComparisonKey_ = F::groupByComparisonKey(au_, auKeys_);
    for (qsizetype i = 0; i < au_.size(); ++i) {
        if (!auByComponentKey_.contains(auKeys_[i].componentKey))
            auByComponentKey_.insert(auKeys_[i].componentKey, i);
    }
    QList<F::ExternalKeys> unordered;
    for (auto& slice : externalSlices)
        unordered += slice.get();
    QList<F::ExternalKeys> lookup;
    lookup.reserve(unordered.size());
    externals_.reserve(externalList.size());
    for (const qsizetype position : order.get()) {
        externals_ << externalList[position];
        lookup << std::move(unordered[position]);
    }

    report_.date = date;
    report_.auCount = int(au_.size());
    for (const AudioPlugin& external : externals_)
        ++report_.externalCounts[external.format];
    linkedKeys_ = QSet<QString>(links_.keyBegin(), links_.keyEnd());
    // The indexes that do not depend on the makers are built beside the aliases.
    auto indexed = std::async(std::launch::async, [this, &lookup] { return indexExternals(lookup); });
    // An alias changes the maker of an external, never these keys.
    autoAliases_ = F::automaticManufacturerAliases(au_, auKeys_, auByComparisonKey_, externals_, lookup, splits_,
                                                   manufacturerAliases, report_);
    // The rules file their Audio Units beside the renaming of the externals.
    auto filed = std::async(std::launch::async, [this, &rules] {
        ruleIndexes_ = rules.get();
        F::fileByMaker(ruleIndexes_, autoAliases_);
    });
    const QList<bool> byHand = indexed.get();

    keys_.reserve(externals_.size());
    for (qsizetype i = 0; i < externals_.size(); ++i) {
        AudioPlugin& external = externals_[i];
        const auto alias = autoAliases_.constFind(lookup[i].rawMakerKey);
        if (alias != autoAliases_.cend()) {
            formerManufacturers_.insert(i, external.manufacturer);
            if (!external.sourceManufacturer)
                external.sourceManufacturer = external.manufacturer;
            external.manufacturer = *alias;
        }
        Keys keys{std::move(lookup[i])};
        keys.makerKey = resolvedMakerKey(external.manufacturer);
        keys.byHand = byHand[i];
        keys_ << std::move(keys);
    }
    for (const AudioPlugin& audioUnit : au_)
        resolvedMakerKey(audioUnit.manufacturer);
    filed.get();
}

QList<bool> MatchRun::indexExternals(const QList<FormatMatcher::ExternalKeys>& lookup) {
    QList<bool> byHand;
    byHand.reserve(lookup.size());
    for (qsizetype i = 0; i < lookup.size(); ++i) {
        const F::ExternalKeys& keys = lookup[i];
        byHand << (splits_.contains(keys.componentKey) || linkedKeys_.contains(keys.componentKey));
        if (keys.variant)
            ++variantCounts_[std::as_const(externals_)[i].format.rawValue() + u'|' + keys.variantBaseKey];
        if (!externalByComponentKey_.contains(keys.componentKey))
            externalByComponentKey_.insert(keys.componentKey, i);
        externalsByNameKey_[keys.nameKeys.first()] << i;
    }
    return byHand;
}

const QString& MatchRun::resolvedMakerKey(const QString& manufacturer) {
    auto found = makerKeys_.constFind(manufacturer);
    if (found == makerKeys_.cend())
        found = makerKeys_.insert(manufacturer, F::resolvedManufacturerKey(manufacturer, autoAliases_));
    return *found;
}

bool MatchRun::sameMaker(const AudioPlugin& candidate, qsizetype i) const {
    // Every Audio Unit's maker was keyed in preparation.
    const auto found = makerKeys_.constFind(candidate.manufacturer);
    if (found != makerKeys_.cend())
        return *found == keys_[i].makerKey;
    return F::resolvedManufacturerKey(candidate.manufacturer, autoAliases_) == keys_[i].makerKey;
}

QList<AudioPlugin> MatchRun::narrowByTypeFamily(qsizetype i, const QList<AudioPlugin>& candidates) const {
    const PluginType type = externals_[i].detectedType;
    if (candidates.size() < 2 || type == PluginType::unknown)
        return candidates;
    QList<AudioPlugin> kept;
    std::copy_if(candidates.cbegin(), candidates.cend(), std::back_inserter(kept), [&](const AudioPlugin& candidate) {
        return typeFamily(candidate.effectiveType()) == typeFamily(type);
    });
    return kept.isEmpty() ? candidates : kept;
}

bool MatchRun::claim(qsizetype i, const AudioPlugin& card, const QString& cardKey) {
    const AudioPlugin& external = externals_[i];
    const QString key =
        external.format.rawValue() % u'|' % cardKey % (monoAttached_.contains(i) ? QStringLiteral("|m") : QString());
    const auto taken = claims_.constFind(key);
    if (taken != claims_.cend()) {
        report_.doubtful << F::pluginLabel(external) + QStringLiteral(" : ") + F::pluginLabel(card) +
                                QStringLiteral(" a déjà une version ") + external.format.label() +
                                QStringLiteral(" (") + French::quoted(*taken) + QStringLiteral(") — non fusionné");
        return false;
    }
    claims_.insert(key, external.name);
    matches_.insert(i, card);
    return true;
}

void MatchRun::pairAutomatically() {
    // Deciding reads only what preparation built, so the externals are decided in slices side by
    // side; the decisions are then applied in order, which keeps "first come, first claimed".
    auto decided = inSlices(externals_.size(), [this](qsizetype from, qsizetype to) {
        QList<Pairing> pairings;
        pairings.reserve(to - from);
        for (qsizetype i = from; i < to; ++i) {
            pairings << (keys_[i].byHand ? Pairing() : pairing(i));
            if (const std::optional<AudioPlugin>& card = pairings.last().card)
                pairings.last().cardKey = card->componentKey();
        }
        return pairings;
    });
    matches_.reserve(externals_.size());
    claims_.reserve(externals_.size());
    qsizetype i = 0;
    for (auto& slice : decided) {
        for (Pairing& pairing : slice.get()) {
            if (pairing.ruleText)
                ruleTexts_.insert(i, std::move(*pairing.ruleText));
            if (pairing.doubtful)
                report_.doubtful << std::move(*pairing.doubtful);
            if (pairing.ambiguousMono)
                ambiguousMonos_.insert(i, std::move(*pairing.ambiguousMono));
            if (pairing.card) {
                if (pairing.mono)
                    monoAttached_.insert(i);
                if (!claim(i, *pairing.card, pairing.cardKey) && pairing.mono)
                    monoAttached_.remove(i);
            }
            ++i;
        }
    }
}

MatchRun::Pairing MatchRun::pairing(qsizetype i) const {
    const AudioPlugin& external = externals_[i];
    const Keys& keys = keys_[i];
    const auto label = [&] { return F::pluginLabel(external); };

    QList<AudioPlugin> candidates;
    bool byName = false;
    for (const QString& key : keys.nameKeys) {
        const auto found = auByComparisonKey_.constFind(key);
        if (found != auByComparisonKey_.cend()) {
            candidates = *found;
            byName = true;
            break;
        }
    }
    if (!byName) {
        candidates = F::stereoCandidates(external, keys, variantCounts_, auByComparisonKey_);
        byName = !candidates.isEmpty();
    }
    if (!byName && keys.monoBase) {
        QList<AudioPlugin> plain = F::withoutVariantCode(auByComparisonKey_.value(F::nameKey(*keys.monoBase)));
        if (plain.size() >= 2) {
            QList<AudioPlugin> same;
            std::copy_if(plain.cbegin(), plain.cend(), std::back_inserter(same),
                         [&](const AudioPlugin& candidate) { return sameMaker(candidate, i); });
            if (!same.isEmpty())
                plain = same;
        }
        const QList<AudioPlugin> typed = narrowByTypeFamily(i, plain);
        if (typed.size() == 1)
            return {.card = typed.first(), .mono = true};
        if (typed.size() > 1)
            return {.ambiguousMono = label() + QStringLiteral(" — ") + F::pathLabel(external) +
                                     QStringLiteral(" : plusieurs Audio Units ") + French::quoted(*keys.monoBase) +
                                     QStringLiteral(" (") + labels(typed) + u')'};
    }

    std::optional<QString> ruleText;
    if (const std::optional<QString> code = equivalenceCode(candidates))
        ruleText = QStringLiteral("équivalence Waves ") + F::variantEquivalences().value(*code);

    const bool keepByName =
        byName && (external.format != PluginFormat::vst3 ||
                   std::any_of(candidates.cbegin(), candidates.cend(),
                               [&](const AudioPlugin& candidate) { return sameMaker(candidate, i); }));
    if (!keepByName) {
        if (std::optional<RuleMatch> rule = F::automaticMatch(external, keys, keys.makerKey, ruleIndexes_)) {
            if (rule->byAudioUnitFile && rule->audioUnits.size() >= 2)
                return {.doubtful = label() + QStringLiteral(" : plusieurs Audio Units dans le fichier (règle : ") +
                                    rule->evidence + QStringLiteral(" ; ") + labels(rule->audioUnits) +
                                    QStringLiteral(") — non fusionné")};
            candidates = std::move(rule->audioUnits);
            ruleText = std::move(rule->evidence);
        }
    }

    const QList<AudioPlugin> typed = narrowByTypeFamily(i, candidates);
    if (typed.isEmpty())
        return {};
    if (ruleText && typed.size() > 1)
        return {.doubtful = label() + QStringLiteral(" : plusieurs Audio Units possibles (règle : ") + *ruleText +
                            QStringLiteral(" ; ") + labels(typed) + QStringLiteral(") — non fusionné")};
    Pairing pairing{.ruleText = std::move(ruleText)};

    if (external.format == PluginFormat::vst3) {
        QList<AudioPlugin> same;
        std::copy_if(typed.cbegin(), typed.cend(), std::back_inserter(same),
                     [&](const AudioPlugin& candidate) { return sameMaker(candidate, i); });
        if (same.isEmpty())
            pairing.doubtful = label() + QStringLiteral(" : même nom qu'un Audio Unit d'un autre fabricant (") +
                               labels(typed) + QStringLiteral(") — non fusionné");
        else if (same.size() == 1)
            pairing.card = same.first();
        else
            pairing.doubtful = label() + QStringLiteral(" : plusieurs Audio Units possibles (") + labels(same) +
                               QStringLiteral(") — non fusionné");
    } else if (external.format == PluginFormat::vst2) {
        if (typed.size() == 1) {
            pairing.card = typed.first();
            return pairing;
        }
        QSet<QString> folders;
        for (const QString& folder : external.browserPath.value_or(QStringList()))
            folders.insert(F::manufacturerKey(folder));
        QList<AudioPlugin> inFolder;
        std::copy_if(typed.cbegin(), typed.cend(), std::back_inserter(inFolder), [&](const AudioPlugin& candidate) {
            return folders.contains(F::manufacturerKey(candidate.manufacturer));
        });
        if (inFolder.size() == 1)
            pairing.card = inFolder.first();
        else
            pairing.doubtful = label() + QStringLiteral(" : plusieurs Audio Units du même nom (") + labels(typed) +
                               QStringLiteral(") — non fusionné");
    }
    return pairing;
}

void MatchRun::joinVST2ToVST3() {
    const auto unpaired = [&](qsizetype i, PluginFormat format) {
        return externals_[i].format == format && !matches_.contains(i) && !keys_[i].byHand;
    };
    QHash<QString, QList<qsizetype>> vst3ByNameKey;
    for (qsizetype i = 0; i < externals_.size(); ++i) {
        if (unpaired(i, PluginFormat::vst3))
            vst3ByNameKey[keys_[i].nameKey()] << i;
    }
    for (qsizetype j = 0; j < externals_.size(); ++j) {
        if (!unpaired(j, PluginFormat::vst2))
            continue;
        const auto found = vst3ByNameKey.constFind(keys_[j].nameKey());
        if (found == vst3ByNameKey.cend())
            continue;
        if (found->size() == 1)
            claim(j, externals_[found->first()], keys_[found->first()].componentKey);
        else
            report_.doubtful << F::pluginLabel(externals_[j]) +
                                    QStringLiteral(" : plusieurs VST3 du même nom — non fusionné");
    }
}

void MatchRun::giveMonoSecondChance() {
    for (qsizetype i = 0; i < externals_.size(); ++i) {
        const Keys& keys = keys_[i];
        if (matches_.contains(i) || keys.byHand || !keys.monoBase)
            continue;
        const AudioPlugin& external = externals_[i];
        QList<AudioPlugin> cards;
        QSet<QString> cardKeys;
        for (const qsizetype j : externalsByNameKey_.value(F::nameKey(*keys.monoBase))) {
            if (j == i || keys_[j].monoBase || splits_.contains(keys_[j].componentKey) ||
                keys_[j].makerKey != keys.makerKey)
                continue;
            const auto joined = matches_.constFind(j);
            const AudioPlugin& card = joined != matches_.cend() ? *joined : externals_[j];
            QString cardKey = card.componentKey();
            if (!cardKeys.contains(cardKey)) {
                cardKeys.insert(std::move(cardKey));
                cards << card;
            }
        }
        if (cards.size() == 1) {
            monoAttached_.insert(i);
            if (claim(i, cards.first(), *cardKeys.cbegin())) {
                ambiguousMonos_.remove(i);
                continue;
            }
            monoAttached_.remove(i);
        }
        // One line per Mono left alone: the Audio Units the first pass could not choose between
        // explain it better than the siblings.
        if (const auto ambiguous = ambiguousMonos_.constFind(i); ambiguous != ambiguousMonos_.cend()) {
            report_.monoUnmatched << *ambiguous;
            continue;
        }
        const QString line = F::pluginLabel(external) + QStringLiteral(" — ") + F::pathLabel(external);
        if (cards.isEmpty())
            report_.monoUnmatched << line + QStringLiteral(" : aucun plugin ") + French::quoted(*keys.monoBase) +
                                         QStringLiteral(" (AU, VST3 ou VST2)");
        else if (cards.size() > 1)
            report_.monoUnmatched << line + QStringLiteral(" : plusieurs cartes ") + French::quoted(*keys.monoBase) +
                                         QStringLiteral(" (") + labels(cards) + u')';
    }
}

void MatchRun::keyUnattached() {
    for (qsizetype i = 0; i < externals_.size(); ++i) {
        const auto joined = matches_.constFind(i);
        if (joined != matches_.cend() && joined->format == PluginFormat::au)
            continue;
        AudioPlugin& external = externals_[i];
        if (const std::optional<FormatMatcher::NameVariant>& variant = keys_[i].variant) {
            external.familyKeyOverride = QStringLiteral("ext:family:") + F::manufacturerKey(external.manufacturer) +
                                         u'|' + keys_[i].variantBaseKey;
            external.variantCodeOverride = variant->code;
            external.baseNameOverride = variant->baseName;
        } else {
            external.familyKeyOverride = QStringLiteral("ext:plugin:") + keys_[i].componentKey;
            external.variantCodeOverride = QString();
        }
    }
}

void MatchRun::refreshExternalCards() {
    for (auto match = matches_.begin(); match != matches_.end(); ++match) {
        if (match->format == PluginFormat::au)
            continue;
        const auto card = externalByComponentKey_.constFind(match->componentKey());
        if (card != externalByComponentKey_.cend())
            *match = externals_[*card];
    }
}

AudioPlugin MatchRun::cardOf(qsizetype t) const {
    QSet<qsizetype> visited{t};
    for (auto joined = matches_.constFind(t); joined != matches_.cend(); joined = matches_.constFind(t)) {
        if (joined->format == PluginFormat::au)
            return *joined;
        const auto next = externalByComponentKey_.constFind(joined->componentKey());
        if (next == externalByComponentKey_.cend() || visited.contains(*next))
            return *joined;
        t = *next;
        visited.insert(t);
    }
    return externals_[t];
}

void MatchRun::applyManualLinks() {
    for (qsizetype i = 0; i < externals_.size(); ++i) {
        const QString& key = keys_[i].componentKey;
        if (!linkedKeys_.contains(key))
            continue;
        const QString targetKey = links_.value(key);
        std::optional<AudioPlugin> target;
        if (const auto audioUnit = auByComponentKey_.constFind(targetKey); audioUnit != auByComponentKey_.cend())
            target = au_[*audioUnit];
        else if (const auto t = externalByComponentKey_.constFind(targetKey); t != externalByComponentKey_.cend())
            target = cardOf(*t);
        const AudioPlugin& external = externals_[i];
        if (target && target->componentKey() != key) {
            matches_.insert(i, *target);
            report_.manual << F::pluginLabel(external) + QStringLiteral(" → ") + F::pluginLabel(*target) +
                                  QStringLiteral(" (« Fusionner avec… »)");
        } else {
            report_.doubtful << F::pluginLabel(external) +
                                    QStringLiteral(" : cible de « Fusionner avec… » introuvable (") + targetKey +
                                    QStringLiteral(") — carte séparée");
        }
    }
}

void MatchRun::mergeIntoCards() {
    // Each external takes its own card's keys: the merges run in slices side by side.
    std::vector<std::pair<qsizetype, const AudioPlugin*>> merges;
    merges.reserve(std::size_t(matches_.size()));
    for (auto match = matches_.cbegin(); match != matches_.cend(); ++match)
        merges.emplace_back(match.key(), &*match);
    AudioPlugin* externals = externals_.data();
    auto slices = inSlices(qsizetype(merges.size()), [&](qsizetype from, qsizetype to) {
        for (qsizetype m = from; m < to; ++m)
            mergeIntoCard(externals[merges[std::size_t(m)].first], merges[std::size_t(m)].first,
                          *merges[std::size_t(m)].second);
    });
    for (auto& slice : slices)
        slice.get();
}

void MatchRun::mergeIntoCard(AudioPlugin& external, qsizetype e, const AudioPlugin& card) const {
    external.familyKeyOverride = card.familyKey();
    if (monoAttached_.contains(e))
        external.variantCodeOverride = QStringLiteral("m");
    else if (linkedKeys_.contains(keys_[e].componentKey) && keys_[e].variant)
        external.variantCodeOverride = keys_[e].variant->code;
    else
        external.variantCodeOverride = card.variantCode().value_or(QString());
    external.baseNameOverride =
        card.baseNameOverride ? *card.baseNameOverride : PluginVariant::parse(card.name).baseName;
    external.visualKeyOverride = card.visualKeyOverride ? *card.visualKeyOverride : card.componentKey();
    if (!external.sourceManufacturer && external.manufacturer != card.manufacturer)
        external.sourceManufacturer = external.manufacturer;
    external.manufacturer = card.manufacturer;
    if (external.detectedType == PluginType::unknown)
        external.detectedType = card.effectiveType();
}

void MatchRun::markStereo() {
    // The Mono lists are collated beside the marking.
    auto unmatched = std::async(std::launch::async, sorted, std::move(report_.monoUnmatched));
    std::future<QStringList> families;
    QSet<QString> monoFamilyKeys;
    for (const qsizetype i : monoAttached_)
        monoFamilyKeys.insert(externals_[i].familyKeyOverride.value_or(QString()));
    if (!monoFamilyKeys.isEmpty()) {
        QStringList lines;
        for (const qsizetype i : monoAttached_) {
            const auto card = matches_.constFind(i);
            if (card != matches_.cend())
                lines << F::pluginLabel(*card) % QStringLiteral(" ⇄ VST2 Mono ") % French::quoted(externals_[i].name) %
                             QStringLiteral(" — ") % F::pathLabel(externals_[i]);
        }
        families = std::async(std::launch::async, sorted, std::move(lines));
        for (qsizetype i = 0; i < externals_.size(); ++i) {
            AudioPlugin& external = externals_[i];
            if (!monoAttached_.contains(i) && monoFamilyKeys.contains(external.familyKeyOverride.value_or(QString())) &&
                !external.variantCode())
                external.variantCodeOverride = QStringLiteral("s");
        }
        for (qsizetype a = 0; a < au_.size(); ++a) {
            if (!auKeys_[a].hasVariantCode && monoFamilyKeys.contains(au_[a].familyKey()))
                auVariantCodes_.insert(auKeys_[a].componentKey, QStringLiteral("s"));
        }
    }
    report_.monoUnmatched = unmatched.get();
    if (families.valid())
        report_.monoFamilies = families.get();
}

void MatchRun::finishReport() {
    // The lists are built and collated side by side, each thread with its own collator; the
    // matches and the externals no longer change.
    std::vector<std::pair<qsizetype, const AudioPlugin*>> merged;
    for (auto match = matches_.cbegin(); match != matches_.cend(); ++match) {
        if (match->format == PluginFormat::au)
            merged.emplace_back(match.key(), &*match);
    }
    const QList<AudioPlugin>& externals = externals_;
    auto merges = std::async(std::launch::async, [&] {
        return collatedInSlices(qsizetype(merged.size()), 4, [&](qsizetype from, qsizetype to) {
            QStringList lines;
            lines.reserve(to - from);
            for (qsizetype m = from; m < to; ++m) {
                const auto& [e, card] = merged[std::size_t(m)];
                const AudioPlugin& external = externals[e];
                lines << F::pluginLabel(*card) % QStringLiteral(" ⇄ ") % external.format.label() % u' ' %
                             French::quoted(external.name) % QStringLiteral(" — ") % F::pathLabel(external);
            }
            return lines;
        });
    });
    auto newRuleMerges = std::async(std::launch::async, [&] {
        return collatedInSlices(qsizetype(merged.size()), 2, [&](qsizetype from, qsizetype to) {
            QStringList lines;
            for (qsizetype m = from; m < to; ++m) {
                const auto& [e, card] = merged[std::size_t(m)];
                if (const std::optional<QString> line =
                        F::automaticMergeLine(e, *card, linkedKeys_, externals, formerManufacturers_, ruleTexts_))
                    lines << *line;
            }
            return lines;
        });
    });
    auto alone = std::async(std::launch::async, [&] {
        return collatedInSlices(externals.size(), 2, [&](qsizetype from, qsizetype to) {
            QStringList lines;
            for (qsizetype i = from; i < to; ++i) {
                if (!matches_.contains(i))
                    lines << F::pluginLabel(externals[i]) % QStringLiteral(" — ") % F::pathLabel(externals[i]);
            }
            return lines;
        });
    });
    auto formatCounts = std::async(std::launch::async, [&] {
        QHash<QString, QSet<PluginFormat>> formatsByAudioUnit;
        for (const auto& [e, card] : merged)
            formatsByAudioUnit[card->componentKey()].insert(externals[e].format);
        std::pair<int, int> counts;
        for (const QSet<PluginFormat>& formats : formatsByAudioUnit) {
            counts.first += formats.contains(PluginFormat::vst3);
            counts.second += formats.contains(PluginFormat::vst2);
        }
        return counts;
    });

    for (qsizetype i = 0; i < externals.size(); ++i) {
        report_.splitCount += splits_.contains(keys_[i].componentKey);
        report_.unknownManufacturerCount += externals[i].manufacturer == F::unknownVST2Manufacturer;
    }
    report_.doubtful = sorted(report_.doubtful);
    report_.merges = merges.get();
    report_.newRuleMerges = newRuleMerges.get();
    report_.externalOnly = alone.get();
    std::tie(report_.auWithVST3, report_.auWithVST2) = formatCounts.get();
}

} // namespace orvane
