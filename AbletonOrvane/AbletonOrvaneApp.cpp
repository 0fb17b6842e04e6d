#include "AbletonOrvane/AbletonOrvaneApp.h"

#include "AbletonOrvane/bridge/AbletonUserLibrary.h"
#include "AbletonOrvane/bridge/BridgeMonitor.h"
#include "AbletonOrvane/bridge/BridgeToken.h"
#include "AbletonOrvane/bridge/RemoteScriptInstaller.h"
#include "AbletonOrvane/capture/LiveVisualCapture.h"
#include "AbletonOrvane/driver/AbletonDAWDriver.h"
#include "AbletonOrvane/startup/AbletonStartUp.h"
#include "OrvaneCore/insertion/DAWWarningCenter.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/shell/AppCoordinator.h"
#include "platform/MainBundle.h"

#include <QDir>

namespace orvane::live {

namespace {

// 9871 unless ORVANE_BRIDGE_PORT names another (tests, the demo).
quint16 bridgePort() {
    bool ok = false;
    const int port = qEnvironmentVariableIntValue("ORVANE_BRIDGE_PORT", &ok);
    return ok && port > 0 && port < 65536 ? quint16(port) : BridgeClient::defaultPort;
}

BridgeClient::Environment clientEnvironment() {
    BridgeClient::Environment environment;
    environment.port = bridgePort();
    // The token beside the installed script, wherever the User Library is found at that moment.
    environment.token = []() -> std::optional<QString> {
        const auto location = AbletonUserLibrary::location();
        if (location.kind != AbletonUserLibrary::Location::Kind::found)
            return std::nullopt;
        return BridgeToken::read(
            QDir(RemoteScriptInstaller::scriptFolder(location.path)).filePath(BridgeToken::fileName()));
    };
    return environment;
}

} // namespace

EditionProgram::Edition AbletonOrvaneApp::edition() {
    return {.appName = appName, .makeDriver = [] {
                AbletonDAWDriver::Environment environment;
                environment.client = clientEnvironment();
                environment.resources = platform::MainBundle::shared().resourcesPath;
                environment.reloadLibrary = [] { AppCoordinator::shared().library().loadCachedExternalPlugins(); };
                environment.rescanLibrary = [] { AppCoordinator::shared().library().scan(); };
                return std::make_shared<AbletonDAWDriver>(environment);
            }};
}

int AbletonOrvaneApp::run(int& argc, char** argv) {
    BridgeClient::appStartDate();
    EditionProgram program(edition());

    std::optional<BridgeMonitor> monitor;
    AbletonStartUp startUp({
        .installRemoteScript =
            [] { RemoteScriptInstaller(platform::MainBundle::shared().resourcesPath).installRemoteScriptIfNeeded(); },
        .startMonitor =
            [&monitor] {
                monitor.emplace(
                    BridgeClient(clientEnvironment()), DAWWarningCenter::shared(),
                    [](LogLevel level, const QString& message) { InsertionCenter::shared().log(level, message); },
                    BridgeClient::appStartDate());
                monitor->start();
            },
        .cleanUpLeftoverCaptureTracks =
            [](const QString& reason) { LiveVisualCapture::shared().cleanUpLeftoverCaptureTracks(reason); },
    });
    QObject::connect(&program, &EditionProgram::launchFinished, &program, [&startUp] { startUp.afterLaunch(); });
    return program.run(argc, argv);
}

} // namespace orvane::live
