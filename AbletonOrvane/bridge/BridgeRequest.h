#pragma once
// The twelve commands the edition sends to OrvaneBridge, each built fresh as one JSON object with
// its snake-case keys, and the time-out each sender gives it. The session, the diagnostics, the
// list refreshes and the Live capture build their requests here and nowhere else.

#include "OrvaneCore/model/StripCleanup.h"

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::live {

class BridgeRequest {
public:
    BridgeRequest() = delete;

    // Time-outs in seconds.
    static constexpr double sessionPingTimeout = 3;
    static constexpr double diagnosticPingTimeout = 10;
    static constexpr double loadTimeout = 10;
    static constexpr double clearTimeout = 10;
    static constexpr double pluginListTimeout = 90; // per attempt, sent waiting for the script
    static constexpr double nativeListTimeout = 60;
    static constexpr double browserStatsTimeout = 120;
    static constexpr double capturePrepareTimeout = 20;
    static constexpr double captureCleanupTimeout = 10;
    static constexpr double removeCaptureTracksTimeout = 10; // per attempt, sent waiting for the script

    // The journal labels of the two requests sent waiting for a starting Live.
    static QString pluginListLabel() { return QStringLiteral("lecture de la liste des plugins"); }
    static QString removeCaptureTracksLabel() { return QStringLiteral("pistes de capture restantes vérifiées"); }

    static QJsonObject ping();
    // A Live device; "uri" only when the device record has one.
    static QJsonObject loadURI(const QString& name, const QString& category, const std::optional<QString>& uri);
    // A VST3 or VST2 plug-in by its browser path.
    static QJsonObject loadPath(const QStringList& path);
    static QJsonObject loadAU(const QString& manufacturer, const QString& name);
    // "what": "audioFX", "instrument" or "all".
    static QJsonObject clearDevices(StripCleanup cleanup);
    static QJsonObject pluginList();
    static QJsonObject nativeList();
    static QJsonObject browserStats();
    // "path" only when the capture passes one.
    static QJsonObject capturePrepare(const QString& manufacturer, const QString& name,
                                      const std::optional<QStringList>& path);
    // "load" and "reuse_track" both carry `again`: false for a device's first request, true after.
    static QJsonObject nativeCapturePrepare(const QString& name, const QString& category,
                                            const std::optional<QString>& uri, bool again);
    static QJsonObject captureCleanup();
    static QJsonObject removeCaptureTracks();
};

} // namespace orvane::live
