#pragma once
// One operation with Live for the insertion centre: the environment line, one load (a Live device
// by its URI, a VST by its browser path, an Audio Unit by maker and name) or one clean-up of the
// selected track, each a single OrvaneBridge request. Runs on the core's insertion worker and
// blocks it for at most the request's time-out; keeps nothing between calls.

#include "AbletonOrvane/bridge/BridgeClient.h"
#include "AbletonOrvane/bridge/BridgeReply.h"
#include "AbletonOrvane/driver/LiveNativeCatalog.h"
#include "AbletonOrvane/driver/LivePluginSource.h"
#include "OrvaneCore/model/DAWSession.h"
#include "OrvaneCore/model/PluginFormat.h"
#include "platform/AppPaths.h"
#include "platform/MainQueue.h"
#include "platform/Workspace.h"

#include <QString>
#include <functional>

namespace orvane::live {

class AbletonSession : public DAWSession {
public:
    // `reloadLibrary` reloads the library's cached external plug-ins; it is posted to the main
    // queue, not awaited, once Live reported a type not stored before.
    AbletonSession(Log log, BridgeClient client, LiveNativeCatalog catalog, LivePluginSource source,
                   std::function<void()> reloadLibrary, platform::MainQueue& queue = platform::MainQueue::shared(),
                   const platform::Workspace& workspace = platform::Workspace::shared(),
                   const platform::AppPaths& paths = platform::AppPaths::shared());

    void logEnvironment() override;
    QString insert(const InsertionRequest& request) override;
    QString clear(StripCleanup cleanup) override;

    // Stores the type Live reports in a VST load's "added" (1 instrument, 2 effect, 4 MIDI
    // processor) and, when it is new, logs it and runs `learned`. The Live capture calls it too.
    static void learnPluginTypeFromReply(const BridgeReply& reply, const QString& componentKey, PluginFormat format,
                                         LivePluginSource& source, const Log& log,
                                         const std::function<void()>& learned);

private:
    bool liveIsRunning() const;
    BridgeReply sent(const QJsonObject& request, double timeout) const;

    Log log_;
    BridgeClient client_;
    LiveNativeCatalog catalog_;
    LivePluginSource source_;
    std::function<void()> reloadLibrary_;
    platform::MainQueue& queue_;
    const platform::Workspace& workspace_;
    platform::AppPaths paths_;
};

} // namespace orvane::live
