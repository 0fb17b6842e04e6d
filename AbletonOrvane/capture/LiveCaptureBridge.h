#pragma once
// The edition's side of OrvaneBridge's four capture commands: load a plug-in on the temporary
// track "Orvane (capture)", create that track and load one of Live's devices on it, delete it and
// reselect the track chosen before, and delete the capture tracks an earlier capture left. Each
// call blocks its thread (a capture's worker) for at most the command's time-out, keeps nothing,
// and sends its journal lines to the main thread in order.

#include "AbletonOrvane/bridge/BridgeClient.h"
#include "AbletonOrvane/bridge/BridgeReply.h"
#include "AbletonOrvane/driver/LiveNativeCatalog.h"
#include "AbletonOrvane/driver/LivePluginSource.h"
#include "OrvaneCore/model/DAWSession.h"
#include "OrvaneCore/model/LogLevel.h"
#include "OrvaneCore/model/PluginFormat.h"
#include "platform/MainQueue.h"
#include "platform/Workspace.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace orvane {
class Journal;
}

namespace orvane::live {

class LiveCaptureBridge {
public:
    static QString captureTrackName() { return QStringLiteral("Orvane (capture)"); }

    // What "capture_prepare" loaded.
    struct Prepared {
        QString device;
        QString track;
        std::optional<QString> previousTrack;
        std::optional<QString> match;
        // Live's window attributes of the device as one line; present even when empty.
        std::optional<QString> windowAPI;
        qint64 leftoverTracks = 0;

        bool operator==(const Prepared&) const = default;
    };

    // What "native_capture_prepare" did, with Live's view arranged for the device as one line.
    struct NativePrepared {
        QString device;
        QString track;
        std::optional<QString> previousTrack;
        QString view;

        bool operator==(const NativePrepared&) const = default;
    };

    // The journal line of "capture_cleanup".
    struct CleanupSummary {
        LogLevel level = LogLevel::info;
        QString message; // "nettoyage — …"

        bool operator==(const CleanupSummary&) const = default;
    };

    // The tracks "remove_capture_tracks" deleted.
    struct RemovedTrack {
        qint64 index = 0;
        QStringList devices;

        bool operator==(const RemovedTrack&) const = default;
    };
    struct LeftoverSummary {
        std::vector<RemovedTrack> removed;
        std::optional<QString> restoredTrack;

        // "2 pistes « Orvane (capture) » supprimées (n° 4 : A, B ; n° 5, vide), piste « X » resélectionnée."
        QString text() const;

        bool operator==(const LeftoverSummary&) const = default;
    };

    // `reloadLibrary` runs on the main thread once Live reported a plug-in type not stored before.
    LiveCaptureBridge(BridgeClient client, LivePluginSource source, Journal& journal, platform::MainQueue& queue,
                      const platform::Workspace& workspace, std::function<void()> reloadLibrary = {});

    // `path` is Live's browser path, for a plug-in that is no Audio Unit. Throws LiveCaptureError.
    Prepared prepare(const QString& manufacturer, const QString& name, const std::optional<QStringList>& path,
                     PluginFormat format, const QString& componentKey) const;
    // First with `load` false (the track alone), then true. Throws LiveCaptureError.
    NativePrepared prepareNative(const LiveNativeCatalog::Device& device, bool load) const;
    // Throws LiveCaptureError only when the exchange fails or the script is too old.
    CleanupSummary cleanup() const;
    // None from a script that predates the command. Throws LiveCaptureError.
    std::optional<LeftoverSummary> removeLeftoverTracks() const;

    // Throws LiveCaptureError scriptTooOld when the reply is the old script's answer to an unknown
    // command.
    static void unknownCommandScriptVersion(const BridgeReply& reply);

    // Queues one journal line for the main thread; lines keep the order they were queued in.
    void logOnMainActor(LogLevel level, const QString& message) const;

private:
    // The reply of one exchange; a failed exchange becomes LiveCaptureError bridge.
    BridgeReply sent(const std::function<QJsonObject()>& exchange) const;
    DAWSession::Log log() const;

    BridgeClient client_;
    mutable LivePluginSource source_;
    Journal& journal_;
    platform::MainQueue& queue_;
    const platform::Workspace& workspace_;
    std::function<void()> reloadLibrary_;
};

} // namespace orvane::live
