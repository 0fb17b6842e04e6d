#include "AbletonOrvane/bridge/BridgeClient.h"
#include "AbletonOrvane/bridge/BridgeReply.h"
#include "AbletonOrvane/bridge/BridgeRequest.h"
#include "AbletonOrvane/bridge/BridgeToken.h"
#include "AbletonOrvane/driver/LivePluginSource.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/VirtualClock.h"
#include "tests/support/live/PluginFolderTree.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::live;

namespace {

void copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    for (const QString& name : QDir(from).entryList(QDir::Files))
        QFile::copy(from + "/" + name, to + "/" + name);
}

// The client against the OrvaneBridge script the edition ships, run by the simulated Live.
class OrvaneBridgeExchangeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const QString home = tree.paths().home;
        const QString preferences = home + "/Library/Preferences/Ableton/Live 12.1.5";
        QDir().mkpath(preferences);
        QFile chosen(preferences + "/ControlSurfaces.json");
        ASSERT_TRUE(chosen.open(QIODevice::WriteOnly));
        chosen.write(R"({"control_surfaces": ["OrvaneBridge"]})");
        chosen.close();
        script = home + "/Music/Ableton/User Library/Remote Scripts/OrvaneBridge";
        copyFolder(ORVANE_BRIDGE_SCRIPT, script);
        QFile token(script + "/" + BridgeToken::fileName());
        ASSERT_TRUE(token.open(QIODevice::WriteOnly));
        token.write("0123456789abcdef0123456789abcdef\n");
        token.close();
        tree.writeVST3("Acme/Pad.vst3",
                       orvane::live::testing::PluginFolderTree::moduleInfo("Pad", "Acme", {"Instrument"}));

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("HOME", home);
        environment.insert("ORVANE_BRIDGE_PORT", "0");
        environment.insert("PYTHONDONTWRITEBYTECODE", "1");
        live.setProcessEnvironment(environment);
        live.start(QStringLiteral(ORVANE_PYTHON),
                   {QStringLiteral(ORVANE_SIM_LIVE_RUNNER), "--system-root", tree.paths().systemRoot});
        ASSERT_TRUE(live.waitForStarted());
        for (;;) {
            ASSERT_TRUE(live.canReadLine() || live.waitForReadyRead(20000))
                << live.readAllStandardError().toStdString();
            const QByteArray line = live.readLine().trimmed();
            if (line.startsWith("surface OrvaneBridge port "))
                port = quint16(line.split(' ').last().toUInt());
            if (line == "live ready")
                break;
        }
        ASSERT_NE(port, 0) << live.readAllStandardError().toStdString();
    }

    void TearDown() override {
        live.terminate();
        live.waitForFinished(10000);
    }

    BridgeClient client(BridgeClient::TokenSource token) {
        BridgeClient::Environment environment;
        environment.port = port;
        environment.clock = &clock;
        environment.queue = &queue;
        environment.journal = [](LogLevel, const QString&) {};
        environment.liveIsRunning = [] { return true; };
        environment.token = std::move(token);
        return BridgeClient(environment);
    }

    orvane::live::testing::PluginFolderTree tree;
    platform::VirtualClock clock;
    platform::ManualMainQueue queue{clock};
    QProcess live;
    QString script;
    quint16 port = 0;
};

TEST_F(OrvaneBridgeExchangeTest, TheScriptAnswersTheTokenBearerAndRefusesOthers) {
    const BridgeReply refused = client({}).send(BridgeRequest::ping(), 10);
    EXPECT_FALSE(refused.isSuccess());

    const BridgeClient bearer = client(BridgeToken::source(script));
    EXPECT_TRUE(bearer.isListening(0.5));
    EXPECT_TRUE(BridgeReply(bearer.send(BridgeRequest::ping(), 10)).isSuccess());

    const BridgeReply list = bearer.sendWaitingForScript(BridgeRequest::pluginList(), BridgeRequest::pluginListLabel(),
                                                         BridgeRequest::pluginListTimeout);
    ASSERT_TRUE(list.isSuccess());
    QList<LivePluginSource::Entry> entries;
    for (const BridgeReply& plugin : list.objects("plugins").value_or(std::vector<BridgeReply>()))
        entries << LivePluginSource::Entry{plugin.string("format", ""), plugin.strings("path").value_or(QStringList()),
                                           plugin.string("name", "")};
    platform::FakeUserDefaults defaults;
    const auto records = LivePluginSource(defaults, tree.paths()).makePlugins(entries);
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].componentKey(), "vst3-Acme-Pad");
    EXPECT_EQ(records[0].detectedType, PluginType::instrument);

    const BridgeReply loaded = bearer.send(BridgeRequest::loadPath(*records[0].browserPath), 10);
    EXPECT_TRUE(loaded.isSuccess());
    EXPECT_EQ(loaded.object("added")->integer("type"), 1);
}

} // namespace
