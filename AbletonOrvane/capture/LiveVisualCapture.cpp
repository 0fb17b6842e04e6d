/*
 * Selects the plug-ins that need a picture taken inside Live and hands them to the runner, which
 * carries out the batch. A batch request filters both plug-in lists, writes a journal line from
 * the result, stores the note on hidden plug-ins and only then calls the runner. The selection is
 * worked out anew from the stores and marks at each request, so it can change between two of them.
 * A request for a single plug-in goes straight to the runner, without filter, journal line or
 * note.
 */
#include "AbletonOrvane/capture/LiveVisualCapture.h"

#include "AbletonOrvane/bridge/AbletonApp.h"
#include "AbletonOrvane/capture/LiveCaptureOrder.h"
#include "AbletonOrvane/capture/LiveCaptureTexts.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/model/Plural.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"

namespace orvane::live {

// The services, stores, workspace and paths are held by reference and must outlive this object.
// The callback given to `marks_` captures `this` and turns its calls into the signal.
LiveVisualCapture::LiveVisualCapture(VisualCaptureService& service, ThumbnailStore& thumbnails,
                                     InsertionCenter& insertions, const platform::Workspace& workspace, Runner runner,
                                     const platform::AppPaths& paths, std::optional<ItemCapture> items, QObject* parent)
    : DAWVisualCapture(parent), service_(service), thumbnails_(thumbnails), insertions_(insertions),
      workspace_(workspace), runner_(std::move(runner)), paths_(paths), items_(std::move(items)),
      marks_([this] { emit unavailableNativeKeysChanged(); }) {}

bool LiveVisualCapture::canCapture(PluginType type) const {
    return type == PluginType::instrument || type == PluginType::effect || type == PluginType::musicEffect ||
           type == PluginType::generator;
}

QList<AudioPlugin> LiveVisualCapture::capturablePlugins(const QList<AudioPlugin>& nativePlugins,
                                                        const QList<AudioPlugin>& otherPlugins,
                                                        bool onlyMissing) const {
    // `onlyMissing` wins over the service's setting: with both on, existing pictures are not
    // replaced.
    const bool replace = service_.includeExisting() && !onlyMissing;
    const QSet<QString>& pictured = thumbnails_.existing();
    // Picture keys already taken: the first plug-in met with a key is the one kept.
    QSet<QString> taken;
    QList<AudioPlugin> selection;
    const auto keep = [&](const AudioPlugin& plugin, QString key) {
        if (taken.contains(key))
            return;
        taken.insert(std::move(key));
        selection.append(plugin);
    };

    // Devices go first, so on a shared picture key a device is kept over another maker's plug-in.
    // One marked unavailable is skipped even when pictures are being replaced.
    for (const AudioPlugin& plugin : nativePlugins) {
        if (!plugin.isNativeDAWPlugin || marks_.unavailableNativeKeys().contains(plugin.componentKey()))
            continue;
        QString key = plugin.visualKey();
        if (replace || !pictured.contains(key))
            keep(plugin, std::move(key));
    }
    // A VST of unknown type passes although `canCapture` may refuse its type.
    for (const AudioPlugin& plugin : otherPlugins) {
        // Live loads an Audio Unit by its codes, any other plug-in by its place in the browser.
        if (plugin.isNativeDAWPlugin || !(canCapture(plugin.effectiveType()) || plugin.isVSTOfUnknownType()) ||
            !(plugin.browserPath || plugin.componentCodes()))
            continue;
        QString key = plugin.visualKey();
        if (!replace && pictured.contains(key))
            continue;
        // Unlike for a device, a missing picture is not enough here: an unmarked plug-in gets in
        // only with `onlyMissing`, and then only if the store has no visual for it.
        if (service_.isMarkedForDAWCapture(plugin) || (onlyMissing && !thumbnails_.hasVisual(plugin, key)))
            keep(plugin, std::move(key));
    }
    // Sorting comes last, so duplicate keys are settled by the order of the lists received, not by
    // capture order.
    return LiveCaptureOrder::sorted(std::move(selection));
}

// The journal counts and the batch come from this one selection, so they agree with each other.
void LiveVisualCapture::logBatchRequest(const QList<AudioPlugin>& nativePlugins, const QList<AudioPlugin>& otherPlugins,
                                        bool onlyMissing, const std::optional<QString>& hiddenNote) {
    const QList<AudioPlugin> selection = capturablePlugins(nativePlugins, otherPlugins, onlyMissing);
    qsizetype devices = 0;
    qsizetype unmarked = 0;
    for (const AudioPlugin& plugin : selection) {
        if (plugin.isNativeDAWPlugin)
            ++devices;
        else if (!service_.isMarkedForDAWCapture(plugin))
            ++unmarked;
    }

    QString line =
        QStringLiteral("Capture groupée via Ableton Live demandée : ") +
        Plural::counted(devices, QStringLiteral("appareil natif"), QStringLiteral("appareils natifs")) +
        QStringLiteral(" et ") +
        Plural::counted(selection.size() - devices, QStringLiteral("plugin tiers"), QStringLiteral("plugins tiers")) +
        QStringLiteral(" à capturer via Live");
    // Unmarked plug-ins are part of the other makers' count, not added to it: 5 selected with 2
    // devices and 1 unmarked reads as 2 devices and 3 plug-ins, of which 1 without a picture.
    if (unmarked > 0)
        line += QStringLiteral(" (dont %1 sans visuel, non %2 en échec)")
                    .arg(QString::number(unmarked), Plural::word(unmarked, QStringLiteral("marqué")));
    if (hiddenNote)
        line += QStringLiteral(" (plugins visibles uniquement — ") + *hiddenNote + QLatin1Char(')');
    insertions_.log(LogLevel::info, line + QLatin1Char('.'));

    // Set before the runner is called, so the note is already in place when the batch starts.
    marks_.setPendingHiddenNote(hiddenNote);
    // Even an empty selection: the batch start refuses it with its own words.
    if (runner_)
        runner_(selection);
}

// Does nothing when no runner was given.
void LiveVisualCapture::startBatch(const AudioPlugin& plugin) {
    if (runner_)
        runner_({plugin});
}

// None when no installation is found, or when the first one has no known version; later
// installations are not tried.
std::optional<QString> LiveVisualCapture::dawVersion() const {
    const auto installations = AbletonApp::installations(workspace_, paths_);
    return installations.empty() ? std::nullopt : installations.front().version;
}

QString LiveVisualCapture::helpText() const {
    return LiveCaptureTexts::helpText();
}

} // namespace orvane::live
