#pragma once
// The simulated Live as a child process for end-to-end tests: its preferences choose OrvaneBridge,
// the edition's installer puts the shipped script and a token into the User Library of the tree's
// home, and the runner serves the script on a free loopback port over the tree's plug-in folders.

#include "AbletonOrvane/bridge/BridgeClient.h"
#include "OrvaneCore/insertion/AXNode.h"
#include "tests/support/live/PluginFolderTree.h"

#include <QJsonObject>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>

#include <optional>

namespace orvane::live::testing {

class SimulatedLive {
public:
    explicit SimulatedLive(const PluginFolderTree& tree);
    ~SimulatedLive();

    // The plug-ins most tests need: the VST3 instrument "Pad" and the Audio Unit effect "Verb" of "Acme".
    static void writeAcmePlugins(const PluginFolderTree& tree);

    // Installs the script and starts the runner; `description` is the Set of the runner's JSON
    // description (its plug-ins come from the tree). The failure's text, or an empty text.
    QString start(const QJsonObject& description = {});
    // The same through a program that runs the runner (Live's bundle), with more environment.
    QString start(const QJsonObject& description, const QString& program, const QProcessEnvironment& extra);
    // The process started: the runner, or the program.
    QProcess& process() { return process_; }
    // The running script's port.
    quint16 port() const { return port_; }
    QString scriptFolder() const { return scriptFolder_; }
    enum class Token { installed, none, wrong };
    // A client of the script's port on that clock and queue, sending the installed token, none, or another one;
    // it takes Live for running while `liveIsRunning` says so, or always.
    BridgeClient client(platform::Clock& clock, platform::MainQueue& queue, Token token = Token::installed,
                        BridgeClient::LiveProbe liveIsRunning = {}) const;
    // The Set as the runner last wrote it; an empty object until it did.
    QJsonObject state() const;

    // The windows of the tree served under `pid` (the launcher's), read through the shared
    // accessibility service.
    static QList<AXNode> windowsInTree(qint64 pid);
    // The first element of `node`'s subtree (pre-order) whose identifier is `identifier`.
    static std::optional<AXNode> identified(const AXNode& node, const QString& identifier);

private:
    const PluginFolderTree& tree_;
    QProcess process_;
    QString scriptFolder_;
    quint16 port_ = 0;
};

} // namespace orvane::live::testing
