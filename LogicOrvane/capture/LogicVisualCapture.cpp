/*
 * Chooses and orders the plug-ins to photograph in Logic and hands the list to the runner. Two
 * shorter ways avoid a full run: copying the picture of a sibling variant, and photographing the
 * plug-in window that is already open. The object keeps a cached set of the native plug-ins marked
 * unavailable, which filters the selection, and a note that logBatchRequest leaves for
 * takePendingHiddenNote. Copying and photographing are written for a worker thread and go through
 * the main queue for the library, the service and the journal, whereas the selection and the marks
 * are used directly on the caller's thread.
 */
#include "LogicOrvane/capture/LogicVisualCapture.h"

#include "LogicOrvane/capture/LogicCaptureError.h"
#include "LogicOrvane/capture/LogicWindowFinder.h"
#include "LogicOrvane/driver/LogicApp.h"
#include "LogicOrvane/driver/LogicNames.h"
#include "LogicOrvane/driver/LogicNativeCatalog.h"
#include "LogicOrvane/driver/LogicPluginTables.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/StripSlots.h"
#include "OrvaneCore/capture/ScreenCapture.h"
#include "OrvaneCore/capture/ScreenCapturePermission.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/model/CaptureError.h"
#include "OrvaneCore/model/PluginVariant.h"
#include "OrvaneCore/model/Plural.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/SharedInstance.h"
#include "platform/Worker.h"

#include <algorithm>
#include <vector>

namespace orvane::logic {

namespace {

const QString failurePrefix = QStringLiteral("Capture depuis Logic : ");

bool hasAudioFXSlot(const AudioPlugin& plugin) {
    // A type without a slot compares unequal and so counts as no audio effect, whereas captureRank
    // ranks such a type among the audio effects.
    return logicSlot(plugin.effectiveType()) == InsertionSlot::audioFX;
}

// Instrument slot 0, MIDI FX 1, audio effects 2 (3 for those that can reuse a sibling's
// picture), Drum Machine Designer 4 whatever its type.
int captureRank(const AudioPlugin& plugin) {
    if (LogicPluginTables::isDrumMachineDesignerName(plugin.name))
        return 4;
    switch (logicSlot(plugin.effectiveType()).value_or(InsertionSlot::audioFX)) {
    case InsertionSlot::instrument:
        return 0;
    case InsertionSlot::midiFX:
        return 1;
    case InsertionSlot::audioFX:
        break;
    }
    // Effects that can reuse a picture come after the plain ones, so a sibling photographed
    // earlier in the same run can already serve as their source. An effect with code "m->s" gets
    // 3, one without a variant code gets 2.
    return LogicVisualCapture::reusableVariantKind(plugin) == ChannelVariantKind::none ? 2 : 3;
}

} // namespace

// The marks are read through tools_, because the parameter has been moved from by then. This needs
// tools_ to be declared before unavailableNativeKeys_, as members are initialised in the order of
// their declaration.
LogicVisualCapture::LogicVisualCapture(Collaborators collaborators, QObject* parent)
    : DAWVisualCapture(parent), tools_(std::move(collaborators)),
      unavailableNativeKeys_(tools_.marks.unavailableNativeKeys()) {}

LogicVisualCapture& LogicVisualCapture::shared() {
    return platform::SharedInstance<LogicVisualCapture>::get();
}

bool LogicVisualCapture::canCapture(PluginType type) const {
    return type == PluginType::instrument || type == PluginType::effect || type == PluginType::musicEffect ||
           type == PluginType::midiProcessor || type == PluginType::generator;
}

QList<AudioPlugin> LogicVisualCapture::capturablePlugins(const QList<AudioPlugin>& nativePlugins,
                                                         const QList<AudioPlugin>& otherPlugins,
                                                         bool onlyMissing) const {
    const ThumbnailStore& thumbnails = tools_.thumbnails;
    // onlyMissing wins over the service's setting: a request for missing pictures does not redo an
    // existing one.
    const bool replace = tools_.service.includeExisting() && !onlyMissing;
    const platform::LocalizedCollator& collator = platform::LocalizedCollator::current();

    // Points into the caller's lists, which stay alive for the whole call, so plug-ins are copied
    // only once the order is settled. The sort key is computed once per plug-in instead of at each
    // comparison.
    struct Entry {
        const AudioPlugin* plugin;
        int rank;
        platform::LocalizedCollator::SortKey name;
    };
    std::vector<Entry> kept;
    QSet<QString> keys;
    // Of several plug-ins with the same component key, the first that passes the tests is kept; as
    // the native list goes first, a native card wins over another. The key is recorded only after
    // the tests, so a refused plug-in does not block a later one with the same key.
    const auto consider = [&](const AudioPlugin& plugin) {
        if (!canCapture(plugin.effectiveType()))
            return;
        QString key = plugin.componentKey();
        if (unavailableNativeKeys_.contains(key) || (!replace && thumbnails.hasThumbnail(plugin)) || keys.contains(key))
            return;
        keys.insert(std::move(key));
        kept.push_back({&plugin, captureRank(plugin), collator.sortKey(plugin.name)});
    };
    for (const AudioPlugin& plugin : nativePlugins)
        consider(plugin);
    // Logic inserts another maker's plug-in as an Audio Unit only: a card without codes never goes in.
    for (const AudioPlugin& plugin : otherPlugins) {
        // Two ways in: a mark for capture in the DAW, or, for a request for missing pictures, no
        // visual at all. consider still applies its own tests, so a marked plug-in that has a
        // thumbnail goes in only when replace is true.
        if (!plugin.isNativeDAWPlugin && plugin.componentCodes() &&
            (tools_.service.isMarkedForDAWCapture(plugin) || (onlyMissing && !thumbnails.hasVisual(plugin))))
            consider(plugin);
    }

    std::sort(kept.begin(), kept.end(), [](const Entry& a, const Entry& b) {
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return a.name.compare(b.name) < 0;
    });
    QList<AudioPlugin> selection;
    selection.reserve(qsizetype(kept.size()));
    for (const Entry& entry : kept)
        selection.append(*entry.plugin);
    return selection;
}

// Gives the same order as the sort in capturablePlugins, rank first and then name, for callers
// that hold just two plug-ins; a change to one must be made in the other.
bool LogicVisualCapture::captureOrder(const AudioPlugin& a, const AudioPlugin& b,
                                      const platform::LocalizedCollator& collator) {
    const int rankA = captureRank(a);
    const int rankB = captureRank(b);
    if (rankA != rankB)
        return rankA < rankB;
    return collator.lessThan(a.name, b.name);
}

// Decides whether a sibling's picture may stand for this plug-in's. Code "m->s" on an audio effect
// gives monoToStereo; the same code on an instrument gives none, because the slot is tested first.
ChannelVariantKind LogicVisualCapture::reusableVariantKind(const AudioPlugin& plugin) {
    const auto code = plugin.variantCode();
    if (!code || !hasAudioFXSlot(plugin))
        return ChannelVariantKind::none;
    if (*code == QStringLiteral("m->s"))
        return ChannelVariantKind::monoToStereo;
    return isSurroundChannelConfig(*code) ? ChannelVariantKind::surround : ChannelVariantKind::none;
}

std::optional<AudioPlugin> LogicVisualCapture::variantWithVisual(const AudioPlugin& plugin) const {
    const QString family = plugin.familyKey();
    // Only a key with this prefix is matched against the library; any other ends the search
    // without a source.
    if (!family.startsWith(QStringLiteral("family:")))
        return std::nullopt;
    const QString key = plugin.componentKey();
    std::optional<AudioPlugin> source;
    int sourceRank = 0;
    for (const AudioPlugin& candidate : tools_.libraryPlugins()) {
        if (candidate.familyKey() != family || candidate.componentKey() == key ||
            !tools_.thumbnails.hasThumbnail(candidate))
            continue;
        const int rank = PluginVariant::visualRank(candidate.variantCode());
        // The lowest rank wins, and the strict comparison keeps the earlier of two equals: with
        // ranks 2, 1, 1 in library order, the second candidate is returned.
        if (!source || rank < sourceRank) {
            source = candidate;
            sourceRank = rank;
        }
    }
    return source;
}

void LogicVisualCapture::copyVisual(const AudioPlugin& source, const AudioPlugin& target) {
    // The path is looked up on the main thread, but the image is loaded on the calling one. A
    // missing path and a file that cannot be loaded end in the same unreadableImage error.
    const auto file = tools_.queue.invoke([&] { return tools_.thumbnails.fileURL(source.visualKey()); });
    const auto image = file ? ThumbnailStore::loadThumbnail(*file, maximumCopiedSide) : std::nullopt;
    if (!image)
        throw CaptureError(CaptureError::Case::unreadableImage);
    tools_.thumbnails.save(*image, target);
}

// False means that the plug-in still has to be captured in Logic, whether no variant fits, no
// sibling has a picture or the copy failed. True means that counts, marks, result line and journal
// are already updated, so the caller must not record the plug-in again.
bool LogicVisualCapture::reuseVariantVisual(const AudioPlugin& plugin) {
    const ChannelVariantKind kind = reusableVariantKind(plugin);
    if (kind == ChannelVariantKind::none)
        return false;
    const auto source = tools_.queue.invoke([&] { return variantWithVisual(plugin); });
    if (!source)
        return false;
    try {
        copyVisual(*source, plugin);
    } catch (...) {
        log(LogLevel::warning,
            plugin.name + QStringLiteral(" : visuel de « ") + source->name + QStringLiteral(" » non repris (") +
                VisualCaptureService::errorText(std::current_exception()) + QStringLiteral(") : capture dans Logic."));
        return false;
    }
    const QString message =
        QStringLiteral("visuel repris de « ") + source->name + QStringLiteral(" » (même interface ; variante ") +
        (kind == ChannelVariantKind::surround ? QStringLiteral("surround") : QStringLiteral("Mono → Stéréo")) +
        QStringLiteral(", sans passer par Logic)");
    // One invoke carries all the updates, so other main thread work cannot see the new count
    // without its result line.
    tools_.queue.invoke([&] {
        tools_.service.addCounts(1, 0, 1);
        tools_.service.clearMarks(plugin);
        tools_.service.appendResult(plugin.name, true, message);
        tools_.journal.log(LogLevel::success, plugin.name + QStringLiteral(" : ") + message + QLatin1Char('.'));
    });
    return true;
}

void LogicVisualCapture::logBatchRequest(const QList<AudioPlugin>& nativePlugins,
                                         const QList<AudioPlugin>& otherPlugins, bool onlyMissing,
                                         const std::optional<QString>& hiddenNote) {
    // Must come before the selection, which filters on the cached set: a mark stored since the
    // last refresh would otherwise be ignored.
    setUnavailableNativeKeys(tools_.marks.unavailableNativeKeys());
    const QList<AudioPlugin> selection = capturablePlugins(nativePlugins, otherPlugins, onlyMissing);
    qsizetype third = 0;
    qsizetype unmarked = 0;
    // Native plug-ins are counted by subtraction. A selection of 12 with 5 from other makers, 2 of
    // them unmarked, is journalled as 7 native and 5 others, 2 of those not marked. Unmarked ones
    // can occur only when onlyMissing let them in.
    for (const AudioPlugin& plugin : selection) {
        if (plugin.isNativeDAWPlugin)
            continue;
        ++third;
        if (!tools_.service.isMarkedForDAWCapture(plugin))
            ++unmarked;
    }

    QString line =
        QStringLiteral("Capture groupée via Logic Pro demandée : ") +
        Plural::counted(selection.size() - third, QStringLiteral("plugin natif"), QStringLiteral("plugins natifs")) +
        QStringLiteral(" sans image, ") +
        Plural::counted(third, QStringLiteral("plugin tiers"), QStringLiteral("plugins tiers")) +
        QStringLiteral(" à capturer via Logic");
    if (unmarked > 0)
        line += QStringLiteral(" (dont %1 sans visuel, non %2 en échec)")
                    .arg(QString::number(unmarked), Plural::word(unmarked, QStringLiteral("marqué")));
    if (hiddenNote)
        line += QStringLiteral(" (plugins visibles uniquement — ") + *hiddenNote + QLatin1Char(')');
    tools_.journal.log(LogLevel::info, line + QLatin1Char('.'));
    // Overwritten even with none, so a note that an earlier request left untaken cannot be
    // attached to this run.
    pendingHiddenNote_ = hiddenNote;

    if (const qsizetype count = unavailableNativeKeys_.size(); count > 0)
        tools_.journal.log(LogLevel::info,
                           Plural::counted(count, QStringLiteral("plugin natif"), QStringLiteral("plugins natifs")) +
                               QStringLiteral(" ") + Plural::word(count, QStringLiteral("absent")) +
                               QStringLiteral(" des menus de cette version de Logic : non ") +
                               Plural::word(count, QStringLiteral("proposé")) + QLatin1Char('.'));
    // Even an empty selection: the run refuses it with its own words.
    if (tools_.runner)
        tools_.runner(selection);
}

// Goes straight to the runner without the filters of capturablePlugins, so a plug-in that already
// has a picture or is marked unavailable is passed on too.
void LogicVisualCapture::startBatch(const AudioPlugin& plugin) {
    if (tools_.runner)
        tools_.runner({plugin});
}

// The plug-in is copied into the work, which may outlive the caller's reference. The completion is
// empty because captureFromOpenWindow reports its own result in the journal.
void LogicVisualCapture::capture(const AudioPlugin& plugin) {
    platform::Worker::runLong(
        this, [this, plugin] { captureFromOpenWindow(plugin); }, [](platform::WorkOutcome<void>) {}, tools_.queue);
}

void LogicVisualCapture::captureFromOpenWindow(const AudioPlugin& plugin) {
    // A batch's current window would become this card's picture, which every edition shows.
    if (tools_.queue.invoke([&] { return tools_.service.isRunning(); })) {
        log(LogLevel::error, failurePrefix + QStringLiteral("une capture est déjà en cours."));
        return;
    }
    try {
        // Nothing is passed over here: unlike in captureInLogic, a window that was open beforehand
        // is the very one wanted.
        const QImage image = tools_.windows.captureLogicPluginWindow({}, plugin.name);
        tools_.thumbnails.save(image, plugin);
        log(LogLevel::success,
            QStringLiteral("Visuel de « ") + plugin.name + QStringLiteral(" » capturé depuis Logic Pro."));
    } catch (const LogicCaptureError& error) {
        log(LogLevel::error, failurePrefix + error.description());
    } catch (const CaptureError& error) {
        log(LogLevel::error, failurePrefix + error.description());
        // Only a missing permission can be cured in the settings. The request is posted, so the
        // worker does not wait for them to open.
        if (error.kind() == CaptureError::Case::permissionDenied)
            tools_.queue.post([&permission = tools_.permission] { permission.openSettings(); });
    } catch (...) {
        log(LogLevel::error, failurePrefix + VisualCaptureService::errorText(std::current_exception()));
    }
}

// Clears the stored setting as well as the cached set; emptying the set alone would last only
// until logBatchRequest reads the marks again.
void LogicVisualCapture::clearUnavailableMarks() {
    tools_.defaults.remove(LogicNativeCatalog::unavailableKeysSetting());
    setUnavailableNativeKeys({});
    tools_.journal.log(LogLevel::info, QStringLiteral("Plugins natifs marqués indisponibles : marquage retiré, ils "
                                                      "seront de nouveau proposés à la capture."));
}

void LogicVisualCapture::markNativeUnavailable(const QString& componentKey) {
    tools_.marks.markNativeUnavailable(componentKey);
    // A copy is changed rather than the member, because setUnavailableNativeKeys compares its
    // argument with the member: a key inserted in place would look like no change and no signal
    // would be sent.
    QSet<QString> keys = unavailableNativeKeys_;
    keys.insert(componentKey);
    setUnavailableNativeKeys(keys);
}

// The signal goes out only for a real difference, and after the member is updated, so a directly
// connected slot that reads the set sees the new one.
void LogicVisualCapture::setUnavailableNativeKeys(const QSet<QString>& keys) {
    if (keys == unavailableNativeKeys_)
        return;
    unavailableNativeKeys_ = keys;
    emit unavailableNativeKeysChanged();
}

// Gives the note out once: the exchange leaves none behind, so a second call does not repeat it.
std::optional<QString> LogicVisualCapture::takePendingHiddenNote() {
    return std::exchange(pendingHiddenNote_, std::nullopt);
}

// None stands both for no installation found and for an installation whose version is not known.
std::optional<QString> LogicVisualCapture::dawVersion() const {
    const auto installation = LogicApp::preferredInstallation(tools_.workspace);
    return installation ? installation->version : std::nullopt;
}

QString LogicVisualCapture::helpText() const {
    return QStringLiteral(
        "Plugins natifs (Channel EQ, ChromaVerb, Alchemy…) et plugins tiers en échec hors Logic : insérés un par un "
        "sur une piste de test Instrument logiciel créée pour la capture puis supprimée (slot Instrument, MIDI FX ou "
        "premier slot Audio FX ; les tiers via Audio Units › fabricant › nom), puis leur fenêtre est capturée et "
        "refermée.");
}

// Posted without waiting, unlike the log of LogicPluginCapture. The level and text are copied and
// the journal is captured instead of this, so the line can be written after the call has returned;
// the journal must still exist by then.
void LogicVisualCapture::log(LogLevel level, const QString& message) const {
    tools_.queue.post([&journal = tools_.journal, level, message] { journal.log(level, message); });
}

} // namespace orvane::logic
