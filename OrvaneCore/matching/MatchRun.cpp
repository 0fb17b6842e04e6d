/*
 * Carries out one matching run: it attaches VST3 and VST2 plug-ins to the Audio Unit, or other
 * external, whose card they share, and writes the report. The constructor prepares keys, indexes,
 * maker aliases and the renamed externals; output() then runs the passes in a fixed order, each
 * building on matches_, which maps an external's index to a copy of its card. externals_ and keys_
 * are parallel and use that same index. Work is cut into slices for MatchThreads and gathered in
 * slice order, so results do not depend on thread timing. Containers are handed to background
 * freeing after their last reader, so a pass must not read what an earlier one gave away.
 */
#include "OrvaneCore/matching/MatchRun.h"

#include "OrvaneCore/model/PluginVariant.h"
#include "family/French.h"
#include "platform/text/LocalizedCollator.h"

#include <QStringBuilder>

#include <algorithm>
#include <array>
#include <atomic>
#include <exception>
#include <mutex>
#include <span>
#include <tuple>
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

// The first candidate whose variant code is in the equivalence table decides; none gives an empty
// optional.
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

// Starts work(from, to) over [0, count) in `slices` slices, side by side; the futures are in
// slice order.
template <typename Work> auto inSlices(qsizetype count, qsizetype slices, Work work) {
    // Each slice ends where the next begins, so the range is covered without gap or overlap: 10
    // items in 4 slices give [0,2), [2,5), [5,7), [7,10). A count of 0 still yields `slices`
    // futures, with empty ranges. The work is copied into each task, but what it captures by
    // reference must live until the futures are collected.
    std::vector<MatchThreads::Future<std::invoke_result_t<Work, qsizetype, qsizetype>>> futures;
    for (qsizetype slice = 0; slice < slices; ++slice)
        futures.push_back(MatchThreads::run(
            [work, from = slice * count / slices, to = (slice + 1) * count / slices] { return work(from, to); }));
    return futures;
}

template <typename Work> auto inSlices(qsizetype count, Work work) {
    return inSlices(count, 4, std::move(work));
}

// Making keys is most of the preparation: it is spread wider. Passes that run alone take about
// as many slices as there are threads.
constexpr qsizetype keySlices = 8;
constexpr qsizetype wideSlices = 12;

// The lines lines(from, to) over [0, count), made and sorted in background slices, each with
// its thread's collator; the slice that ends last merges them into the order sorted() would
// give, so that no thread waits for the others.
template <typename Lines>
MatchThreads::Future<QStringList> collatedInSlices(qsizetype count, qsizetype slices, Lines lines) {
    // Owned jointly by the tasks through a shared_ptr, so it lasts until the last of them ends.
    // `left` counts the slices still running; `failing` guards `failure`, the one field that
    // several slices may write at once.
    struct Shared {
        std::vector<platform::LocalizedCollator::SortedRun> runs;
        std::atomic<qsizetype> left;
        std::exception_ptr failure;
        std::mutex failing;
        std::promise<QStringList> collated;
    };
    auto shared = std::make_shared<Shared>();
    // Sized before the first task starts: each slice then writes its own element and needs no
    // lock. At least one slice is required, as nobody would fulfil the promise otherwise.
    shared->runs.resize(std::size_t(slices));
    shared->left = slices;
    std::vector<std::shared_ptr<MatchThreads::Task>> tasks;
    for (qsizetype slice = 0; slice < slices; ++slice) {
        tasks.push_back(MatchThreads::start(
            [shared, lines, slice, from = slice * count / slices, to = (slice + 1) * count / slices] {
                try {
                    shared->runs[std::size_t(slice)] =
                        platform::LocalizedCollator::current().sortedRun(lines(from, to));
                } catch (...) {
                    const std::lock_guard lock(shared->failing);
                    shared->failure = std::current_exception();
                }
                // The atomic countdown lets exactly one slice see zero, and by then the others
                // have stored their runs. With 3 slices they read 2, 1 and 0, whichever order they
                // end in, and the last goes on to merge.
                if (--shared->left > 0)
                    return;
                // A failed slice makes the whole list fail: the exception reaches whoever calls
                // get(), instead of a list with lines missing. When several slices fail, the last
                // one stored is passed on.
                if (shared->failure) {
                    shared->collated.set_exception(shared->failure);
                    return;
                }
                try {
                    shared->collated.set_value(platform::LocalizedCollator::current().merged(std::move(shared->runs)));
                } catch (...) {
                    shared->collated.set_exception(std::current_exception());
                }
            },
            MatchThreads::Priority::background));
    }
    return MatchThreads::Future<QStringList>(shared->collated.get_future(), std::move(tasks));
}

} // namespace

// The external list, the user's aliases and the date are needed by prepare() alone, which returns
// once its tasks are done with them.
MatchRun::MatchRun(const QList<AudioPlugin>& au, const QList<AudioPlugin>& externalList,
                   const QHash<QString, QString>& links, const QSet<QString>& splits,
                   const QHash<QString, QString>& manufacturerAliases, const QDateTime& date)
    : au_(au), links_(links), splits_(splits) {
    prepare(externalList, manufacturerAliases, date);
}

MatchRun::~MatchRun() {
    // A run left before its report still has its lists' threads reading it: they are waited for.
    sortedLists_.reset();
    freeApart(std::move(matches_), std::move(ruleTexts_), std::move(formerManufacturers_));
    freeApart(std::move(auKeys_), std::move(linkedKeys_));
    // The pointer is taken once, before the slices start; each then empties its own range, which
    // spreads the release of the strings over several threads.
    Keys* keys = keys_.data();
    for (auto& slice : inSlices(keys_.size(), [keys](qsizetype from, qsizetype to) {
             for (qsizetype i = from; i < to; ++i)
                 keys[i] = Keys();
         }))
        freeing_.push_back(std::move(slice));
    // Waiting here keeps freeing tasks from outliving the run.
    for (auto& part : freeing_)
        part.get();
}

// Moves the parts into a task that destroys them. The local tuple makes them die while the task
// runs; left in the lambda, they would last as long as the task object. Callers give up the
// members they pass, which later passes must not read.
template <typename... Parts> void MatchRun::freeApart(Parts... parts) {
    freeing_.push_back(MatchThreads::run(
        [... parts = std::move(parts)]() mutable { const auto freed = std::tuple(std::move(parts)...); },
        MatchThreads::Priority::background));
}

// The order of the passes matters. Audio Units are tried first, then VST3 as cards for the VST2
// left over, then Mono versions, which look at the cards their siblings got. Externals are keyed
// before the links and merges copy those keys, and stereo marks need the merged family keys.
// Callable on an rvalue only, since result() moves the members out.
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

// Three chains meet here: the votes need the Audio Unit groups and the external names, the aliases
// need the votes, and the renaming and the filing of the rules need the aliases. Tasks hold
// references to locals of this method, so each must be waited for before it returns, also when a
// step is added.
void MatchRun::prepare(const QList<AudioPlugin>& externalList, const QHash<QString, QString>& manufacturerAliases,
                       const QDateTime& date) {
    // The keys of both lists are made in slices side by side; what needs only one list starts as
    // soon as its keys are made.
    struct ExternalSlice {
        QList<F::ExternalKeys> keys;
        QList<QList<uint>> pathKeys;
        QList<qsizetype> order;
        F::ExternalNames names;
    };
    auto externalSlices = inSlices(externalList.size(), keySlices, [&externalList](qsizetype from, qsizetype to) {
        const std::span plugins(externalList.constData() + from, std::size_t(to - from));
        ExternalSlice slice{.keys = F::externalKeys(plugins), .pathKeys = {}, .order = {}, .names = {}};
        slice.names = F::externalNames(plugins, slice.keys);
        slice.pathKeys.reserve(to - from);
        for (const AudioPlugin& plugin : plugins)
            slice.pathKeys << F::pathOrderKey(plugin);
        slice.order = F::externalOrder(plugins, slice.pathKeys, from);
        return slice;
    });
    struct AudioUnitSlice {
        QList<F::AudioUnitKeys> keys;
        F::PluginsByKey groups;
    };
    auto auSlices = inSlices(au_.size(), keySlices, [this](qsizetype from, qsizetype to) {
        const std::span audioUnits(au_.constData() + from, std::size_t(to - from));
        AudioUnitSlice slice{.keys = F::audioUnitKeys(audioUnits), .groups = {}};
        slice.groups = F::groupByComparisonKey(audioUnits, slice.keys);
        return slice;
    });
    auKeys_.reserve(au_.size());
    std::vector<F::PluginsByKey> groups;
    // Taken in slice order, so that auKeys_[i] belongs to au_[i].
    for (auto& slice : auSlices) {
        AudioUnitSlice part = slice.get();
        auKeys_ += std::move(part.keys);
        groups.push_back(std::move(part.groups));
    }
    auto byComponentKey = MatchThreads::run([this] {
        // When two Audio Units share a component key, the first in the list keeps it.
        for (qsizetype i = 0; i < au_.size(); ++i) {
            if (!auByComponentKey_.contains(auKeys_[i].componentKey))
                auByComponentKey_.insert(auKeys_[i].componentKey, i);
        }
    });
    // The rules need the aliases only to file the Audio Units by maker: their candidates are made
    // in slices and indexed by bundle beside the aliases.
    auto candidateSlices = inSlices(au_.size(), keySlices, [this](qsizetype from, qsizetype to) {
        return F::ruleCandidates(std::span(au_.constData() + from, std::size_t(to - from)),
                                 std::span(auKeys_.constData() + from, std::size_t(to - from)), from);
    });
    auto prefixes = MatchThreads::run([this] { return F::rangePrefixes(au_, auKeys_); });
    // Waits inside its task for the candidates and prefixes, so this thread can go on with the
    // externals. Nothing else may collect those futures.
    auto rules = MatchThreads::run([this, &candidateSlices, &prefixes] {
        QList<F::RuleIndexes::Candidate> candidates;
        candidates.reserve(au_.size());
        for (auto& slice : candidateSlices)
            candidates += slice.get();
        return F::ruleIndexes(au_, std::move(candidates), prefixes.get());
    });
    // The votes wait for the groups: they are joined while the externals' slices end.
    auByComparisonKey_ = std::move(groups.front());
    for (auto part = groups.begin() + 1; part != groups.end(); ++part)
        F::addGroups(auByComparisonKey_, *part);
    QList<F::ExternalKeys> unordered;
    QList<QList<uint>> pathKeys;
    QList<QList<qsizetype>> sliceOrders;
    std::vector<F::ExternalNames> names;
    unordered.reserve(externalList.size());
    pathKeys.reserve(externalList.size());
    // `unordered` and `pathKeys` follow externalList, one entry per plug-in; the processing order
    // comes from the merged slice orders alone.
    for (auto& slice : externalSlices) {
        ExternalSlice part = slice.get();
        unordered += std::move(part.keys);
        pathKeys += std::move(part.pathKeys);
        sliceOrders << std::move(part.order);
        names.push_back(std::move(part.names));
    }
    auto order = MatchThreads::run([&externalList, &pathKeys, &sliceOrders] {
        return F::mergedExternalOrder(externalList, pathKeys, std::move(sliceOrders));
    });
    // The votes for aliases read neither the order nor the makers' spellings.
    auto voteSlices = inSlices(externalList.size(), keySlices, [&](qsizetype from, qsizetype to) {
        return F::aliasVotes(auByComparisonKey_, std::span(externalList.constData() + from, std::size_t(to - from)),
                             std::span(unordered.constData() + from, std::size_t(to - from)), splits_, names);
    });

    // positions[i] is the place in externalList of the external processed i-th. Past the
    // preparation, an index into externals_, keys_ or matches_ means this i, not the place in
    // externalList.
    QList<qsizetype> positions = order.get();
    // The indexes that do not depend on the makers are built beside the aliases.
    auto indexed = indexExternals(externalList, unordered, positions);
    report_.date = date;
    report_.auCount = int(au_.size());
    for (const AudioPlugin& external : externalList)
        ++report_.externalCounts[external.format];
    linkedKeys_ = QSet<QString>(links_.keyBegin(), links_.keyEnd());
    QHash<QString, QString> makerNames = F::makerNames(au_, auKeys_, externalList, unordered, positions);
    // The slice count is a positive constant, so there is a first slice even for an empty list.
    F::AliasVotes votes = voteSlices.front().get();
    for (auto slice = voteSlices.begin() + 1; slice != voteSlices.end(); ++slice)
        F::addVotes(votes, slice->get());
    autoAliases_ = F::aliasesFromVotes(votes, makerNames, manufacturerAliases, report_);

    // The rules file their Audio Units, and the Audio Units' makers are keyed, beside the renaming
    // of the externals.
    auto filed = MatchThreads::run([this, &rules] {
        ruleIndexes_ = rules.get();
        F::fileByMaker(ruleIndexes_, autoAliases_);
    });
    auto auMakers = MatchThreads::run([this] {
        // Many Audio Units share a maker: each distinct name is resolved once, which spares
        // sameMaker() the work during pairing.
        for (const AudioPlugin& audioUnit : au_) {
            if (!auMakerKeys_.contains(audioUnit.manufacturer))
                auMakerKeys_.insert(audioUnit.manufacturer,
                                    F::resolvedManufacturerKey(audioUnit.manufacturer, autoAliases_));
        }
    });
    // Each slice copies its externals in processing order and renames them.
    externals_.resize(externalList.size());
    keys_.resize(externalList.size());
    // Taken after the resize, so the storage no longer moves. The slices write their own elements
    // through these pointers, without QList's non-const access and its check for shared data.
    AudioPlugin* externals = externals_.data();
    Keys* allKeys = keys_.data();
    auto renamed = inSlices(externals_.size(), wideSlices, [&](qsizetype from, qsizetype to) {
        // One cache per slice: a shared one would need a lock.
        QHash<QString, QString> makerKeys;
        QList<std::pair<qsizetype, QString>> formers;
        for (qsizetype i = from; i < to; ++i) {
            const F::ExternalKeys& own = unordered[positions[i]];
            AudioPlugin& external = externals[i];
            external = externalList[positions[i]];
            const auto alias = autoAliases_.constFind(own.rawMakerKey);
            if (alias != autoAliases_.cend()) {
                // The report needs the maker's name from before the alias, and it is overwritten
                // just below.
                formers.emplaceBack(i, external.manufacturer);
                if (!external.sourceManufacturer)
                    external.sourceManufacturer = external.manufacturer;
                external.manufacturer = *alias;
            }
            Keys& keys = allKeys[i];
            // Copies the part inherited from ExternalKeys; the fields that exist in Keys alone are
            // set next. makerKey is resolved from the name after renaming, so aliased spellings
            // end with the same key.
            static_cast<F::ExternalKeys&>(keys) = own;
            auto makerKey = makerKeys.constFind(external.manufacturer);
            if (makerKey == makerKeys.cend())
                makerKey = makerKeys.insert(external.manufacturer,
                                            F::resolvedManufacturerKey(external.manufacturer, autoAliases_));
            keys.makerKey = *makerKey;
            keys.linked = linkedKeys_.contains(keys.componentKey);
            // The user has decided about this external, by a link or a split: the automatic passes
            // leave it alone. A linked one is handled in applyManualLinks().
            keys.byHand = keys.linked || splits_.contains(keys.componentKey);
        }
        return formers;
    });
    // A QHash cannot take inserts from several threads, so the slices return their pairs and they
    // are filed here.
    for (auto& slice : renamed) {
        for (auto& [i, former] : slice.get())
            formerManufacturers_.insert(i, std::move(former));
    }
    for (auto& index : indexed)
        index.get();
    byComponentKey.get();
    auMakers.get();
    filed.get();
    // What only the preparation read is freed beside the passes.
    freeApart(std::move(unordered), std::move(pathKeys), std::move(names), std::move(groups), std::move(positions),
              std::move(makerNames), std::move(votes));
}

// Builds three indexes side by side, each task writing a single member. The tasks refer to the
// caller's lists, which must stay alive and unchanged until the three futures are collected.
std::array<MatchThreads::Future<void>, 3> MatchRun::indexExternals(const QList<AudioPlugin>& externalList,
                                                                   const QList<FormatMatcher::ExternalKeys>& keys,
                                                                   const QList<qsizetype>& order) {
    return {
        MatchThreads::run([&, this] {
            for (const qsizetype position : order) {
                if (keys[position].variant)
                    ++variantCounts_[externalList[position].format.rawValue() + u'|' + keys[position].variantBaseKey];
            }
        }),
        MatchThreads::run([&, this] {
            for (qsizetype i = 0; i < order.size(); ++i) {
                const QString& key = keys[order[i]].componentKey;
                // Holds the index in processing order; of several externals with one component
                // key, the first processed is kept.
                if (!externalByComponentKey_.contains(key))
                    externalByComponentKey_.insert(key, i);
            }
        }),
        MatchThreads::run([&, this] {
            for (qsizetype i = 0; i < order.size(); ++i)
                externalsByNameKey_[keys[order[i]].nameKeys.first()] << i;
        }),
    };
}

// Compares makers after the aliases, so two spellings joined by one count as the same maker.
bool MatchRun::sameMaker(const AudioPlugin& candidate, qsizetype i) const {
    // Every Audio Unit's maker was keyed in preparation.
    const auto found = auMakerKeys_.constFind(candidate.manufacturer);
    if (found != auMakerKeys_.cend())
        return *found == keys_[i].makerKey;
    return F::resolvedManufacturerKey(candidate.manufacturer, autoAliases_) == keys_[i].makerKey;
}

// Never empties a list: when no candidate is of the external's family, they are all returned. An
// instrument facing a generator and an effect keeps the generator; an unknown type, or a single
// candidate, changes nothing.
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

// A card has one place per format, and a second one for that format's Mono version: a VST2 and its
// Mono on card K claim format|K and format|K|m, so they do not compete.
QString MatchRun::claimKey(PluginFormat format, const QString& cardKey, bool mono) {
    return format.rawValue() % u'|' % cardKey % (mono ? QStringLiteral("|m") : QString());
}

// First come, first served: a taken place is reported as doubtful with the name of its holder, and
// the external stays unmatched. The key must come from claimKey() for this external's format and
// this card.
bool MatchRun::claim(qsizetype i, AudioPlugin card, const QString& key) {
    const AudioPlugin& external = externals_[i];
    const auto taken = claims_.constFind(key);
    if (taken != claims_.cend()) {
        report_.doubtful << F::pluginLabel(external) + QStringLiteral(" : ") + F::pluginLabel(card) +
                                QStringLiteral(" a déjà une version ") + external.format.label() +
                                QStringLiteral(" (") + French::quoted(*taken) + QStringLiteral(") — non fusionné");
        return false;
    }
    claims_.insert(key, external.name);
    matches_.insert(i, std::move(card));
    return true;
}

void MatchRun::pairAutomatically() {
    // Deciding reads only what preparation built, so the externals are decided in slices side by
    // side; the decisions are then applied in order, which keeps "first come, first claimed".
    auto decided = inSlices(externals_.size(), wideSlices, [this](qsizetype from, qsizetype to) {
        QList<Pairing> pairings;
        pairings.reserve(to - from);
        for (qsizetype i = from; i < to; ++i) {
            // An external decided by hand still yields an empty Pairing, which keeps one entry per
            // external for the counter below.
            pairings << (keys_[i].byHand ? Pairing() : pairing(i));
            Pairing& last = pairings.last();
            // Built here to keep it out of the sequential part that follows.
            if (last.card)
                last.claimKey = claimKey(externals_[i].format, last.card->componentKey(), last.mono);
        }
        return pairings;
    });
    matches_.reserve(externals_.size());
    claims_.reserve(externals_.size());
    // Runs on across the slices; as they are contiguous and come in order, it is the external's
    // index.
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
                // The Mono mark goes away when the claim is refused, or mergeIntoCard() could give
                // the code "m" to an external that was never attached as a Mono.
                if (!claim(i, std::move(*pairing.card), pairing.claimKey) && pairing.mono)
                    monoAttached_.remove(i);
            }
            ++i;
        }
    }
    // Only the automatic pass reads the Audio Unit indexes: they are freed beside the next passes.
    freeApart(std::move(ruleIndexes_), std::move(auByComparisonKey_), std::move(variantCounts_));
}

// Decides for one external without changing the run, so slices may call it at once. Candidates
// come from the name, then from the stereo lookup, then from the Mono's base name, and finally
// from the rules. Type family, maker or folder narrows them. The result is a card, a line
// explaining the doubt, or nothing.
MatchRun::Pairing MatchRun::pairing(qsizetype i) const {
    const AudioPlugin& external = externals_[i];
    const Keys& keys = keys_[i];
    const auto label = [&] { return F::pluginLabel(external); };

    QList<AudioPlugin> candidates;
    bool byName = false;
    // Keys are tried in order and the first with Audio Units wins; the candidates of several keys
    // are not mixed.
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
        // The maker is used to break a tie, and only if it leaves something; a single Audio Unit
        // of that base name is taken without comparing makers.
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
        // Not reported yet: giveMonoSecondChance() may still find a card, and writes this line if
        // it does not.
        if (typed.size() > 1)
            return {.ambiguousMono = label() + QStringLiteral(" — ") + F::pathLabel(external) +
                                     QStringLiteral(" : plusieurs Audio Units ") + French::quoted(*keys.monoBase) +
                                     QStringLiteral(" (") + labels(typed) + u')'};
    }

    std::optional<QString> ruleText;
    // Having a rule text also makes the test below stricter: several candidates are then refused
    // at once.
    if (const std::optional<QString> code = equivalenceCode(candidates))
        ruleText = QStringLiteral("équivalence Waves ") + F::variantEquivalences().value(*code);

    // For a VST3 a shared name counts only if one of the candidates has the same maker; otherwise
    // the rules get a try. Should they find nothing, the name candidates remain and end as a
    // doubtful line about another maker.
    const bool keepByName =
        byName && (external.format != PluginFormat::vst3 ||
                   std::any_of(candidates.cbegin(), candidates.cend(),
                               [&](const AudioPlugin& candidate) { return sameMaker(candidate, i); }));
    if (!keepByName) {
        if (std::optional<RuleMatch> rule = F::automaticMatch(external, keys, keys.makerKey, ruleIndexes_)) {
            // Refused before the type is looked at: narrowing by type could otherwise pick one of
            // the file's Audio Units.
            if (rule->byAudioUnitFile && rule->audioUnits.size() >= 2)
                return {.doubtful = label() + QStringLiteral(" : plusieurs Audio Units dans le fichier (règle : ") +
                                    rule->evidence + QStringLiteral(" ; ") + labels(rule->audioUnits) +
                                    QStringLiteral(") — non fusionné")};
            candidates = std::move(rule->audioUnits);
            ruleText = std::move(rule->evidence);
        }
    }

    const QList<AudioPlugin> typed = narrowByTypeFamily(i, candidates);
    // Nothing to attach to and nothing doubtful: the external is later listed among those without
    // a match.
    if (typed.isEmpty())
        return {};
    if (ruleText && typed.size() > 1)
        return {.doubtful = label() + QStringLiteral(" : plusieurs Audio Units possibles (règle : ") + *ruleText +
                            QStringLiteral(" ; ") + labels(typed) + QStringLiteral(") — non fusionné")};
    Pairing pairing{.ruleText = std::move(ruleText)};

    // A VST3 must share the maker of its Audio Unit, even when a rule proposed it, and exactly one
    // must remain.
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
        // For a VST2 one remaining candidate is enough, whatever its maker.
        if (typed.size() == 1) {
            pairing.card = typed.first();
            return pairing;
        }
        // Several Audio Units remain: the folders of the plug-in's browser path are read as maker
        // names. A VST2 filed under a folder named Acme goes to the Acme Audio Unit, provided just
        // one candidate is from that maker.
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

// Gives the VST2 left without an Audio Unit the VST3 of the same name as their card. The VST3
// index holds unmatched ones only, so this pass must follow pairAutomatically(). It can be built
// once, since the pass attaches VST2 alone.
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
        // The claim uses the format of the VST2 and the key of the VST3: a second VST2 of that
        // name is refused, as it would be on an Audio Unit.
        if (found->size() == 1)
            claim(j, externals_[found->first()],
                  claimKey(externals_[j].format, keys_[found->first()].componentKey, false));
        else
            report_.doubtful << F::pluginLabel(externals_[j]) +
                                    QStringLiteral(" : plusieurs VST3 du même nom — non fusionné");
    }
}

// Looks for a Mono's card through its siblings: externals of the same maker that bear its base
// name and are neither Mono nor split by hand. Since Monos are left out as siblings, attaching one
// does not change what the next one finds.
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
            // A sibling stands for the card it joined, or for itself. If a VST3 and a VST2 both
            // joined the same Audio Unit, cardKeys lets that card in once and the choice remains
            // clear.
            const AudioPlugin& card = joined != matches_.cend() ? *joined : externals_[j];
            QString cardKey = card.componentKey();
            if (!cardKeys.contains(cardKey)) {
                cardKeys.insert(std::move(cardKey));
                cards << card;
            }
        }
        // The mark is set ahead of the claim and taken back if the card's Mono place is already
        // held.
        if (cards.size() == 1) {
            monoAttached_.insert(i);
            if (claim(i, cards.first(), claimKey(external.format, *cardKeys.cbegin(), true))) {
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
        // With exactly one card no line is added here: claim() has just reported why it was
        // refused.
        if (cards.isEmpty())
            report_.monoUnmatched << line + QStringLiteral(" : aucun plugin ") + French::quoted(*keys.monoBase) +
                                         QStringLiteral(" (AU, VST3 ou VST2)");
        else if (cards.size() > 1)
            report_.monoUnmatched << line + QStringLiteral(" : plusieurs cartes ") + French::quoted(*keys.monoBase) +
                                         QStringLiteral(" (") + labels(cards) + u')';
    }
    // The automatic passes are over: what only they read is freed beside the next ones.
    freeApart(std::move(claims_), std::move(ambiguousMonos_), std::move(externalsByNameKey_));
}

// Gives each external that is not on an Audio Unit the keys it is filed by. Variants of one base
// name by one maker share a family key and differ by variant code; an external without a variant
// gets a family of its own from its component key. Externals that joined another external are
// keyed as well.
void MatchRun::keyUnattached() {
    // Each external writes only itself: keyed in slices side by side.
    AudioPlugin* externals = externals_.data();
    auto slices = inSlices(externals_.size(), [&](qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            const auto joined = matches_.constFind(i);
            // An external on an Audio Unit gets its keys from that card in mergeIntoCard().
            if (joined != matches_.cend() && joined->format == PluginFormat::au)
                continue;
            AudioPlugin& external = externals[i];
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
    });
    for (auto& slice : slices)
        slice.get();
}

// Matches hold copies of their cards, and those of externals date from before keyUnattached().
// They are copied again here, otherwise the merge would read cards without the new family and
// variant keys.
void MatchRun::refreshExternalCards() {
    for (auto match = matches_.begin(); match != matches_.end(); ++match) {
        if (match->format == PluginFormat::au)
            continue;
        const auto card = externalByComponentKey_.constFind(match->componentKey());
        if (card != externalByComponentKey_.cend())
            *match = externals_[*card];
    }
}

// Follows the matches from external t to the card that finally shows it: a VST2 joined to a VST3
// that a link has put on an Audio Unit leads to that Audio Unit. Without a match, t is its own
// card.
AudioPlugin MatchRun::cardOf(qsizetype t) const {
    QSet<qsizetype> visited{t};
    for (auto joined = matches_.constFind(t); joined != matches_.cend(); joined = matches_.constFind(t)) {
        if (joined->format == PluginFormat::au)
            return *joined;
        const auto next = externalByComponentKey_.constFind(joined->componentKey());
        // Links may form a circle: a second visit to the same external ends the walk.
        if (next == externalByComponentKey_.cend() || visited.contains(*next))
            return *joined;
        t = *next;
        visited.insert(t);
    }
    return externals_[t];
}

void MatchRun::applyManualLinks() {
    // The targets are found in order (a link may lead through an earlier one), the lines then
    // written in slices side by side.
    struct Link {
        qsizetype external;
        bool found;
        QString targetKey;
    };
    std::vector<Link> linked;
    for (qsizetype i = 0; i < externals_.size(); ++i) {
        if (!keys_[i].linked)
            continue;
        const QString& key = keys_[i].componentKey;
        QString targetKey = links_.value(key);
        std::optional<AudioPlugin> target;
        QString cardKey;
        // Audio Units are looked up first, so one wins if an external has the same component key.
        if (const auto audioUnit = auByComponentKey_.constFind(targetKey); audioUnit != auByComponentKey_.cend()) {
            target = au_[*audioUnit];
            cardKey = targetKey;
        } else if (const auto t = externalByComponentKey_.constFind(targetKey); t != externalByComponentKey_.cend()) {
            target = cardOf(*t);
            cardKey = target->componentKey();
        }
        // A link that leads back to its own external is refused. With A linked to B and B to A, A
        // gets B as its card; for B, cardOf(A) arrives at B itself, so B keeps a separate card and
        // is reported.
        const bool found = target && cardKey != key;
        if (found)
            matches_.insert(i, std::move(*target));
        linked.push_back({i, found, std::move(targetKey)});
    }
    struct Lines {
        QStringList manual;
        QStringList doubtful;
    };
    auto slices = inSlices(qsizetype(linked.size()), [&](qsizetype from, qsizetype to) {
        Lines lines;
        for (qsizetype l = from; l < to; ++l) {
            const auto& [i, found, targetKey] = linked[std::size_t(l)];
            const AudioPlugin& external = externals_[i];
            if (found)
                lines.manual << F::pluginLabel(external) + QStringLiteral(" → ") +
                                    F::pluginLabel(*matches_.constFind(i)) + QStringLiteral(" (« Fusionner avec… »)");
            else
                lines.doubtful << F::pluginLabel(external) +
                                      QStringLiteral(" : cible de « Fusionner avec… » introuvable (") + targetKey +
                                      QStringLiteral(") — carte séparée");
        }
        return lines;
    });
    // Collected in slice order, which keeps the lines in processing order.
    for (auto& slice : slices) {
        Lines lines = slice.get();
        report_.manual += std::move(lines.manual);
        report_.doubtful += std::move(lines.doubtful);
    }
    freeApart(std::move(externalByComponentKey_), std::move(auByComponentKey_));
    // Must come last: it moves the doubtful lines out of the report and starts tasks that read
    // matches_, so neither may be added to from here on.
    sortReportLists();
}

void MatchRun::mergeIntoCards() {
    // Each external takes its own card's keys: the merges run in slices side by side.
    std::vector<std::pair<qsizetype, const AudioPlugin*>> merges;
    // A hash cannot be cut by index, hence this list. Its pointers into matches_ hold because
    // nothing is inserted or removed any more.
    merges.reserve(std::size_t(matches_.size()));
    for (auto match = matches_.cbegin(); match != matches_.cend(); ++match)
        merges.emplace_back(match.key(), &*match);
    AudioPlugin* externals = externals_.data();
    auto slices = inSlices(qsizetype(merges.size()), wideSlices, [&](qsizetype from, qsizetype to) {
        for (qsizetype m = from; m < to; ++m)
            mergeIntoCard(externals[merges[std::size_t(m)].first], merges[std::size_t(m)].first,
                          *merges[std::size_t(m)].second);
    });
    for (auto& slice : slices)
        slice.get();
}

// Gives an external the identity of its card: family, variant, base name, visual key and maker.
// The card is the copy in matches_, not the live entry of externals_, so slices can read cards
// while others write externals.
void MatchRun::mergeIntoCard(AudioPlugin& external, qsizetype e, const AudioPlugin& card) const {
    external.familyKeyOverride = card.familyKey();
    // The Mono mark comes first, since the card's own code would hide it. A plug-in linked by hand
    // keeps the code read from its own name; the rest take the card's.
    if (monoAttached_.contains(e))
        external.variantCodeOverride = QStringLiteral("m");
    else if (keys_[e].linked && keys_[e].variant)
        external.variantCodeOverride = keys_[e].variant->code;
    else
        external.variantCodeOverride = card.variantCode().value_or(QString());
    external.baseNameOverride =
        card.baseNameOverride ? *card.baseNameOverride : PluginVariant::parse(card.name).baseName;
    external.visualKeyOverride = card.visualKeyOverride ? *card.visualKeyOverride : card.componentKey();
    // Has to precede the assignment below, which overwrites the external's own maker.
    if (!external.sourceManufacturer && external.manufacturer != card.manufacturer)
        external.sourceManufacturer = external.manufacturer;
    external.manufacturer = card.manufacturer;
    // A type the scan did detect is kept; the card just fills in an unknown one.
    if (external.detectedType == PluginType::unknown)
        external.detectedType = card.effectiveType();
}

// Where a Mono has joined a family, the members without a variant code become its stereo side. For
// an Audio Unit with a VST3 and a Mono VST2, the first two get "s" and the Mono keeps "m". Relies
// on the family keys written by mergeIntoCards().
void MatchRun::markStereo() {
    // The Mono lists are collated beside the marking.
    auto unmatched = MatchThreads::run([lines = std::move(report_.monoUnmatched)] { return sorted(lines); });
    MatchThreads::Future<QStringList> families;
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
        families = MatchThreads::run([lines = std::move(lines)] { return sorted(lines); });
        // The Audio Units are marked beside the externals.
        auto audioUnits = MatchThreads::run([&] {
            for (qsizetype a = 0; a < au_.size(); ++a) {
                if (!auKeys_[a].hasVariantCode && monoFamilyKeys.contains(au_[a].familyKey()))
                    auVariantCodes_.insert(auKeys_[a].componentKey, QStringLiteral("s"));
            }
        });
        for (qsizetype i = 0; i < externals_.size(); ++i) {
            AudioPlugin& external = externals_[i];
            if (!monoAttached_.contains(i) && monoFamilyKeys.contains(external.familyKeyOverride.value_or(QString())) &&
                !external.variantCode())
                external.variantCodeOverride = QStringLiteral("s");
        }
        // The task refers to monoFamilyKeys, so it has to end before this method does.
        audioUnits.get();
    }
    report_.monoUnmatched = unmatched.get();
    // Without an attached Mono no task was started, and an invalid future cannot be read.
    if (families.valid())
        report_.monoFamilies = families.get();
}

void MatchRun::sortReportLists() {
    // After the manual links the matches no longer change, nor what the lines say of the plug-ins
    // (the later passes write other fields): the lines are made and sorted in slices beside those
    // passes, the longest lists in the most, each thread with its own collator.
    sortedLists_ = std::make_unique<SortedLists>();
    // The tasks outlive this call: they capture the run's members only.
    auto& merged = sortedLists_->merged;
    // Keeps the matches on Audio Units. An external joined to another external is in neither list
    // of merges, nor in externalOnly, which takes those without any match.
    for (auto match = matches_.cbegin(); match != matches_.cend(); ++match) {
        if (match->format == PluginFormat::au)
            merged.emplace_back(match.key(), &*match);
    }
    sortedLists_->doubtful = MatchThreads::run([lines = std::move(report_.doubtful)] { return sorted(lines); },
                                               MatchThreads::Priority::background);
    // Counts Audio Units, not plug-ins: with a VST3, a VST2 and its Mono on one Audio Unit, the
    // set holds two formats and adds 1 to each count. The const view of externals_ keeps reading
    // from detaching the list.
    sortedLists_->formatCounts = MatchThreads::run(
        [this, &merged = sortedLists_->merged, &externals = std::as_const(externals_)] {
            QHash<QString, QSet<PluginFormat>> formatsByAudioUnit;
            for (const auto& [e, card] : merged)
                formatsByAudioUnit[card->componentKey()].insert(externals[e].format);
            std::pair<int, int> counts;
            for (const QSet<PluginFormat>& formats : formatsByAudioUnit) {
                counts.first += formats.contains(PluginFormat::vst3);
                counts.second += formats.contains(PluginFormat::vst2);
            }
            return counts;
        },
        MatchThreads::Priority::background);
    // The lines point into matches_ and externals_, so neither container may grow or shrink until
    // finishReport() has collected the results.
    sortedLists_->merges = collatedInSlices(
        qsizetype(merged.size()), 5,
        [this, &merged = sortedLists_->merged, &externals = std::as_const(externals_)](qsizetype from, qsizetype to) {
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
    sortedLists_->newRuleMerges = collatedInSlices(
        qsizetype(merged.size()), 2,
        [this, &merged = sortedLists_->merged, &externals = std::as_const(externals_)](qsizetype from, qsizetype to) {
            QStringList lines;
            for (qsizetype m = from; m < to; ++m) {
                const auto& [e, card] = merged[std::size_t(m)];
                // No line comes back for some merges, so this list can be shorter than the one
                // above.
                if (const std::optional<QString> line =
                        F::automaticMergeLine(e, *card, linkedKeys_, externals, formerManufacturers_, ruleTexts_))
                    lines << *line;
            }
            return lines;
        });
    sortedLists_->externalOnly = collatedInSlices(
        externals_.size(), 3, [this, &externals = std::as_const(externals_)](qsizetype from, qsizetype to) {
            QStringList lines;
            for (qsizetype i = from; i < to; ++i) {
                if (!matches_.contains(i))
                    lines << F::pluginLabel(externals[i]) % QStringLiteral(" — ") % F::pathLabel(externals[i]);
            }
            return lines;
        });
}

void MatchRun::finishReport() {
    // Normally applyManualLinks() has already started the lists; they are made here only if it did
    // not run.
    if (!sortedLists_)
        sortReportLists();
    for (qsizetype i = 0; i < externals_.size(); ++i) {
        report_.splitCount += splits_.contains(keys_[i].componentKey);
        // Counted after the merge: an external that took its maker from a card no longer counts as
        // unknown.
        report_.unknownManufacturerCount += externals_[i].manufacturer == F::unknownVST2Manufacturer;
    }
    // Each get() waits for its list and replaces what the report held. The doubtful lines had been
    // moved out, so a line added meanwhile would be lost here.
    report_.doubtful = sortedLists_->doubtful.get();
    report_.merges = sortedLists_->merges.get();
    report_.newRuleMerges = sortedLists_->newRuleMerges.get();
    report_.externalOnly = sortedLists_->externalOnly.get();
    // Same order as the pair was filled in: VST3 first, VST2 second.
    std::tie(report_.auWithVST3, report_.auWithVST2) = sortedLists_->formatCounts.get();
}

} // namespace orvane
