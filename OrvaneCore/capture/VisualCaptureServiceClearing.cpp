/*
 * Chooses which stored pictures to clear, asks for confirmation, moves them to the Trash and can
 * reset the capture marks; it also imports a picture picked by the user. The selection methods
 * compare the visible and hidden plugins with the pictures in the store, the confirm methods turn
 * the result into French text, and both routes meet in clearPictures. Two keys must be kept apart:
 * the picture key names a stored image and may be overridden, while the component key identifies
 * the plugin and its marks. A picture shown by a hidden plugin stays out of the selections, even
 * when a visible plugin shares it.
 */
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/library/PluginListKeys.h"
#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/visuals/SharedVisuals.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "family/French.h"
#include "platform/Worker.h"

#include <QImageReader>
#include <algorithm>

namespace orvane {

namespace {

// Reads each record's component and picture keys, from the list's known keys where it has them.
template <typename Visit> void forEachKeys(const QList<AudioPlugin>& plugins, Visit visit) {
    // The known keys are read by index, so they must follow the order of the plugins; with no
    // known keys, each record computes its own.
    const std::shared_ptr<const PluginListKeys> keys = PluginListKeys::known(plugins);
    for (qsizetype i = 0; i < plugins.size(); ++i) {
        const AudioPlugin& plugin = plugins[i];
        const QString component = keys ? keys->componentKeys()[i] : plugin.componentKey();
        // An override replaces the component key for the picture alone; the visitor still receives
        // both.
        const QString picture = plugin.visualKeyOverride ? *plugin.visualKeyOverride : component;
        visit(plugin, component, picture);
    }
}

} // namespace

// Both selections are computed in one go and one is moved out; the scope does not affect how
// hidden plugins or orphans are counted.
VisualCaptureService::ClearSelection VisualCaptureService::clearSelection(bool otherMakersOnly,
                                                                          const QList<AudioPlugin>& visible,
                                                                          const QList<AudioPlugin>& hidden) {
    ClearSelections selections = clearSelections(visible, hidden);
    return otherMakersOnly ? std::move(selections.otherMakers) : std::move(selections.all);
}

// The hidden pass must precede the visible one, which looks up hiddenPictures. Say the store holds
// A, B, C and D: a visible native plugin shows A, a visible third-party one B, a hidden one C, and
// nobody names D. If D qualifies as an orphan, the full selection is A, B, D, the third-party one
// is B, D, and both report one orphan and one kept hidden picture.
VisualCaptureService::ClearSelections VisualCaptureService::clearSelections(const QList<AudioPlugin>& visible,
                                                                            const QList<AudioPlugin>& hidden) {
    const QSet<QString>& existing = thumbnails_.existing();
    // The existing pictures some record names, by picture or component key: the others are orphans.
    // Sized once: most pictures are named, and a selection can hold them all.
    QSet<QString> named;
    named.reserve(existing.size());
    const auto name = [&](const QString& key) {
        if (existing.contains(key))
            named.insert(key);
    };
    ClearSelection all;
    QSet<QString> hiddenPictures;
    forEachKeys(hidden, [&](const AudioPlugin&, const QString& component, const QString& picture) {
        // Recorded even when the plugin has no picture, because these keys later decide which
        // marks survive.
        all.hiddenKeys.insert(component);
        hiddenPictures.insert(picture);
        name(picture);
        name(component);
    });
    ClearSelection others;
    all.keys.reserve(existing.size());
    others.keys.reserve(existing.size());
    forEachKeys(visible, [&](const AudioPlugin& plugin, const QString& component, const QString& picture) {
        // With an override, a picture may also be stored under the component key. Naming it keeps
        // it from passing for an orphan, though this record does not select it.
        if (component != picture)
            name(component);
        if (!existing.contains(picture))
            return;
        named.insert(picture);
        // The hidden plugin wins over a visible one sharing its picture, which is why this test
        // follows the naming but precedes both inserts.
        if (hiddenPictures.contains(picture))
            return;
        all.keys.insert(picture);
        if (!plugin.isNativeDAWPlugin)
            others.keys.insert(picture);
    });
    // Native keys are excluded from the orphans even if neither list names them.
    const QSet<QString>& natives = nativeKeys();
    const bool shared = thumbnails_.usesSharedFolder();
    for (const QString& key : existing) {
        // In the shared folder another edition may own a picture we do not know.
        if (named.contains(key) || natives.contains(key) || (shared && !SharedVisuals::isNativeKey(key)))
            continue;
        all.keys.insert(key);
        others.keys.insert(key);
        ++all.orphans;
    }
    // Walks a set, so two hidden plugins sharing one picture count once.
    for (const QString& picture : hiddenPictures)
        if (existing.contains(picture))
            ++all.keptHidden;
    // Copied before the return statement moves from the full selection.
    others.hiddenKeys = all.hiddenKeys;
    others.orphans = all.orphans;
    others.keptHidden = all.keptHidden;
    return {std::move(all), std::move(others)};
}

// Selects the maker's visible pictures, less those shared with another maker's visible plugin or
// with any hidden plugin, including a hidden one of the same maker. If X shows P1 and P2 and Y
// also shows P2, clearing X gives P1. Orphans are left out, as no record ties them to a maker.
QSet<QString> VisualCaptureService::manufacturerVisualKeys(const QString& manufacturer,
                                                           const QList<AudioPlugin>& visible,
                                                           const QList<AudioPlugin>& hidden) const {
    const QSet<QString>& existing = thumbnails_.existing();
    QSet<QString> own;
    QSet<QString> protectedKeys;
    for (const AudioPlugin& plugin : visible) {
        const QString picture = plugin.visualKey();
        if (existing.contains(picture))
            (plugin.manufacturer == manufacturer ? own : protectedKeys).insert(picture);
    }
    for (const AudioPlugin& plugin : hidden) {
        const QString picture = plugin.visualKey();
        if (existing.contains(picture))
            protectedKeys.insert(picture);
    }
    // Subtracting at the end makes the result independent of the order of the lists.
    return own.subtract(protectedKeys);
}

// Gives no text when nothing is hidden. For 3 families and 1 picture it gives « 3 plugins masqués
// non concernés : 1 visuel conservé »; with 0 pictures the part from the colon on is dropped.
std::optional<QString> VisualCaptureService::keptHiddenText(int hiddenFamilies, int keptPictures) {
    if (hiddenFamilies < 1)
        return std::nullopt;
    const QString p = hiddenFamilies == 1 ? QString() : QStringLiteral("s");
    QString text = QStringLiteral("%1 plugin%2 masqué%2 non concerné%2").arg(QString::number(hiddenFamilies), p);
    if (keptPictures >= 1)
        text += QStringLiteral(" : %1 %2")
                    .arg(QString::number(keptPictures),
                         keptPictures == 1 ? QStringLiteral("visuel conservé") : QStringLiteral("visuels conservés"));
    return text;
}

void VisualCaptureService::confirmClearVisuals(bool otherMakersOnly, const QList<AudioPlugin>& visible,
                                               const QList<AudioPlugin>& hidden) {
    const ClearSelection selection = clearSelection(otherMakersOnly, visible, hidden);
    // French uses the singular for 0 and 1, hence the tests against 2. In the full scope, 1 gives
    // « Effacer 1 visuel ? » and 5 gives « Effacer les 5 visuels ? ».
    const qsizetype c = selection.keys.size();
    const QString count = QString::number(c);
    const QString daw = French::de(Orvane::driver()->displayName());
    QString body;
    QString explanation;
    if (otherMakersOnly) {
        body = QStringLiteral("%1 %2 de plugins tiers")
                   .arg(count, c < 2 ? QStringLiteral("visuel") : QStringLiteral("visuels"));
        explanation = QStringLiteral("Seuls les visuels des plugins tiers visibles sont effacés ; ceux des plugins "
                                     "natifs %1 sont conservés. ")
                          .arg(daw);
    } else {
        body = c < 2 ? QStringLiteral("%1 visuel").arg(count) : QStringLiteral("les %1 visuels").arg(count);
        explanation =
            QStringLiteral("Les visuels de tous les plugins visibles, plugins natifs %1 compris, sont effacés. ")
                .arg(daw);
    }
    // The orphans are already part of the selected keys, so this sentence details the total and
    // does not add to it.
    if (selection.orphans > 0)
        explanation += QStringLiteral("Dont %1 %2 de plugins désinstallés. ")
                           .arg(QString::number(selection.orphans),
                                selection.orphans == 1 ? QStringLiteral("visuel") : QStringLiteral("visuels"));
    // Counts plugin families, not records, so the number can be lower than the length of the
    // hidden list.
    const std::optional<QString> kept = keptHiddenText(PluginLibrary::familyCount(hidden), selection.keptHidden);
    if (kept)
        explanation += *kept + QStringLiteral(". ");
    clearVisuals(selection.keys, QStringLiteral("Effacer %1 ?").arg(body), explanation,
                 otherMakersOnly ? QStringLiteral("des plugins tiers") : QStringLiteral("(tous)"), kept,
                 selection.hiddenKeys);
}

void VisualCaptureService::confirmClearManufacturerVisuals(const QString& manufacturer,
                                                           const QList<AudioPlugin>& visible,
                                                           const QList<AudioPlugin>& hidden) {
    const QSet<QString> keys = manufacturerVisualKeys(manufacturer, visible, hidden);
    const QSet<QString>& existing = thumbnails_.existing();
    QSet<QString> resetKeys;
    // Gathers the maker's components whether or not they have a picture: a plugin marked as failed
    // may have none, yet its mark can be reset.
    for (const AudioPlugin& plugin : visible)
        if (plugin.manufacturer == manufacturer)
            resetKeys.insert(plugin.componentKey());
    QList<AudioPlugin> ownHidden;
    QSet<QString> keptPictures;
    for (const AudioPlugin& plugin : hidden) {
        if (plugin.manufacturer != manufacturer)
            continue;
        ownHidden.append(plugin);
        // A component found in both lists keeps its marks, so this removal has to come after the
        // visible loop.
        resetKeys.remove(plugin.componentKey());
        // A set, so that a picture shared by several hidden plugins is announced once.
        if (existing.contains(plugin.visualKey()))
            keptPictures.insert(plugin.visualKey());
    }
    const std::optional<QString> kept = keptHiddenText(PluginLibrary::familyCount(ownHidden), int(keptPictures.size()));
    const qsizetype u = keys.size();
    const QString of = French::de(manufacturer);
    const QString title =
        QStringLiteral("Effacer %1 %2 ?")
            .arg(u < 2 ? QStringLiteral("%1 visuel").arg(u) : QStringLiteral("les %1 visuels").arg(u), of);
    QString explanation =
        QStringLiteral("Seuls les visuels des plugins visibles %1 sont effacés ; ceux des autres fabricants sont "
                       "conservés. ")
            .arg(of);
    if (kept)
        explanation += *kept + QStringLiteral(". ");
    clearManufacturerVisuals(keys, title, explanation, of, kept, resetKeys);
}

// Resets marks by exception: those of the hidden plugins stay and the others go, including marks
// of components found in neither list.
void VisualCaptureService::clearVisuals(const QSet<QString>& keys, const QString& title, const QString& explanation,
                                        const QString& scopeWords, const std::optional<QString>& kept,
                                        const QSet<QString>& hiddenKeys) {
    clearPictures(keys, title, explanation, scopeWords, kept, {.keepOnly = hiddenKeys, .remove = std::nullopt});
}

// Resets marks by list: those in resetKeys go, and other makers' marks are left alone.
void VisualCaptureService::clearManufacturerVisuals(const QSet<QString>& keys, const QString& title,
                                                    const QString& explanation, const QString& reportLabel,
                                                    const std::optional<QString>& hiddenSummary,
                                                    const QSet<QString>& resetKeys) {
    clearPictures(keys, title, explanation, reportLabel, hiddenSummary,
                  {.keepOnly = std::nullopt, .remove = resetKeys});
}

// Common end of both clear routes: refuse during a capture, confirm, move to the Trash, log, reset
// the marks if asked, then show a toast. Exactly one member of reset must be filled, because
// remove is dereferenced whenever keepOnly is absent. The explanation is taken by value, as the
// closing sentences are appended to it.
void VisualCaptureService::clearPictures(const QSet<QString>& keys, const QString& title, QString explanation,
                                         const QString& reportLabel, const std::optional<QString>& kept,
                                         const MarkReset& reset) {
    if (isRunning_) {
        report(QStringLiteral("Une capture est en cours : effacement des visuels impossible."), LogLevel::warning);
        return;
    }
    // With no picture to move there is no dialog, and so no reset of marks either.
    if (keys.isEmpty())
        return;
    const qsizetype n = keys.size();
    explanation += n > 1 ? QStringLiteral("Ils seront placés dans la Corbeille.")
                         : QStringLiteral("Il sera placé dans la Corbeille.");
    // Stays empty unless the shared-folder warning was added, so the journal mentions the shared
    // folder in the same cases as the dialog.
    std::optional<qsizetype> sharedCount;
    if (thumbnails_.usesSharedFolder()) {
        const qsizetype t = std::count_if(keys.begin(), keys.end(),
                                          [](const QString& key) { return !SharedVisuals::isNativeKey(key); });
        if (t > 0) {
            // The partial case is tested first: 1 of 5 gives « 1 de ces visuels », 1 of 1 « Ce
            // visuel », and 5 of 5 « Ces 5 visuels ».
            const QString who = t < n    ? QStringLiteral("%1 de ces visuels").arg(t)
                                : t == 1 ? QStringLiteral("Ce visuel")
                                         : QStringLiteral("Ces %1 visuels").arg(t);
            explanation +=
                QStringLiteral("\n\nAttention : les visuels des plugins tiers sont communs à toutes les apps "
                               "Orvane. %1 %2 aussi %3.")
                    .arg(who, t == 1 ? QStringLiteral("disparaîtra") : QStringLiteral("disparaîtront"),
                         French::de(SharedVisuals::otherAppsDescription()));
            sharedCount = t;
        }
    }
    const auto driver = Orvane::driver();
    const QString via = QStringLiteral("« à capturer via %1 »").arg(driver->shortName());
    platform::AlertRequest request;
    request.style = platform::AlertRequest::Style::Warning;
    request.title = title;
    request.text = explanation;
    request.buttons = {QStringLiteral("Placer dans la Corbeille"), QStringLiteral("Annuler")};
    request.destructiveButton = 0;
    request.checkboxTitle = QStringLiteral("Réinitialiser aussi les plugins marqués en échec ou %1").arg(via);
    request.checkboxChecked = true;
    // Button 0 is the Trash button, first in the list above; any other answer leaves before
    // pictures or marks change.
    const platform::AlertResponse answer = prompter_.alert(request);
    if (answer.button != 0)
        return;

    // The move can succeed in part: one failure is enough to turn the summary into a warning, and
    // the failures are logged one by one below it.
    const ThumbnailStore::TrashOutcome outcome = thumbnails_.trashThumbnails(keys);
    const LogLevel level = outcome.failures.isEmpty() ? LogLevel::success : LogLevel::warning;
    const QString moved = QStringLiteral("%1 %2 dans la Corbeille")
                              .arg(QString::number(outcome.moved), outcome.moved > 1 ? QStringLiteral("visuels placés")
                                                                                     : QStringLiteral("visuel placé"));
    QString line = QStringLiteral("Visuels %1 : %2").arg(reportLabel, moved);
    if (sharedCount)
        line += QStringLiteral(" (dont %1 du dossier commun, aussi effacés des autres apps)").arg(*sharedCount);
    if (const qsizetype f = outcome.failures.size())
        line += QStringLiteral(", %1 %2").arg(QString::number(f),
                                              f < 2 ? QStringLiteral("échec") : QStringLiteral("échecs"));
    if (kept)
        line += QStringLiteral(" — ") + *kept;
    journal().log(level, line + QLatin1Char('.'));
    for (const QString& failure : outcome.failures)
        journal().log(LogLevel::error, QStringLiteral("  ") + failure);

    // The marks follow the checkbox and not the outcome of the move, so they are reset even if
    // some pictures could not be moved.
    if (answer.checkboxChecked) {
        // Counted before any set changes.
        const auto resetOf = [&](const QSet<QString>& marks) {
            // For marks A, B and C, a keepOnly of B returns A and C, while a remove of B returns B
            // alone.
            QSet<QString> gone;
            for (const QString& key : marks)
                if (reset.keepOnly ? !reset.keepOnly->contains(key) : reset.remove->contains(key))
                    gone.insert(key);
            return gone;
        };
        const QSet<QString> failedGone = resetOf(failedKeys_);
        const QSet<QString> dawGone = resetOf(dawFallbackKeys_);
        const QSet<QString> crashedGone = resetOf(crashedKeys_);
        // Each signal follows the change to its own set, so a directly connected slot of the first
        // one still sees the other two sets unreduced.
        failedKeys_.subtract(failedGone);
        emit failedKeysChanged();
        dawFallbackKeys_.subtract(dawGone);
        emit dawFallbackKeysChanged();
        crashedKeys_.subtract(crashedGone);
        emit crashedKeysChanged();
        // Saving waits until the three sets have their final content.
        saveFailedKeys();
        saveMarks();
        const qsizetype rf = failedGone.size(), rd = dawGone.size(), rc = crashedGone.size();
        QString marks = QStringLiteral("%1 %2 en échec de capture %3, %4 %5 %6 %7")
                            .arg(QString::number(rf), rf < 2 ? QStringLiteral("plugin") : QStringLiteral("plugins"),
                                 rf < 2 ? QStringLiteral("réinitialisé") : QStringLiteral("réinitialisés"),
                                 QString::number(rd), rd < 2 ? QStringLiteral("marquage") : QStringLiteral("marquages"),
                                 via, rd < 2 ? QStringLiteral("retiré") : QStringLiteral("retirés"));
        if (rc > 0)
            marks += QStringLiteral(" (dont %1 plantage%2)")
                         .arg(QString::number(rc), rc == 1 ? QString() : QStringLiteral("s"));
        journal().log(LogLevel::info, marks + QStringLiteral(" : un nouveau scan les retentera."));
    } else {
        const qsizetype failed = failedKeys_.size();
        journal().log(LogLevel::info, QStringLiteral("Marquages conservés : %1 %2 en échec, %3 %4.")
                                          .arg(QString::number(failed),
                                               failed < 2 ? QStringLiteral("plugin") : QStringLiteral("plugins"),
                                               QString::number(dawFallbackKeys_.size()), via));
    }
    // The toast is shorter than the journal line: it omits the shared count and the number of
    // failures, which still show through its warning style.
    journal().showToast(level == LogLevel::success ? ToastStyle::success : ToastStyle::warning,
                        moved + (kept ? QStringLiteral(" (%1)").arg(*kept) : QString()) + QLatin1Char('.'));
}

void VisualCaptureService::chooseImage(const AudioPlugin& plugin) {
    platform::OpenPanelRequest request;
    request.message = QStringLiteral("Choisissez une image pour %1").arg(French::quoted(plugin.name));
    // Offers the formats that the Qt image plugins present at run time can read.
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        request.allowedSuffixes.append(QString::fromLatin1(format));
    const std::optional<QStringList> files = prompter_.openPanel(request);
    // No answer and an empty list both count as giving up, and nothing is logged.
    if (!files || files->isEmpty())
        return;
    // Only the first file is used. The worker receives copies of the path and the plugin, as the
    // caller's reference may be gone by then, but a bare pointer to the store, which must outlive
    // the job.
    const QString file = files->constFirst();
    // The store reads and encodes on the worker and hands the new picture to the main thread.
    platform::Worker::run(
        this, [store = &thumbnails_, file, plugin] { store->importImage(file, plugin); },
        [this, name = plugin.name](platform::WorkOutcome<void> outcome) {
            if (outcome.isSuccess())
                journal().log(LogLevel::success, QStringLiteral("Image importée pour %1.").arg(French::quoted(name)));
            else
                journal().log(LogLevel::error, QStringLiteral("Import : ") + errorText(outcome.error()));
        },
        queue());
}

} // namespace orvane
