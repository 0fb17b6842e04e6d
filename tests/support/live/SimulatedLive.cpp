/*
 * Runs a simulated Live as a child process whose home and system root are those of a
 * PluginFolderTree. start() writes the preferences, installs the remote script and saves the
 * description before launching, then reads the child's output until it reports ready, picking up
 * the bridge's port on the way. client() depends on that port and on the script folder, so it
 * comes after a successful start(). state() reads what the child writes to its state file, and the
 * last two helpers search an accessibility tree.
 */
#include "tests/support/live/SimulatedLive.h"

#include "AbletonOrvane/bridge/BridgeToken.h"
#include "AbletonOrvane/bridge/RemoteScriptInstaller.h"
#include "platform/fakes/BundleFixture.h"
#include "platform/fakes/ScriptedPrompter.h"
#include "tests/support/live/ScriptedBridgePeer.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcessEnvironment>

namespace orvane::live::testing {

namespace {

// Returns an empty string on success and the message otherwise, as start() does; a short write
// counts as a failure.
QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return QStringLiteral("%1 impossible à écrire").arg(path);
    return {};
}

} // namespace

SimulatedLive::SimulatedLive(const PluginFolderTree& tree) : tree_(tree) {}

void SimulatedLive::writeAcmePlugins(const PluginFolderTree& tree) {
    tree.writeVST3("Acme/Pad.vst3", PluginFolderTree::moduleInfo("Pad", "Acme", {"Instrument"}));
    // An Audio Unit carries its maker in the name, before the colon; "aufx" is the effect type, so
    // the tree holds one instrument and one effect.
    platform::BundleFixture::write(
        tree.folder("Components") + "/Verb.component",
        {{"AudioComponents", QVariantList{QVariantMap{{"name", "Acme: Verb"}, {"type", "aufx"}}}}});
}

SimulatedLive::~SimulatedLive() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        // Twenty seconds to leave cleanly, then a kill; the last wait reaps the killed process and
        // returns at once if it has already ended.
        if (!process_.waitForFinished(20000))
            process_.kill();
        process_.waitForFinished(5000);
    }
}

QString SimulatedLive::start(const QJsonObject& description) {
    return start(description, QString(), QProcessEnvironment());
}

QString SimulatedLive::start(const QJsonObject& description, const QString& program, const QProcessEnvironment& extra) {
    const QString home = tree_.paths().home;
    const QString preferences = home + "/Library/Preferences/Ableton/Live 12.1.5";
    QDir().mkpath(preferences);
    // Names OrvaneBridge as a control surface, and has to be in place before the process starts.
    if (QString failure = writeFile(preferences + "/ControlSurfaces.json", R"({"control_surfaces": ["OrvaneBridge"]})");
        !failure.isEmpty())
        return failure;

    const QString userLibrary = home + "/Music/Ableton/User Library";
    platform::ScriptedPrompter prompter;
    const RemoteScriptInstaller installer(
        QStringLiteral(ORVANE_BRIDGE_RESOURCES), [](LogLevel, const QString&) {}, prompter, tree_.paths());
    if (const auto failure = installer.copyRemoteScript(userLibrary))
        return *failure;
    // Kept for client(), which takes the installed token from this folder.
    scriptFolder_ = RemoteScriptInstaller::scriptFolder(userLibrary);

    const QString descriptionFile = home + "/live-description.json";
    if (QString failure = writeFile(descriptionFile, QJsonDocument(description).toJson()); !failure.isEmpty())
        return failure;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Points the child at the tree's home instead of the user's own.
    environment.insert("HOME", home);
    // No fixed port is asked for; the one in use is read from the child's output below.
    environment.insert("ORVANE_BRIDGE_PORT", "0");
    // Keeps Python from leaving __pycache__ folders beside the installed script.
    environment.insert("PYTHONDONTWRITEBYTECODE", "1");
    // Inserted last, so the caller's variables win over those set above.
    environment.insert(extra);
    process_.setProcessEnvironment(environment);
    const QStringList options{"--system-root", tree_.paths().systemRoot, "--description",
                              descriptionFile, "--state-file",           home + "/live-state.json"};
    // A program given by the caller takes the place of the interpreter and runner together, and
    // receives the same options.
    if (program.isEmpty())
        process_.start(QStringLiteral(ORVANE_PYTHON), QStringList{QStringLiteral(ORVANE_SIM_LIVE_RUNNER)} + options);
    else
        process_.start(program, options);
    if (!process_.waitForStarted())
        return QStringLiteral("Live simulé non lancé : ") + process_.errorString();
    for (;;) {
        // Generous: the machine may be loaded, and nothing here measures time.
        if (!process_.canReadLine() && !process_.waitForReadyRead(60000))
            return QStringLiteral("Live simulé muet : ") + QString::fromUtf8(process_.readAllStandardError());
        const QByteArray line = process_.readLine().trimmed();
        // "surface OrvaneBridge port 50123" gives 50123, the last word; other lines are skipped
        // until "live ready".
        if (line.startsWith("surface OrvaneBridge port "))
            port_ = quint16(line.split(' ').last().toUInt());
        if (line == "live ready")
            break;
    }
    // Ready without a usable port line: the process runs, but there is no bridge for a client to
    // reach.
    if (port_ == 0)
        return QStringLiteral("OrvaneBridge non chargé : ") + QString::fromUtf8(process_.readAllStandardError());
    return {};
}

BridgeClient SimulatedLive::client(platform::Clock& clock, platform::MainQueue& queue, Token token,
                                   BridgeClient::LiveProbe liveIsRunning) const {
    BridgeClient::Environment environment = ScriptedBridgePeer::clientEnvironment(port_, clock, queue);
    // An empty probe keeps the environment's default, which reports Live as running.
    if (liveIsRunning)
        environment.liveIsRunning = std::move(liveIsRunning);
    // Any other Token value leaves the environment's token as it came.
    if (token == Token::installed)
        environment.token = BridgeToken::source(scriptFolder_);
    else if (token == Token::wrong)
        environment.token = [] { return std::optional<QString>(QStringLiteral("fedcba9876543210fedcba9876543210")); };
    return BridgeClient(environment);
}

QJsonObject SimulatedLive::state() const {
    QFile file(tree_.paths().home + "/live-state.json");
    // A file not yet written, or one that doesn't parse, gives an empty object; each call reads it
    // anew.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QList<AXNode> SimulatedLive::windowsInTree(qint64 pid) {
    QList<AXNode> windows;
    const auto value = AXNode::application(qint32(pid)).attribute("AXWindows");
    // An absent attribute or one that isn't a list yields no windows, and list entries that aren't
    // elements are skipped.
    if (value && value->asList())
        for (const auto& element : *value->asList())
            if (element.asElement())
                windows.append(AXNode(*element.asElement()));
    return windows;
}

std::optional<AXNode> SimulatedLive::identified(const AXNode& node, const QString& identifier) {
    // Depth first, the node itself before its children, so the outermost match on a branch wins
    // and the search stops there.
    if (node.stringAttribute("AXIdentifier") == identifier)
        return node;
    for (const AXNode& child : node.children())
        if (auto found = identified(child, identifier))
            return found;
    return std::nullopt;
}

} // namespace orvane::live::testing
