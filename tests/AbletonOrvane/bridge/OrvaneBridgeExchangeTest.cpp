/*
 * Sends real requests from BridgeClient to the script run by a simulated Live and follows the
 * replies into the code that uses them. The plug-in folders are written first, Live is then
 * started, and clients are made from it with or without its token. The tests cover access, the way
 * from the plug-in list to a loaded device, and the life of capture tracks, including one that
 * Live refuses to delete. State stays in the simulated Live between requests, so their order
 * matters.
 */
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
    // The plug-ins are on disk before any test calls live.start(), and the same tree later lets
    // LivePluginSource recognise them.
    void SetUp() override { orvane::live::testing::SimulatedLive::writeAcmePlugins(tree); }

    orvane::live::testing::PluginFolderTree tree;
    orvane::live::testing::SimulatedLive live{tree};
    platform::VirtualClock clock;
    platform::ManualMainQueue queue{clock};
};

TEST_F(OrvaneBridgeExchangeTest, TheScriptAnswersTheTokenBearerAndRefusesOthers) {
    ASSERT_EQ(live.start(), "");
    // The same ping is sent with and without the token, so the token alone explains the different
    // answers.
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
    // A missing list becomes an empty one, so the loop does nothing and the count of records below
    // reports the failure.
    for (const BridgeReply& plugin : list.objects("plugins").value_or(std::vector<BridgeReply>()))
        entries << LivePluginSource::Entry{plugin.string("format", ""), plugin.strings("path").value_or(QStringList()),
                                           plugin.string("name", "")};
    platform::FakeUserDefaults defaults;
    // The entries only carry a format, a path and a name; the component key and the type checked
    // below come from what LivePluginSource makes of them with the plug-in folders.
    const auto records = LivePluginSource(defaults, tree.paths()).makePlugins(entries);
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].componentKey(), "vst3-Acme-Pad");
    EXPECT_EQ(records[0].detectedType, PluginType::instrument);

    // The path goes back to the script as the record keeps it, which shows that a path taken from
    // the list can be loaded unchanged.
    const BridgeReply loaded = bearer.send(BridgeRequest::loadPath(*records[0].browserPath), 10);
    EXPECT_TRUE(loaded.isSuccess());
    EXPECT_EQ(loaded.object("added")->integer("type"), 1);
}

// Prepare, a clean-up Live refuses (the track stays behind), a second capture that counts it, its
// clean-up, then the removal of the leftover; no reply of the current script reads as an old one's.
TEST_F(OrvaneBridgeExchangeTest, CaptureTracksFromPreparationToTheRemovalOfALeftover) {
    // Live refuses one deletion only: the first clean-up fails, and the second one and the final
    // removal go through.
    ASSERT_EQ(live.start({{"refused_deletions", 1}}), "");
    const BridgeClient client = live.client(clock, queue);
    // Each reply is also checked not to look like that of a script that does not know the command.
    // A failed check is reported with the command's name and the test goes on.
    const auto sent = [&](const QJsonObject& request, double timeout) {
        const BridgeReply reply = client.send(request, timeout);
        EXPECT_FALSE(reply.isUnknownCommandAnswer()) << request.value("cmd").toString().toStdString();
        return reply;
    };

    const BridgeReply first =
        sent(BridgeRequest::capturePrepare("Acme", "Verb", std::nullopt), BridgeRequest::capturePrepareTimeout);
    ASSERT_TRUE(first.isSuccess()) << first.errorText().toStdString();
    EXPECT_EQ(first.string("capture_track"), "Orvane (capture)");
    EXPECT_EQ(first.string("device_name"), "Verb");
    // Nothing has been left behind yet; the same key reads 1 after the refused clean-up.
    EXPECT_EQ(first.integer("leftover_capture_tracks"), 0);
    EXPECT_TRUE(first.object("window_api").has_value());

    const BridgeReply refusedCleanup = sent(BridgeRequest::captureCleanup(), BridgeRequest::captureCleanupTimeout);
    EXPECT_FALSE(refusedCleanup.isSuccess());
    // The key is present and false: a deletion was tried and failed. When there was nothing to
    // delete, the key is absent, as checked near the end.
    EXPECT_EQ(refusedCleanup.boolean("deleted"), false);

    const BridgeReply second =
        sent(BridgeRequest::capturePrepare("Acme", "Verb", std::nullopt), BridgeRequest::capturePrepareTimeout);
    ASSERT_TRUE(second.isSuccess());
    EXPECT_EQ(second.integer("leftover_capture_tracks"), 1);
    const BridgeReply cleanup = sent(BridgeRequest::captureCleanup(), BridgeRequest::captureCleanupTimeout);
    EXPECT_TRUE(cleanup.isSuccess());
    EXPECT_EQ(cleanup.boolean("deleted"), true);
    // The clean-up also returns to the track that was selected before, and does not just delete
    // its own.
    EXPECT_EQ(cleanup.string("restored_track"), "1-MIDI");

    const BridgeReply removal =
        client.sendWaitingForScript(BridgeRequest::removeCaptureTracks(), BridgeRequest::removeCaptureTracksLabel(),
                                    BridgeRequest::removeCaptureTracksTimeout);
    EXPECT_FALSE(removal.isUnknownCommandAnswer());
    ASSERT_TRUE(removal.isSuccess()) << removal.errorText().toStdString();
    const auto removed = removal.objects("removed").value_or(std::vector<BridgeReply>());
    // Two tracks were prepared and the second was deleted by its own clean-up, so only the first
    // one is left to remove.
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].integer("index"), 2);
    EXPECT_EQ(removed[0].strings("devices"), QStringList{"Verb"});

    // After the removal no capture track exists. The reply explains this in "detail" and gives no
    // "deleted" key, unlike the refusal above.
    const BridgeReply none = sent(BridgeRequest::captureCleanup(), BridgeRequest::captureCleanupTimeout);
    EXPECT_EQ(none.string("detail"), "aucune piste temporaire à supprimer");
    EXPECT_FALSE(none.boolean("deleted").has_value());

    // The old-script answer is kept for commands the script does not know.
    EXPECT_TRUE(BridgeReply(client.send({{"cmd", "capture_everything"}}, 10)).isUnknownCommandAnswer());
}

TEST_F(OrvaneBridgeExchangeTest, ANativeCaptureReusesItsTrackWithoutLoadingAgain) {
    ASSERT_EQ(live.start(), "");
    const BridgeClient client = live.client(clock, queue);
    // The first pass prepares a new track, the second asks for that track to be reused. Both go
    // through the same checks, and the difference shows only in the removal after the loop.
    for (const bool again : {false, true}) {
        SCOPED_TRACE(again);
        const BridgeReply reply = client.send(BridgeRequest::nativeCapturePrepare("Reverb", "audio_effects", {}, again),
                                              BridgeRequest::capturePrepareTimeout);
        EXPECT_FALSE(reply.isUnknownCommandAnswer());
        ASSERT_TRUE(reply.isSuccess()) << reply.errorText().toStdString();
        EXPECT_EQ(reply.object("view")->boolean("detail_visible"), true);
    }
    // One track holding one device.
    const BridgeReply removal = client.send(BridgeRequest::removeCaptureTracks(), 10);
    // The removal serves as the count: a second track would give a second entry, and a second load
    // would list "Reverb" twice.
    ASSERT_TRUE(removal.isSuccess());
    const auto removed = removal.objects("removed").value_or(std::vector<BridgeReply>());
    ASSERT_EQ(removed.size(), 1u);
    EXPECT_EQ(removed[0].strings("devices"), QStringList{"Reverb"});
}

} // namespace
