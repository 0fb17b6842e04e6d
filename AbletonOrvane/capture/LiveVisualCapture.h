#pragma once
// Photographing plug-ins and Live's devices inside Ableton Live on a temporary track. For now the
// edition's entry points only: it captures nothing yet, and the start-up's removal of capture
// tracks left by an interrupted run has nothing to remove until the Live capture exists.

#include "OrvaneCore/model/DAWVisualCapture.h"

#include <memory>

namespace orvane::live {

class LiveVisualCapture : public DAWVisualCapture {
    Q_OBJECT

public:
    using DAWVisualCapture::DAWVisualCapture;

    static LiveVisualCapture& shared();
    static std::unique_ptr<LiveVisualCapture> makeShared();

    // Removes the temporary tracks an interrupted capture left in Live's Set; `reason` names
    // the moment in the journal ("lancement de l'app").
    void cleanUpLeftoverCaptureTracks(const QString& reason);

    bool canCapture(PluginType type) const override;
    QList<AudioPlugin> capturablePlugins(const QList<AudioPlugin>& nativePlugins,
                                         const QList<AudioPlugin>& otherPlugins, bool onlyMissing) const override;
    void logBatchRequest(const QList<AudioPlugin>& nativePlugins, const QList<AudioPlugin>& otherPlugins,
                         bool onlyMissing, const std::optional<QString>& hiddenNote) override;
    void startBatch(const AudioPlugin& plugin) override;
    void capture(const AudioPlugin& plugin) override;
    QSet<QString> unavailableNativeKeys() const override;
    void clearUnavailableMarks() override;
    std::optional<QString> dawVersion() const override;
    QString helpText() const override;
    QString symbolName() const override;
};

} // namespace orvane::live
