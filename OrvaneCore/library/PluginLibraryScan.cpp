/*
 * Fills the library from the disk, the DAW's native catalogue and its plug-in source, and merges
 * the results into one list in name order. Each stage starts on the main thread, leaves reading or
 * computing to a worker, and applies the outcome in a completion handler. A scan sets the Audio
 * Units, loads the cached external list, rebuilds, and then refreshes from the DAW if it is
 * running, which rebuilds once more. Rebuilds are numbered so that only the latest one started is
 * applied, and it also calls those who waited for earlier ones.
 */
#include "OrvaneCore/library/PluginLibrary.h"

#include "OrvaneCore/services/DesktopExport.h"

#include "OrvaneCore/library/PluginListKeys.h"
#include "OrvaneCore/library/UADProfileFollower.h"
#include "OrvaneCore/matching/FormatLinkStore.h"
#include "OrvaneCore/matching/FormatMatcher.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/DAWPluginSource.h"
#include "OrvaneCore/model/Journal.h"
#include "OrvaneCore/model/NameRanks.h"
#include "OrvaneCore/model/NativePluginCatalog.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/model/PluginOrdering.h"
#include "OrvaneCore/services/ToastController.h"
#include "family/French.h"
#include "platform/Clock.h"
#include "platform/MainThread.h"
#include "platform/SpreadWork.h"
#include "platform/Worker.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <future>

namespace orvane {

namespace {

// Callers may pass no callback, and calling an empty std::function throws.
void finished(const std::function<void()>& done) {
    if (done)
        done();
}

// "Alias de fabricant : « F » = « T » — détecté : 7 plugins du même nom (a, b, c, d, e…) ; ..."
QString aliasJournalLine(const ManufacturerAlias& alias) {
    QString how;
    if (alias.isManual) {
        how = QStringLiteral("« Même fabricant que… »");
    } else {
        constexpr qsizetype shown = 5;
        // The arg() overload taking several strings replaces all markers in one pass, so a plug-in
        // name that contains a percent marker is not substituted again.
        how = QStringLiteral("détecté : %1 plugins du même nom (%2%3)")
                  .arg(QString::number(alias.evidence.size()), alias.evidence.mid(0, shown).join(QStringLiteral(", ")),
                       alias.evidence.size() > shown ? QStringLiteral("…") : QString());
    }
    return QStringLiteral("Alias de fabricant : %1 = %2 — %3 ; plugins VST3/VST2 de %1 rangés sous %2.")
        .arg(French::quoted(alias.from), French::quoted(alias.to), how);
}

// Records are large: thousands are compared or moved in slices, on several threads.
constexpr std::size_t recordsPerSlice = 1500;

// Whether both lists hold equal records.
bool sameRecords(const QList<AudioPlugin>& a, const QList<AudioPlugin>& b) {
    if (a.size() != b.size())
        return false;
    const auto count = std::size_t(a.size());
    // Shared by all slices: the first difference found makes the others stop at their next record.
    std::atomic<bool> same = true;
    platform::SpreadWork::forEachSlice(count, platform::SpreadWork::sliceCount(count, recordsPerSlice),
                                       [&](std::size_t, std::size_t from, std::size_t to) {
                                           for (auto i = qsizetype(from); i < qsizetype(to) && same; ++i) {
                                               if (!(a.at(i) == b.at(i)))
                                                   same = false;
                                           }
                                       });
    return same;
}

// What a rebuild's worker made and no longer needs once its result is handed over.
struct Leftovers {
    QList<AudioPlugin> plugins{};              // a list equal to the one shown
    std::optional<FormatMatchReport> report{}; // equal to the one shown
};

} // namespace

// What a scan reads off the main thread: the Audio Units on disk and the DAW's own devices.
struct PluginLibrary::ScannedAudioUnits {
    std::vector<AudioPlugin> onDisk{};
    // Stays empty when the driver has no native catalogue.
    std::optional<NativePluginCatalog::Loaded> native{};
};

// What a refresh of the DAW's list brings back: its summary and the list.
struct PluginLibrary::Refreshed {
    QString summary{};
    QList<AudioPlugin> plugins{};
};

void PluginLibrary::setFormatReport(const std::optional<FormatMatchReport>& report) {
    assign(formatReport_, report);
}

void PluginLibrary::setManufacturerGroups(const ManufacturerGroups& groups) {
    assign(manufacturerGroups_, groups);
}

// A call made during a scan starts no second one, and its callback runs at once, without waiting
// for the scan in progress.
void PluginLibrary::scan(std::function<void()> done) {
    Q_ASSERT(platform::MainThread::isCurrent());
    if (isScanning_) {
        finished(done);
        return;
    }
    setScanning(true);
    // The disk scanner and the catalogue pointer are copied here on the main thread, so the work
    // reads no member of the library.
    platform::Worker::run(
        this,
        [scanDisk = scanAudioUnits_, catalog = Orvane::driver()->nativeCatalog()] {
            ScannedAudioUnits found{.onDisk = scanDisk()};
            if (catalog)
                found.native = catalog->loadPlugins();
            return found;
        },
        [this, done = std::move(done)](platform::WorkOutcome<ScannedAudioUnits> found) mutable {
            if (!found.isSuccess()) {
                // The library keeps what it had; the next scan tries again.
                journal().log(LogLevel::error, QStringLiteral("Analyse des Audio Units impossible : %1")
                                                   .arg(platform::Worker::describe(found.error())));
                // Cleared before the callback, which may then start a new scan.
                setScanning(false);
                finished(done);
                return;
            }
            applyScannedAudioUnits(std::move(found.value()), std::move(done));
        },
        queue_);
}

// Takes over what the worker read: the Audio Units on disk first, the native devices after them.
// The catalogue's log lines were only collected by the worker and are written to the journal here.
void PluginLibrary::applyScannedAudioUnits(ScannedAudioUnits found, std::function<void()> done) {
    QList<AudioPlugin> audioUnits(std::make_move_iterator(found.onDisk.begin()),
                                  std::make_move_iterator(found.onDisk.end()));
    if (found.native) {
        for (const NativePluginCatalog::LogLine& line : found.native->lines)
            journal().log(line.level, line.message);
        audioUnits += found.native->plugins;
    }
    // Set before any rebuild starts, because rebuild() takes its copy from this member.
    setAuPlugins(audioUnits);

    const std::shared_ptr<DAWPluginSource> source = Orvane::driver()->pluginSource();
    if (!source) {
        finishScan(std::move(done));
        return;
    }
    platform::Worker::run(
        this, [source] { return source->loadCachedPlugins(); },
        [this, done = std::move(done)](platform::WorkOutcome<QList<AudioPlugin>> cached) mutable {
            // An unreadable cache does not stop the scan: the external list read earlier stays and
            // the rebuild goes ahead with it.
            if (keepCachedPlugins(cached))
                setExternalPlugins(cached.value());
            finishScan(std::move(done));
        },
        queue_);
}

// Rebuilds and only then declares the scan over. The rebuild's waiters run on failure too, so the
// scanning flag does not stay set after a failed rebuild.
void PluginLibrary::finishScan(std::function<void()> done) {
    const bool hasSource = Orvane::driver()->pluginSource() != nullptr;
    rebuild(hasSource, [this, hasSource, done = std::move(done)]() mutable {
        {
            // The block ends the scope once the date and the flag are both set, before the calls
            // below start further work.
            ChangeScope scope(*this);
            setLastScan(clock_.date());
            setScanning(false);
        }
        // Read after the rebuild, so that plug-ins found by this scan are included.
        uadAuthorizations().reapplyToNewPlugins(thirdPartyPlugins());
        // The refresh takes the callback over, so with the DAW running the scan's caller hears
        // back only after the refresh ends. Passing false keeps that refresh free of messages on
        // screen.
        if (hasSource && Orvane::driver()->isRunning())
            refreshExternalPlugins(false, std::move(done));
        else
            finished(done);
    });
}

// Asks the running DAW for its current list. Without a source, during another refresh or with the
// DAW closed, it changes nothing and calls back at once; only the closed DAW is reported, and only
// when announce is set.
void PluginLibrary::refreshExternalPlugins(bool announce, std::function<void()> done) {
    Q_ASSERT(platform::MainThread::isCurrent());
    const std::shared_ptr<DAWDriver> driver = Orvane::driver();
    const std::shared_ptr<DAWPluginSource> source = driver->pluginSource();
    if (!source || isRefreshingExternal_) {
        finished(done);
        return;
    }
    if (!driver->isRunning()) {
        if (announce) {
            journal().log(LogLevel::error, driver->notRunningMessage());
            toasts().show(ToastController::Style::error, driver->notRunningMessage());
        }
        finished(done);
        return;
    }
    setRefreshingExternal(true);
    if (announce)
        toasts().show(ToastController::Style::running,
                      QStringLiteral("Lecture des plugins dans %1…").arg(driver->shortName()));
    platform::Worker::runLong(
        this,
        [source]() {
            // Kept in a separate statement so that refresh() has returned before the list is
            // loaded.
            QString summary = source->refresh();
            return Refreshed{.summary = std::move(summary), .plugins = source->loadCachedPlugins()};
        },
        [this, announce, done = std::move(done)](platform::WorkOutcome<Refreshed> refreshed) mutable {
            applyRefresh(announce, std::move(refreshed), std::move(done));
        },
        queue_);
}

void PluginLibrary::applyRefresh(bool announce, platform::WorkOutcome<Refreshed> outcome, std::function<void()> done) {
    // Cleared first, for success and failure alike, so that a callback can ask for another
    // refresh.
    setRefreshingExternal(false);
    if (!outcome.isSuccess()) {
        const QString text =
            QStringLiteral("Liste des plugins %1 non actualisée : %2")
                .arg(French::de(Orvane::driver()->shortName()), platform::Worker::describe(outcome.error()));
        // A failure nobody was waiting to see is a warning in the journal; an announced one is an
        // error and also appears on screen. Either way the external list keeps its previous
        // content.
        journal().log(announce ? LogLevel::error : LogLevel::warning, text);
        if (announce)
            toasts().show(ToastController::Style::error, text);
        finished(done);
        return;
    }
    Refreshed& refreshed = outcome.value();
    setExternalPlugins(refreshed.plugins);
    journal().log(LogLevel::success, refreshed.summary);
    // The summary is captured by value because the reference points into the outcome, which ends
    // with this function. The message waits for the rebuild, so it can give the summary of the new
    // matching report, or the DAW's own summary if there is no report.
    rebuild(true, [this, announce, summary = refreshed.summary, done = std::move(done)] {
        if (announce)
            toasts().show(ToastController::Style::success, formatReport_ ? formatReport_->summary() : summary);
        finished(done);
    });
}

// Loads the external list the source has cached, without asking the DAW itself. If the read fails
// there is no rebuild, as none of its inputs changed.
void PluginLibrary::loadCachedExternalPlugins(std::function<void()> done) {
    Q_ASSERT(platform::MainThread::isCurrent());
    const std::shared_ptr<DAWPluginSource> source = Orvane::driver()->pluginSource();
    if (!source) {
        finished(done);
        return;
    }
    platform::Worker::run(
        this, [source] { return source->loadCachedPlugins(); },
        [this, done = std::move(done)](platform::WorkOutcome<QList<AudioPlugin>> cached) {
            if (!keepCachedPlugins(cached)) {
                finished(done);
                return;
            }
            setExternalPlugins(cached.value());
            // Passing false keeps the groups, the report summary and the aliases out of the
            // journal.
            rebuild(false, std::move(done));
        },
        queue_);
}

// True means the outcome holds a list and value() may be called; on false the failure has already
// been logged.
bool PluginLibrary::keepCachedPlugins(const platform::WorkOutcome<QList<AudioPlugin>>& cached) {
    if (cached.isSuccess())
        return true;
    // The list read last stays; the DAW's list is read again at the next refresh.
    journal().log(LogLevel::warning,
                  QStringLiteral("Liste des plugins %1 en cache illisible : %2")
                      .arg(French::de(Orvane::driver()->shortName()), platform::Worker::describe(cached.error())));
    return false;
}

// What a rebuild computes off the main thread from the lists it was given.
struct PluginLibrary::Rebuilt {
    QList<AudioPlugin> plugins{};
    // None: the report and groups are kept (the Logic edition without a DAW list).
    std::optional<FormatMatchReport> report{};
    ManufacturerGroups groups{};
    // Counts only when there is no report: true drops the report and groups shown so far, false
    // leaves them alone.
    bool resetsReport = false;
    std::shared_ptr<const SearchIndex> index{}; // of `plugins`
    std::shared_ptr<const NameRanks> ranks{};
};

// Computes the whole list again from copies of the Audio Units and the external plug-ins. Several
// calls may overlap, and only the result of the last one is applied.
void PluginLibrary::rebuild(bool logLines, std::function<void()> done) {
    Q_ASSERT(platform::MainThread::isCurrent());
    // Waiters belong to the library, not to one rebuild. If rebuild 2 starts before rebuild 1
    // ends, the first result is dropped without calling anyone, and the second calls both waiters
    // in the order they came.
    if (done)
        rebuildWaiters_.push_back(std::move(done));
    const quint64 generation = ++rebuildGeneration_;
    // These copies share their data with the members, so they cost little, and later changes to
    // the members do not reach the worker.
    const QList<AudioPlugin> audioUnits = auPlugins_;
    const QList<AudioPlugin> external = externalPlugins_;
    const bool hasSource = Orvane::driver()->pluginSource() != nullptr;

    // The stores are read here, on the main thread; the worker only computes.
    QList<AudioPlugin> candidates;
    // Candidates serve the matching alone, which is skipped when there is no external list.
    if (!external.isEmpty()) {
        // Native devices take no part in the matching. They remain in the audioUnits copy and so
        // still reach the final list.
        const auto native = [](const AudioPlugin& plugin) { return plugin.isNativeDAWPlugin; };
        if (std::any_of(audioUnits.cbegin(), audioUnits.cend(), native)) {
            candidates.reserve(audioUnits.size());
            std::remove_copy_if(audioUnits.cbegin(), audioUnits.cend(), std::back_inserter(candidates), native);
        } else {
            candidates = audioUnits;
        }
        // Corrections go in first, because the driver is to judge the corrected records.
        candidates = supportedByDriver(applyingTypeOverrides(std::move(candidates)));
    }
    const FormatLinkStore& store = formatLinks();
    // What is shown now stays where the rebuild gives the same (the list with its index, the
    // report), so that the main thread compares shared data only. What the worker lets go of is
    // freed after it handed the result over (it drops the work then): freeing thousands of
    // records and lines takes milliseconds.
    auto settle = [previous = scannedPlugins_, made = searchIndex_, report = formatReport_,
                   leftovers = std::make_shared<Leftovers>()](Rebuilt rebuilt, NameRanks ranks) {
        // Handing back the previous list keeps its data shared, so reads() recognises it and its
        // cached layers survive a rebuild that changed nothing.
        if (sameRecords(rebuilt.plugins, previous)) {
            leftovers->plugins = std::move(rebuilt.plugins);
            rebuilt.plugins = previous;
        }
        if (rebuilt.report && report && *rebuilt.report == *report) {
            leftovers->report = std::move(rebuilt.report);
            rebuilt.report = report;
        }
        // Comes after the choice above, so that the index belongs to the list that will be shown
        // and not to the equal copy set aside.
        rebuilt.index = searchIndexOf(rebuilt.plugins, ranks, made);
        rebuilt.ranks = std::make_shared<const NameRanks>(std::move(ranks));
        return rebuilt;
    };
    // Everything is captured by value, so the worker touches no store or member. The earlier ranks
    // are moved out of the library; until applyRebuilt() puts new ones back, another rebuild finds
    // none and passes null.
    auto compute = [audioUnits, external, hasSource, candidates = std::move(candidates), match = formatMatch_,
                    links = store.links(), splits = store.splits(), aliases = store.manufacturerAliases(),
                    displayNames = store.manufacturerDisplayNames(), settle = std::move(settle),
                    known = std::move(ranks_)]() -> Rebuilt {
        // With no external plug-ins the Audio Units are only put in order. An existing source then
        // means the old report no longer applies and is reset; without a source it is kept.
        if (external.isEmpty()) {
            NameRanks ranks = NameRanks::of(audioUnits, {}, known.get());
            QList<AudioPlugin> ordered = PluginOrdering::nameOrder(audioUnits, ranks);
            return settle(Rebuilt{.plugins = std::move(ordered), .resetsReport = hasSource}, std::move(ranks));
        }
        // The matching renames no plug-in: the names are ranked beside it. Base names it gives
        // the externals are those of their cards or of their own names, mostly ranked already.
        auto ranking = std::async(std::launch::async, [&] { return NameRanks::of(audioUnits, external, known.get()); });
        auto auKeys = std::async(std::launch::async, [&] {
            // Lists nobody reads any more are freed here rather than by the index's look-up.
            PluginListKeys::releaseUnused();
            QStringList keys;
            keys.reserve(audioUnits.size());
            for (const AudioPlugin& plugin : audioUnits)
                keys << plugin.componentKey();
            return keys;
        });
        FormatMatcher::Output matched = match(candidates, external, links, splits, aliases);
        // get() waits for the task and rethrows its exception. The ordering below needs the ranks
        // complete.
        NameRanks ranks = ranking.get();
        const QStringList keys = auKeys.get();
        // The Audio Units and the matched externals are put in name order at once, records being large.
        const qsizetype auCount = audioUnits.size();
        // Orders both lists as if they were joined, without joining them: numbers below auCount
        // are Audio Units, the rest externals. With three Audio Units, number 4 is external 1.
        const std::vector<qsizetype> order = PluginOrdering::nameOrder(
            auCount + matched.plugins.size(),
            [&](qsizetype i) -> const QString& {
                return i < auCount ? audioUnits.at(i).name : matched.plugins.at(i - auCount).name;
            },
            ranks);
        QList<AudioPlugin> ordered(qsizetype(order.size()));
        // Taken before the slices start: data() on a non-const list may detach it, which must not
        // happen on several threads at once. The slices then use plain pointers.
        AudioPlugin* const placed = ordered.data();
        AudioPlugin* const externals = matched.plugins.data();
        const auto count = std::size_t(ordered.size());
        // Each number occurs once in the order, so no two threads write the same place or move
        // from the same external record.
        platform::SpreadWork::forEachSlice(count, platform::SpreadWork::sliceCount(count, recordsPerSlice),
                                           [&](std::size_t, std::size_t from, std::size_t to) {
                                               for (std::size_t j = from; j < to; ++j) {
                                                   const qsizetype i = order[j];
                                                   if (i >= auCount) {
                                                       placed[j] = std::move(externals[i - auCount]);
                                                       continue;
                                                   }
                                                   // Audio Units are copied because their list is
                                                   // shared with the library, while the externals
                                                   // belong to this rebuild and can be moved. The copy
                                                   // comes from the uncorrected records, since reads()
                                                   // lays the type corrections over them later.
                                                   placed[j] = audioUnits.at(i);
                                                   // The keys were collected in the order of
                                                   // audioUnits, so the same number finds the key of
                                                   // this record.
                                                   const auto code = matched.auVariantCodes.constFind(keys.at(i));
                                                   if (code != matched.auVariantCodes.cend())
                                                       placed[j].variantCodeOverride = *code;
                                               }
                                           });
        // The groups do not depend on the order of the records.
        ManufacturerGroups groups(matched.report.aliases, ordered, displayNames);
        // Done before settle(), so that the comparison with the list shown sees the final names.
        if (!groups.groups.isEmpty())
            groups.applyDisplayNames(ordered);
        // The report is moved only now, because the groups above were built from its aliases.
        return settle(
            Rebuilt{.plugins = std::move(ordered), .report = std::move(matched.report), .groups = std::move(groups)},
            std::move(ranks));
    };
    platform::Worker::run(
        this, std::move(compute),
        [this, generation, logLines](platform::WorkOutcome<Rebuilt> rebuilt) {
            // A later rebuild started from newer lists: only its result counts.
            if (generation != rebuildGeneration_)
                return;
            if (rebuilt.isSuccess())
                applyRebuilt(std::move(rebuilt.value()), logLines);
            else
                journal().log(LogLevel::error, QStringLiteral("Reconstruction de la bibliothèque impossible : %1")
                                                   .arg(platform::Worker::describe(rebuilt.error())));
            // The member is emptied before the first waiter runs, so one that calls rebuild()
            // again joins a new list and not the one being walked. This is reached after a failure
            // as well.
            for (const std::function<void()>& waiter : std::exchange(rebuildWaiters_, {}))
                waiter();
        },
        queue_);
}

// Applies the result within one ChangeScope. With no report, the old report and groups are either
// reset or left alone, and the plug-ins are replaced in both cases.
void PluginLibrary::applyRebuilt(Rebuilt rebuilt, bool logLines) {
    ChangeScope scope(*this);
    ranks_ = std::move(rebuilt.ranks);
    if (!rebuilt.report) {
        if (rebuilt.resetsReport) {
            setFormatReport(std::nullopt);
            setManufacturerGroups(ManufacturerGroups());
        }
        // The list goes in before its index, which was made for exactly these records.
        setScannedPlugins(std::move(rebuilt.plugins));
        adoptSearchIndex(std::move(rebuilt.index));
        return;
    }
    // Report and groups are passed as copies, because the journal lines below still read them.
    setFormatReport(rebuilt.report);
    setManufacturerGroups(rebuilt.groups);
    if (logLines) {
        for (const ManufacturerGroup& group : rebuilt.groups.groups)
            journal().log(LogLevel::info, QStringLiteral("Fabricant affiché : %1.").arg(group.summary()));
        journal().log(LogLevel::info, rebuilt.report->summary());
        for (const ManufacturerAlias& alias : rebuilt.report->aliases)
            journal().log(LogLevel::info, aliasJournalLine(alias));
    }
    setScannedPlugins(std::move(rebuilt.plugins));
    adoptSearchIndex(std::move(rebuilt.index));
}

void PluginLibrary::exportFormatReport() {
    Q_ASSERT(platform::MainThread::isCurrent());
    // The report is dereferenced further down, so without one the user gets a warning and nothing
    // is exported.
    if (!formatReport_) {
        toasts().show(ToastController::Style::warning,
                      QStringLiteral("Aucune liste de plugins VST3/VST2 : actualisez-la depuis %1.")
                          .arg(Orvane::driver()->shortName()));
        return;
    }
    const QString title = QStringLiteral("%1 — rapprochement des formats AU / VST3 / VST2").arg(Orvane::appName());
    journal().exportText(DesktopExport::header(title, QString::fromUtf8("—"), clock_.date()) + formatReport_->text(),
                         QStringLiteral("Formats-rapprochement"), QStringLiteral("Rapport du rapprochement"));
}

// The library's own store is used when one was set, otherwise the shared one, decided at each
// call. The three getters below follow the same rule.
FormatLinkStore& PluginLibrary::formatLinks() const {
    return formatLinks_ ? *formatLinks_ : FormatLinkStore::shared();
}

UADProfileFollower& PluginLibrary::uadAuthorizations() const {
    return uadAuthorizations_ ? *uadAuthorizations_ : UADProfileFollower::shared();
}

Journal& PluginLibrary::journal() const {
    return journal_ ? *journal_ : Journal::shared();
}

ToastController& PluginLibrary::toasts() const {
    return toasts_ ? *toasts_ : ToastController::shared();
}

} // namespace orvane
