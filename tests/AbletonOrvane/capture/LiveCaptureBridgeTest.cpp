/*
 * Runs a LiveCaptureBridge against a scripted peer and checks both directions of the exchange: the
 * JSON request that leaves, and what the reply turns into, whether a result value, journal lines
 * or a LiveCaptureError. Most tests go through a helper that scripts one reply and then makes the
 * matching call, so the reply must be scripted before the command is sent. Optional reply fields
 * are left out one after another to pin down the fallback for each. User-facing texts are compared
 * word for word, so rewording one in the bridge means changing it here too.
 */
#include "AbletonOrvane/capture/LiveCaptureBridge.h"
#include "AbletonOrvane/capture/LiveCaptureError.h"
#include "tests/support/core/InsertionCenterHarness.h"
#include "tests/support/live/ScriptedBridgePeer.h"

#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace orvane::live {
namespace {

using Answer = testing::ScriptedBridgePeer::Answer;
using Case = LiveCaptureError::Case;

// Member order matters: the bridge is built from the harness, the peer, the paths and the
// device-independent callback, so it is declared after them and destroyed before them. In the same
// way, the temporary directory comes before the paths that point into it.
class LiveCaptureBridgeTest : public ::testing::Test {
protected:
    // Puts one running application with Live's bundle identifier in the fake workspace, so each
    // test starts as if Live were open.
    void SetUp() override {
        h.workspace.running = {std::make_shared<platform::FakeRunningApplication>(5, "com.ableton.live")};
    }

    // The journal lines queued so far, once the main queue ran them.
    QStringList journal() {
        h.queue.runPending();
        return h.journal();
    }
    // Needs at least one request already received by the peer, since back() on an empty list is
    // undefined.
    QJsonObject lastRequest() const { return peer.requests().back().object; }
    // An empty result means the call returned normally, so comparing it with an expected error
    // fails the test. Only LiveCaptureError is caught; an exception of another type goes through
    // to the test framework and fails the test there.
    template <typename F> std::optional<LiveCaptureError> thrown(F&& call) {
        try {
            call();
        } catch (const LiveCaptureError& error) {
            return error;
        }
        return std::nullopt;
    }
    // The key "vst3-Acme-Verb" stays the same whatever the format, and it is the key that shows up
    // in the journal when a type is learned.
    LiveCaptureBridge::Prepared prepared(const QJsonObject& reply, PluginFormat format = PluginFormat::au,
                                         const std::optional<QStringList>& path = std::nullopt) {
        peer.script("capture_prepare", Answer::reply(reply));
        return bridge.prepare("Acme", "Verb", path, format, "vst3-Acme-Verb");
    }
    LiveCaptureBridge::NativePrepared nativePrepared(const QJsonObject& reply, bool load = true) {
        peer.script("native_capture_prepare", Answer::reply(reply));
        return bridge.prepareNative(device, load);
    }
    LiveCaptureBridge::CleanupSummary cleaned(const QJsonObject& reply) {
        peer.script("capture_cleanup", Answer::reply(reply));
        return bridge.cleanup();
    }

    orvane::testing::InsertionCenterHarness h;
    live::testing::ScriptedBridgePeer peer;
    QTemporaryDir home;
    platform::AppPaths paths{home.path(), home.path(), home.path(), home.path()};
    // Counts calls of the bridge's last constructor argument, which the tests expect once a plugin
    // type has been learned.
    int reloads = 0;
    LiveCaptureBridge bridge{BridgeClient(peer.clientEnvironment(h.clock, h.queue)),
                             LivePluginSource(h.defaults, paths),
                             h.center,
                             h.queue,
                             h.workspace,
                             [this] { ++reloads; }};
    // The last field, the uri, starts empty. Tests may change the device before a call, as
    // nativePrepared() reads it each time.
    LiveNativeCatalog::Device device{"Instruments", {"Instruments", "Drift"}, "Drift", std::nullopt};
};

// With nothing but "ok" in the reply, the device falls back to the requested name and the track to
// "Orvane (capture)", while the optional fields stay empty and the leftover count is 0. The
// missing path is still journaled, as "?". The request has no "path" key when no path is given,
// rather than a null one.
TEST_F(LiveCaptureBridgeTest, PrepareWithABareSuccessTakesEveryDefault) {
    EXPECT_EQ(prepared({{"ok", true}}),
              (LiveCaptureBridge::Prepared{"Verb", "Orvane (capture)", std::nullopt, std::nullopt, std::nullopt, 0}));
    EXPECT_EQ(journal(), QStringList({"Chemin utilisé dans Live : ?"}));
    EXPECT_EQ(lastRequest(), (QJsonObject{{"cmd", "capture_prepare"}, {"manufacturer", "Acme"}, {"name", "Verb"}}));

    prepared({{"ok", true}}, PluginFormat::vst3, QStringList{"VST3", "Acme"});
    EXPECT_EQ(lastRequest().value("path"), (QJsonArray{"VST3", "Acme"}));
}

// Type 2 in "added" is learned as "Effet" for a VST3, journaled before the path line, and followed
// by a single reload.
TEST_F(LiveCaptureBridgeTest, PrepareReadsTheReplyAndLearnsTheTypeOfAVST) {
    const QJsonObject reply{{"ok", true},
                            {"device_name", "Verb Pro"},
                            {"added", QJsonObject{{"name", "Verb (added)"}, {"type", 2}}},
                            {"capture_track", "Orvane (capture) 2"},
                            {"previous_track", QJsonObject{{"name", "Bass"}}},
                            {"match", "approchée"},
                            {"window_api", QJsonObject{{"view", QJsonArray{}}, {"show", QJsonArray{"a", "b"}}}},
                            {"leftover_capture_tracks", 2},
                            {"path", QJsonArray{"Plug-ins", "VST3", "Verb"}}};
    // The device name comes from "device_name", not from "added", when both are present. In the
    // window line an empty list reads "aucun", and "show" comes before "view" although the reply
    // was written the other way round, because QJsonObject keeps its keys sorted.
    EXPECT_EQ(prepared(reply, PluginFormat::vst3),
              (LiveCaptureBridge::Prepared{"Verb Pro", "Orvane (capture) 2", "Bass", "approchée",
                                           "show : a, b ; view : aucun", 2}));
    EXPECT_EQ(journal(), QStringList({"Type appris de Live pour vst3-Acme-Verb : Effet (mémorisé).",
                                      "Chemin utilisé dans Live : Plug-ins › VST3 › Verb"}));
    EXPECT_EQ(reloads, 1);

    // Without "device_name", the name inside "added" is next in line, ahead of the requested name.
    QJsonObject added = reply;
    added.remove("device_name");
    EXPECT_EQ(prepared(added).device, "Verb (added)");
}

// An attribute whose value is not a list of strings reads "?": both the number 3 and the mixed
// list ["a", 1] do. An empty object gives an empty line, which is not the same as no line at all,
// the result when "window_api" is not an object.
TEST_F(LiveCaptureBridgeTest, WindowAttributesMakeOneLineEvenWhenEmpty) {
    const struct {
        QJsonValue api;
        std::optional<QString> line;
    } cases[] = {
        {QJsonObject{{"open", 3}, {"close", QJsonArray{"x"}}}, QStringLiteral("close : x ; open : ?")},
        {QJsonObject{{"show", QJsonArray{"a", 1}}}, QStringLiteral("show : ?")},
        {QJsonObject{}, QString()},
        {QJsonArray{"show"}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(prepared({{"ok", true}, {"window_api", c.api}}).windowAPI, c.line);
}

// Checks how refusals are sorted: an unknown command means the script is too old, "not_found"
// means the plugin is missing from Live's browser, and other failures keep the script's own text.
TEST_F(LiveCaptureBridgeTest, RefusedPrepareTellsAnOldScriptFromAFailedLoad) {
    // The peer's default answer is the old script's.
    EXPECT_EQ(thrown([&] { bridge.prepare("Acme", "Verb", std::nullopt, PluginFormat::au, "k"); }),
              LiveCaptureError::scriptTooOld("0.6.0"));
    // The reply names no script version here, so the error carries "?" in its place.
    EXPECT_EQ(thrown([&] {
                  prepared({{"ok", false}, {"error_code", "bad_request"}, {"error", "commande inconnue"}});
              }),
              LiveCaptureError::scriptTooOld("?"));

    const auto notFound = thrown([&] { prepared({{"ok", false}, {"error_code", "not_found"}}); });
    // Stops the test before the dereferences below if nothing was thrown or if the error does not
    // wrap an insertion error.
    ASSERT_TRUE(notFound && notFound->bridgeError());
    EXPECT_EQ(notFound->bridgeError()->kind(), AbletonInsertionError::Case::pluginNotInBrowser);

    const auto failed = thrown([&] { prepared({{"ok", false}, {"error", "boom"}, {"traceback", "line 3"}}); });
    EXPECT_EQ(failed, LiveCaptureError::bridge(AbletonInsertionError::scriptError("boom")));
    // The traceback goes to the journal and not into the error. As this is the first read of the
    // journal in the test, it also shows that the refusals above left no line.
    EXPECT_EQ(journal(), QStringList({"Remote Script :\nline 3"}));

    EXPECT_EQ(prepared({{"ok", true}, {"error", "commande inconnue"}}).device, "Verb") << "a success is no refusal";
}

// A refused connection gives the same wrapped error for the three commands, with the peer's own
// port in the text, so the expected value has to be built from the peer rather than from a
// constant.
TEST_F(LiveCaptureBridgeTest, NothingListeningFailsEveryCommandWithThePort) {
    peer.setRefusing(true);
    const auto expected = LiveCaptureError::bridge(
        AbletonInsertionError::scriptNotResponding(QStringLiteral("rien n'écoute sur le port %1").arg(peer.port())));
    EXPECT_EQ(thrown([&] { bridge.prepare("Acme", "Verb", std::nullopt, PluginFormat::au, "k"); }), expected);
    EXPECT_EQ(thrown([&] { bridge.prepareNative(device, false); }), expected);
    EXPECT_EQ(thrown([&] { bridge.cleanup(); }), expected);
}

// Both flags are sent even when false, while "uri" is only there once the device has one. The
// first call, with load false, sends "reuse_track" as false; the second, with load true, sends it
// as true.
TEST_F(LiveCaptureBridgeTest, NativePrepareRequestAndViewLine) {
    nativePrepared({{"ok", true}}, false);
    EXPECT_EQ(lastRequest(), (QJsonObject{{"cmd", "native_capture_prepare"},
                                          {"name", "Drift"},
                                          {"category", "Instruments"},
                                          {"load", false},
                                          {"reuse_track", false}}));
    device.uri = "query:Synths#Drift";
    nativePrepared({{"ok", true}}, true);
    EXPECT_EQ(lastRequest().value("uri"), "query:Synths#Drift");
    EXPECT_EQ(lastRequest().value("reuse_track"), true);

    // The first two parts of the view line are always written here, with "?" for an unknown value,
    // whereas the others appear only when the reply has them. "déplié" is the inverse of
    // "collapsed_after": true gives "non". A "view" that is not an object, such as "shown", counts
    // as absent, and an empty error list adds nothing.
    const struct {
        QJsonObject reply;
        LiveCaptureBridge::NativePrepared prepared;
    } cases[] = {
        {{{"ok", true}}, {"Drift", "Orvane (capture)", std::nullopt, "vue détaillée ?, chaîne d'appareils ?"}},
        {{{"ok", true}, {"view", "shown"}, {"added", QJsonObject{{"name", "Drift 2"}}}},
         {"Drift 2", "Orvane (capture)", std::nullopt, "vue détaillée ?, chaîne d'appareils ?"}},
        {{{"ok", true},
          {"capture_track", "T"},
          {"previous_track", QJsonObject{{"name", "Keys"}}},
          {"view", QJsonObject{{"detail_visible", true},
                               {"device_chain_visible", false},
                               {"collapsed_after", true},
                               {"browser_was_visible", false},
                               {"errors", QJsonArray{"e1", "e2"}}}}},
         {"Drift", "T", "Keys",
          "vue détaillée oui, chaîne d'appareils non, déplié non, navigateur masqué (déjà masqué avant), "
          "erreurs : e1 ; e2"}},
        {{{"ok", true},
          {"view", QJsonObject{{"collapsed_after", false}, {"browser_was_visible", true}, {"errors", QJsonArray{}}}}},
         {"Drift", "Orvane (capture)", std::nullopt,
          "vue détaillée ?, chaîne d'appareils ?, déplié oui, navigateur masqué (visible avant)"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(nativePrepared(c.reply), c.prepared) << c.prepared.view.toStdString();
}

// The text "commande inconnue" is enough to recognise an old script, even without the
// "bad_request" code, and the version is taken from the reply when it has one.
TEST_F(LiveCaptureBridgeTest, NativePrepareKnowsTheScriptBeforeLiveDevices) {
    EXPECT_EQ(thrown([&] {
                  nativePrepared({{"ok", false}, {"error", "commande inconnue"}});
              }),
              LiveCaptureError::nativeScriptTooOld("?"));
    EXPECT_EQ(thrown([&] {
                  nativePrepared({{"ok", false}, {"error", "commande inconnue"}, {"script_version", "0.5.2"}});
              }),
              LiveCaptureError::nativeScriptTooOld("0.5.2"));

    const auto missing = thrown([&] {
        nativePrepared({{"ok", false}, {"error_code", "not_found"}, {"uri", "query:x"}});
    });
    ASSERT_TRUE(missing && missing->bridgeError());
    // The device has no uri in this test, so "query:x" can only come from the reply.
    EXPECT_EQ(*missing->bridgeError(), AbletonInsertionError::nativeNotInBrowser("Drift", "query:x"));
}

// A refused cleanup is still summed up rather than thrown: the third case has "ok" false but ends
// at info level, since the track was deleted. A restored track outweighs "previous_track_missing";
// without one, the same flag raises the level to warning. An empty reply gives "?" and a warning.
TEST_F(LiveCaptureBridgeTest, CleanupSummaryLevels) {
    const struct {
        QJsonObject reply;
        LogLevel level;
        QString message;
    } cases[] = {
        {{{"detail", "aucune piste temporaire à supprimer"}},
         LogLevel::info,
         "nettoyage — aucune piste temporaire à supprimer."},
        {{}, LogLevel::warning, "nettoyage — ?."},
        {{{"ok", false}, {"detail", "piste supprimée"}, {"deleted", true}, {"browser", "navigateur remis"}},
         LogLevel::info,
         "nettoyage — piste supprimée, navigateur remis."},
        {{{"detail", "piste supprimée"},
          {"deleted", true},
          {"restored_track", "Bass"},
          {"previous_track_missing", true}},
         LogLevel::info,
         "nettoyage — piste supprimée, piste « Bass » resélectionnée."},
        {{{"detail", "piste supprimée"}, {"deleted", true}, {"previous_track_missing", true}},
         LogLevel::warning,
         "nettoyage — piste supprimée, la piste sélectionnée avant la capture n'existe plus."},
        {{{"detail", "échec"}, {"deleted", false}, {"restored_track", "Bass"}},
         LogLevel::warning,
         "nettoyage — échec, piste « Bass » resélectionnée."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cleaned(c.reply), (LiveCaptureBridge::CleanupSummary{c.level, c.message})) << c.message.toStdString();

    // An unknown command is the refusal that does throw, instead of becoming a summary.
    peer.script("capture_cleanup",
                Answer::reply({{"ok", false}, {"error_code", "bad_request"}, {"error", "commande inconnue"}}));
    EXPECT_EQ(thrown([&] { bridge.cleanup(); }), LiveCaptureError::scriptTooOld("?"));
}

// Unlike the other commands, this one treats an old script as an empty result and not as an error,
// so callers must tell "not supported" from "nothing removed".
TEST_F(LiveCaptureBridgeTest, LeftoverTracksRemoval) {
    EXPECT_EQ(bridge.removeLeftoverTracks(), std::nullopt) << "a script without the command";
    EXPECT_EQ(lastRequest(), (QJsonObject{{"cmd", "remove_capture_tracks"}}));

    // The empty object still counts as a removed track, with index 0 and no devices.
    peer.script("remove_capture_tracks",
                Answer::reply({{"ok", true},
                               {"removed", QJsonArray{QJsonObject{{"index", 4}, {"devices", QJsonArray{"Verb", "EQ"}}},
                                                      QJsonObject{}}},
                               {"restored_track", "Bass"}}));
    EXPECT_EQ(bridge.removeLeftoverTracks(),
              (LiveCaptureBridge::LeftoverSummary{{{4, {"Verb", "EQ"}}, {0, {}}}, "Bass"}));

    // Success without a list gives an empty summary, distinct from the nullopt above.
    peer.script("remove_capture_tracks", Answer::reply({{"ok", true}}));
    EXPECT_EQ(bridge.removeLeftoverTracks(), (LiveCaptureBridge::LeftoverSummary{}));

    // A refusal without a text gets a generic one; the next case shows that the script's text is
    // used when present.
    peer.script("remove_capture_tracks", Answer::reply({{"ok", false}}));
    EXPECT_EQ(thrown([&] { bridge.removeLeftoverTracks(); }),
              LiveCaptureError::bridge(AbletonInsertionError::scriptError("réponse inattendue du Remote Script")));
    peer.script("remove_capture_tracks", Answer::reply({{"ok", false}, {"error", "Set verrouillé"}}));
    EXPECT_EQ(thrown([&] { bridge.removeLeftoverTracks(); }),
              LiveCaptureError::bridge(AbletonInsertionError::scriptError("Set verrouillé")));
}

} // namespace
} // namespace orvane::live
