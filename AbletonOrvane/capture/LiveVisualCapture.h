#pragma once
// The capture inside Ableton Live as the core sees it: which plug-ins and Live devices a batch
// would photograph and in which order, the journalled request of a batch and the batch of one
// plug-in (both handed to the batch run), the devices Live's browser no longer offers (kept in
// memory, forgotten at every launch), Live's version, the help text and the symbol. Main thread.

#include "OrvaneCore/model/DAWVisualCapture.h"
#include "platform/AppPaths.h"
#include "platform/Workspace.h"

#include <QList>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace orvane {
class InsertionCenter;
class ThumbnailStore;
class VisualCaptureService;
} // namespace orvane

namespace orvane::live {

class LiveVisualCapture : public DAWVisualCapture {
    Q_OBJECT

public:
    // The batch run, given the plug-ins to capture in order.
    using Runner = std::function<void(const QList<AudioPlugin>& plugins)>;

    LiveVisualCapture(VisualCaptureService& service, ThumbnailStore& thumbnails, InsertionCenter& journal,
                      const platform::Workspace& workspace, Runner runner,
                      const platform::AppPaths& paths = platform::AppPaths::shared(), QObject* parent = nullptr);

    static LiveVisualCapture& shared();
    static std::unique_ptr<LiveVisualCapture> makeShared();

    // Removes the temporary tracks an interrupted capture left in Live's Set; `reason` names
    // the moment in the journal ("lancement de l'app").
    void cleanUpLeftoverCaptureTracks(const QString& reason);

    bool canCapture(PluginType type) const override;
    // Live's devices that need a picture, then the other makers' plug-ins Live must show, one per
    // picture key, in capture order.
    QList<AudioPlugin> capturablePlugins(const QList<AudioPlugin>& nativePlugins,
                                         const QList<AudioPlugin>& otherPlugins, bool onlyMissing) const override;
    void logBatchRequest(const QList<AudioPlugin>& nativePlugins, const QList<AudioPlugin>& otherPlugins,
                         bool onlyMissing, const std::optional<QString>& hiddenNote) override;
    // The plug-in alone, whatever the selection would say of it.
    void startBatch(const AudioPlugin& plugin) override;
    void capture(const AudioPlugin& plugin) override;
    QSet<QString> unavailableNativeKeys() const override { return unavailableNativeKeys_; }
    void clearUnavailableMarks() override;
    // The first installation's version.
    std::optional<QString> dawVersion() const override;
    QString helpText() const override;
    QString symbolName() const override { return QStringLiteral("waveform"); }

    // A device Live's browser does not offer: no longer proposed until the marks are cleared.
    void markNativeUnavailable(const QString& componentKey);
    // The note on hidden plug-ins of the last request, which the batch start takes once.
    std::optional<QString> takePendingHiddenNote();

private:
    void setUnavailableNativeKeys(const QSet<QString>& keys);

    VisualCaptureService& service_;
    ThumbnailStore& thumbnails_;
    InsertionCenter& journal_;
    const platform::Workspace& workspace_;
    Runner runner_;
    const platform::AppPaths& paths_;
    std::optional<QString> pendingHiddenNote_;
    QSet<QString> unavailableNativeKeys_;
};

} // namespace orvane::live
