#pragma once
// A capture through the DAW for tests: what it offers comes from its public fields, and every
// request it gets is recorded.
//     auto capture = std::make_shared<FakeDAWVisualCapture>();
//     driver->answers.visualCapture = capture;

#include "OrvaneCore/model/DAWVisualCapture.h"

#include <functional>

namespace orvane::testing {

class FakeDAWVisualCapture : public DAWVisualCapture {
public:
    struct BatchRequest {
        QList<AudioPlugin> natives;
        QList<AudioPlugin> thirdParty;
        bool onlyMissing = false;
        std::optional<QString> hiddenNote;
    };

    bool canCapture(PluginType) const override { return true; }
    // Every plug-in of both lists that `capturable` accepts (all of them by default).
    QList<AudioPlugin> capturablePlugins(const QList<AudioPlugin>& nativePlugins,
                                         const QList<AudioPlugin>& otherPlugins, bool onlyMissing) const override;
    void logBatchRequest(const QList<AudioPlugin>& nativePlugins, const QList<AudioPlugin>& otherPlugins,
                         bool onlyMissing, const std::optional<QString>& hiddenNote) override {
        batchRequests.append({nativePlugins, otherPlugins, onlyMissing, hiddenNote});
    }
    void startBatch(const AudioPlugin& plugin) override { startedBatches.append(plugin); }
    void capture(const AudioPlugin& plugin) override { captured.append(plugin); }
    QSet<QString> unavailableNativeKeys() const override { return unavailable; }
    // Empties the unavailable keys and tells the views.
    void clearUnavailableMarks() override;
    std::optional<QString> dawVersion() const override { return version; }
    QString helpText() const override { return help; }
    QString symbolName() const override { return symbol; }

    std::function<bool(const AudioPlugin&)> capturable{};
    QSet<QString> unavailable;
    std::optional<QString> version;
    QString help = QStringLiteral("Les plugins s'ouvrent dans le DAW, un par un.");
    QString symbol = QStringLiteral("music.note.house");

    QList<BatchRequest> batchRequests;
    QList<AudioPlugin> startedBatches;
    QList<AudioPlugin> captured;
    int unavailableClears = 0;
};

} // namespace orvane::testing
