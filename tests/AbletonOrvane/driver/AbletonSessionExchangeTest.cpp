/*
 * Drives the plug-in source, the device catalogue and the session through real exchanges with a
 * simulated Live, first with the installed token and then with a wrong one. The fixture builds
 * sources and sessions on demand over the same folder, catalogue memory, clock and queue, so what
 * one source stores is there for the next. The simulated track also keeps its devices between
 * calls, which makes the order of insertions and removals part of what is checked.
 */
#include "AbletonOrvane/driver/AbletonInsertionError.h"
#include "AbletonOrvane/driver/AbletonSession.h"
#include "AbletonOrvane/driver/LiveNativeCatalog.h"
#include "AbletonOrvane/driver/LivePluginSource.h"
#include "platform/fakes/FakeRunningApplication.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/FakeWorkspace.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/VirtualClock.h"
#include "tests/support/live/PluginFolderTree.h"
#include "tests/support/live/SimulatedLive.h"

#include <QFile>
#include <algorithm>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::live;

namespace {

using Token = orvane::live::testing::SimulatedLive::Token;

// The edition's session, plug-in list and device catalogue against the OrvaneBridge script the
// installer put in place, run by the simulated Live over loopback.
class AbletonSessionExchangeTest : public ::testing::Test {
protected:
    // The plug-in files are written before the start so that Live has them to list. A failed start
    // is fatal here, and the test body is then skipped.
    void SetUp() override {
        orvane::live::testing::SimulatedLive::writeAcmePlugins(tree);
        workspace.running = {std::make_shared<platform::FakeRunningApplication>(5, "com.ableton.live", QString())};
        ASSERT_EQ(live.start(), "");
    }

    // The environment points at fixture members, so a source must not outlive the test that made
    // it.
    LivePluginSource source(Token token = Token::installed) {
        LivePluginSource::Environment environment;
        environment.client.emplace(live.client(clock, queue, token));
        environment.folder = tree.paths().applicationSupport + "/AbletonOrvane";
        environment.memory = &memory;
        environment.workspace = &workspace;
        environment.clock = &clock;
        environment.queue = &queue;
        environment.rescan = [this] { ++rescans; };
        return LivePluginSource(defaults, tree.paths(), environment);
    }
    AbletonSession session(Token token = Token::installed) {
        const LivePluginSource plugins = source(token);
        return AbletonSession([this](LogLevel, const QString& message) { lines << message; },
                              live.client(clock, queue, token), plugins.nativeCatalog(), plugins, [] {}, queue,
                              workspace, tree.paths());
    }
    // Returns the refusal's message, or an empty string when the call goes through, so a
    // contains() check on it fails if nothing was refused. Exceptions of other types pass through.
    template <typename F> QString refusal(F&& call) {
        try {
            call();
        } catch (const AbletonInsertionError& error) {
            return error.message();
        }
        return {};
    }

    // Members are built in the order declared, so tree has to precede live and clock has to
    // precede queue.
    orvane::live::testing::PluginFolderTree tree;
    orvane::live::testing::SimulatedLive live{tree};
    platform::VirtualClock clock;
    platform::ManualMainQueue queue{clock};
    platform::FakeWorkspace workspace;
    platform::FakeUserDefaults defaults;
    LiveNativeCatalog::Memory memory;
    QStringList lines;
    int rescans = 0;
};

TEST_F(AbletonSessionExchangeTest, BothListsThenEachKindOfInsertionAndAClearedTrack) {
    LivePluginSource plugins = source();
    const QString summary = plugins.refresh();
    EXPECT_TRUE(summary.startsWith("Plugins lus dans Live 12.1.5 : 1 AUv2, 1 VST3, 0 VST2")) << summary.toStdString();
    const QList<AudioPlugin> records = plugins.loadCachedPlugins();
    // The summary counts one AUv2 and one VST3, but the cached list holds only the VST3. The
    // assertion is fatal because records[0] is read below.
    ASSERT_EQ(records.size(), 1);
    EXPECT_EQ(records[0].componentKey(), "vst3-Acme-Pad");

    // The refresh reread the devices too.
    LiveNativeCatalog catalog = plugins.nativeCatalog();
    const auto cache = catalog.cachedCatalog();
    ASSERT_TRUE(cache.has_value());
    const QString reverbKey = LiveNativeCatalog::deviceKey("audio_effects", "Reverb");
    ASSERT_TRUE(catalog.device(reverbKey).has_value());
    const auto natives = catalog.loadPlugins();
    EXPECT_TRUE(std::any_of(natives.plugins.begin(), natives.plugins.end(),
                            [&](const AudioPlugin& plugin) { return plugin.componentKey() == reverbKey; }));

    AbletonSession live = session();
    live.logEnvironment();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_TRUE(lines[0].contains("script OrvaneBridge 0.7.1 — piste sélectionnée « 1-MIDI » (MIDI)"))
        << lines[0].toStdString();

    EXPECT_EQ(live.insert(InsertionRequest(records[0])), "« Pad » inséré sur la piste « 1-MIDI » (position 1).");
    // Verb, an Audio Unit, is not among the records loaded above, so its request is written by
    // hand.
    EXPECT_EQ(live.insert(InsertionRequest("Verb", "Acme", PluginType::effect, "aufx-verb-acme")),
              "« Verb » inséré sur la piste « 1-MIDI » (position 2).");
    InsertionRequest reverb("Reverb", "Ableton", PluginType::effect, reverbKey);
    reverb.isNative = true;
    EXPECT_EQ(live.insert(reverb), "« Reverb » inséré sur la piste « 1-MIDI » (position 3).");

    // The track holds Pad, Verb and Reverb. Removing the effects first takes the last two and
    // leaves the instrument, which is why the full clear then reports a single device.
    EXPECT_EQ(live.clear(StripCleanup::audioFX), "2 effets retirés de la piste « 1-MIDI » (Verb, Reverb).");
    EXPECT_EQ(live.clear(StripCleanup::all), "1 appareil retiré de la piste « 1-MIDI » (Pad).");
}

TEST_F(AbletonSessionExchangeTest, AWrongTokenIsRefusedAndChangesNothing) {
    // No list has been read in this test, so the request itself carries the format and browser
    // path.
    InsertionRequest pad("Pad", "Acme", PluginType::instrument, "vst3-Acme-Pad");
    pad.format = PluginFormat::vst3;
    pad.browserPath = QStringList{"VST3", "Acme", "Pad"};

    AbletonSession refused = session(Token::wrong);
    EXPECT_TRUE(refusal([&] { refused.insert(pad); }).contains("jeton d'accès absent ou incorrect"));
    EXPECT_TRUE(refusal([&] { refused.clear(StripCleanup::all); }).contains("jeton d'accès absent ou incorrect"));
    // A refresh reports the refusal with its own exception type, which refusal() would not catch.
    EXPECT_THROW(source(Token::wrong).refresh(), LivePluginSource::SourceError);
    EXPECT_FALSE(QFile::exists(tree.paths().applicationSupport + "/AbletonOrvane/live-plugins.json"));

    // The listener goes on serving the token's bearer, on a track the refusals left empty.
    EXPECT_EQ(session().insert(pad), "« Pad » inséré sur la piste « 1-MIDI » (position 1).");
}

} // namespace
