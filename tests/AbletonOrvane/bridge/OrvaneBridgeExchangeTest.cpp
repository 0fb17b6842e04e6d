#include "AbletonOrvane/bridge/BridgeClient.h"
#include "AbletonOrvane/bridge/BridgeReply.h"
#include "AbletonOrvane/bridge/BridgeRequest.h"
#include "AbletonOrvane/driver/LivePluginSource.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/VirtualClock.h"
#include "tests/support/live/PluginFolderTree.h"
#include "tests/support/live/SimulatedLive.h"

#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::live;

namespace {

// The client against the OrvaneBridge script the edition ships, run by the simulated Live.
class OrvaneBridgeExchangeTest : public ::testing::Test {
protected:
    void SetUp() override { orvane::live::testing::SimulatedLive::writeAcmePlugins(tree); }

    orvane::live::testing::PluginFolderTree tree;
    orvane::live::testing::SimulatedLive live{tree};
    platform::VirtualClock clock;
    platform::ManualMainQueue queue{clock};
};

TEST_F(OrvaneBridgeExchangeTest, TheScriptAnswersTheTokenBearerAndRefusesOthers) {
    ASSERT_EQ(live.start(), "");
    const BridgeReply refused =
        live.client(clock, queue, orvane::live::testing::SimulatedLive::Token::none).send(BridgeRequest::ping(), 10);
    EXPECT_FALSE(refused.isSuccess());
    EXPECT_EQ(refused.errorCode(), "unauthorized");

    const BridgeClient bearer = live.client(clock, queue);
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
