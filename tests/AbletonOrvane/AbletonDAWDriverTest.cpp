/*
 * Checks what the Live driver tells the rest of the program: its fixed texts, the plug-in types it
 * accepts, the line about installed copies and the diagnostic report. A driver is built from an
 * Environment of pointers to the fixture's fakes, so a test sets the scene by writing bundles,
 * listing running applications or scripting the bridge peer, and then reads the driver's answer.
 * The report tests follow the bridge path: the driver's client sends a ping to the peer, and the
 * browser counts are requested once that ping has been answered.
 */
#include "AbletonOrvane/AbletonDAWDriver.h"
#include "AbletonOrvane/bridge/AbletonApp.h"
#include "AbletonOrvane/bridge/BridgeRequest.h"
#include "AbletonOrvane/driver/AbletonInsertionError.h"
#include "AbletonOrvane/driver/AbletonSession.h"
#include "platform/fakes/BundleFixture.h"
#include "platform/fakes/FakeRunningApplication.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/FakeWorkspace.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/VirtualClock.h"
#include "tests/support/live/PluginFolderTree.h"
#include "tests/support/live/ScriptedBridgePeer.h"

#include <QDir>
#include <QJsonArray>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::live;
using Answer = orvane::live::testing::ScriptedBridgePeer::Answer;

namespace {

// Owns every fake that the drivers under test point to, so a driver must not be used after the
// fixture is gone. Because pointers are shared, a change made to `workspace` after a driver was
// built is seen by that driver.
class AbletonDAWDriverTest : public ::testing::Test {
protected:
    // A call gives a new driver over the same fakes, so two calls in one test talk to the same
    // peer and read the same workspace.
    AbletonDAWDriver driver() {
        AbletonDAWDriver::Environment environment;
        environment.client = peer.clientEnvironment(clock, queue);
        // Drops any running-Live probe that came with the peer's environment; the tests state
        // which applications run through `workspace` instead.
        environment.client.liveIsRunning = {};
        environment.resources = tree.paths().systemRoot + "/Resources";
        environment.folder = tree.paths().applicationSupport + "/AbletonOrvane";
        environment.memory = &memory;
        environment.workspace = &workspace;
        environment.paths = &tree.paths();
        environment.defaults = &defaults;
        environment.queue = &queue;
        environment.clock = &clock;
        return AbletonDAWDriver(environment);
    }
    // Writes an application bundle under the fake system root and returns its real path on disk,
    // which a test can hand to a fake process. The check is an EXPECT because gtest's ASSERT
    // macros cannot be used in a function that returns a value.
    QString live(const QString& name, const QString& version) {
        const QString path = tree.paths().system("/Applications/" + name + ".app");
        EXPECT_TRUE(
            platform::BundleFixture::write(path, platform::BundleFixture::info("com.ableton.live", version, "1")));
        return path;
    }
    static AudioPlugin plugin(PluginType type, bool native) {
        AudioPlugin result{.id = "x", .name = "X", .manufacturer = "Y", .detectedType = type};
        result.isNativeDAWPlugin = native;
        return result;
    }

    orvane::live::testing::PluginFolderTree tree;
    orvane::live::testing::ScriptedBridgePeer peer;
    platform::VirtualClock clock;
    // Built from `clock`, so it must stay declared after it: members are constructed in
    // declaration order and destroyed in reverse.
    platform::ManualMainQueue queue{clock};
    platform::FakeWorkspace workspace;
    platform::FakeUserDefaults defaults;
    LiveNativeCatalog::Memory memory;
};

TEST_F(AbletonDAWDriverTest, ConstantAnswers) {
    AbletonDAWDriver d = driver();
    EXPECT_EQ(d.displayName(), "Ableton Live");
    EXPECT_EQ(d.shortName(), "Live");
    EXPECT_EQ(d.notRunningMessage(),
              "Ableton Live n'est pas lancé. Ouvrez Live (et un Set), sélectionnez une piste, puis réessayez.");
    EXPECT_FALSE(d.confirmStereoPlaceholder());
    EXPECT_EQ(d.stripCleanups(),
              (QList<StripCleanup>{StripCleanup::audioFX, StripCleanup::instrument, StripCleanup::all}));
    EXPECT_EQ(d.diagnosticMenuTitle(), "Exporter le diagnostic de Live");
    EXPECT_EQ(d.diagnosticTitle(), "Ableton Live — diagnostic (installation, Remote Script, navigateur)");
    EXPECT_EQ(d.languageSummary(42, false), "non exposée par l'API de Live (sans effet sur l'insertion)");
    EXPECT_FALSE(d.requiresAccessibility());
    EXPECT_EQ(d.diagnosticFileBaseName(), "Live-diagnostic");
    EXPECT_EQ(d.typeLabel(PluginType::midiProcessor), "Effet MIDI");
    EXPECT_EQ(d.typeLabel(PluginType::effect), "Effet audio");
    // Only the MIDI and audio effects get a label of Live's own here; for an instrument the driver
    // returns nothing.
    EXPECT_EQ(d.typeLabel(PluginType::instrument), std::nullopt);
    EXPECT_TRUE(d.slotChoices(plugin(PluginType::effect, false)).isEmpty());
    EXPECT_TRUE(d.acceptsInEffectChain(plugin(PluginType::midiProcessor, false)));
    // A dynamic_cast of a pointer gives null on the wrong type, so these lines check which
    // concrete class stands behind each interface. The temporary pointer lives until the end of
    // the full expression, long enough for the cast.
    EXPECT_TRUE(dynamic_cast<LiveNativeCatalog*>(d.nativeCatalog().get()));
    EXPECT_TRUE(dynamic_cast<LivePluginSource*>(d.pluginSource().get()));
    EXPECT_TRUE(dynamic_cast<AbletonSession*>(d.makeSession(1, [](LogLevel, const QString&) {}).get()));

    // An exception that is not one of the driver's own is still turned into an insertion error,
    // and its what() text is kept: "boom" gives the same message as `unexpected("boom")`.
    const auto wrapped = d.insertionError(std::make_exception_ptr(std::runtime_error("boom")));
    EXPECT_EQ(wrapped->message(), AbletonInsertionError::unexpected("boom").message());
    EXPECT_EQ(d.runningApplication(), nullptr);
    // The same driver is asked again: it answered null while the list was empty and must now find
    // the process, so the answer is not kept from the first call.
    workspace.running = {std::make_shared<platform::FakeRunningApplication>(5, "com.ableton.live")};
    EXPECT_NE(d.runningApplication(), nullptr);
}

// Goes through all plug-in types so that a newly added one is tested too. Native devices pass only
// as instrument, effect or MIDI processor, while third-party plug-ins pass for everything except
// MIDI processors.
TEST_F(AbletonDAWDriverTest, WhatCanBeInserted) {
    AbletonDAWDriver d = driver();
    for (PluginType type : PluginType::allCases) {
        SCOPED_TRACE(type.rawValue().toStdString());
        const bool nativeAllowed =
            type == PluginType::instrument || type == PluginType::effect || type == PluginType::midiProcessor;
        EXPECT_EQ(d.supportsType(type), type != PluginType::midiProcessor);
        EXPECT_EQ(d.canInsert(plugin(type, true)), nativeAllowed);
        EXPECT_EQ(d.canInsert(plugin(type, false)), type != PluginType::midiProcessor);
    }
    AudioPlugin overridden = plugin(PluginType::effect, false);
    // The override outranks the detected type. As a third-party effect this plug-in could be
    // inserted; once overridden to MIDI processor it is refused.
    overridden.typeOverride = PluginType::midiProcessor;
    EXPECT_FALSE(d.canInsert(overridden));
}

TEST_F(AbletonDAWDriverTest, SummaryOfTheCopies) {
    // Ending shared by both expected summaries, since this test creates neither a Library.cfg nor
    // the default User Library folder.
    const QString none =
        " — User Library introuvable (ni Library.cfg, ni " + tree.paths().home + "/Music/Ableton/User Library)";
    EXPECT_EQ(driver().installationSummary(), "Ableton Live introuvable (identifiant « com.ableton.live »)" + none);

    live("Ableton Live 12 Suite", "12.1.5");
    const QString older = live("Ableton Live 11 Standard", "11.3.2");
    // The empty version is shown as "?" in the list of other copies.
    live("Ableton Live Old", "");
    // The running copy leads the summary although it is older: 11.3.2 comes before 12.1.5, which
    // moves to the other copies.
    workspace.running = {std::make_shared<platform::FakeRunningApplication>(5, "com.ableton.live", older)};
    const auto installations = AbletonApp::installations(workspace, tree.paths());
    ASSERT_EQ(installations.size(), 3u);
    EXPECT_EQ(driver().installationSummary(),
              installations[0].summaryLine() + " ; autres copies : Ableton Live 12 Suite 12.1.5, Ableton Live Old ?" +
                  none);
    EXPECT_TRUE(installations[0].summaryLine().endsWith(" (ouvert)"));
    // The first header line is left out of the comparison; only the two after it are checked.
    EXPECT_EQ(driver().diagnosticHeaderLines("fr").mid(1),
              (QStringList{"Identifiant de Live cherché : « com.ableton.live »", "Langue de Live : fr"}));
}

TEST_F(AbletonDAWDriverTest, ReportStopsAtASilentScript) {
    peer.setRefusing(true);
    // The process is given no bundle path and no bundle is written, so the report says that no
    // copy was found even though Live is in the running list.
    workspace.running = {std::make_shared<platform::FakeRunningApplication>(5, "com.ableton.live")};
    const QString report = driver().diagnosticReport(5);
    // The expected text comes from a real refusal by the same peer, passed through the same
    // conversion, so the test does not repeat the wording. If send() did not throw, it would stay
    // empty.
    QString expected;
    try {
        driver().client().send(BridgeRequest::ping(), 1);
    } catch (...) {
        expected = AbletonInsertionError::fromBridgeError(std::current_exception(), workspace).message();
    }
    const QStringList lines = report.split('\n');
    EXPECT_EQ(lines.mid(0, 4),
              (QStringList{"== Installation ==", "Aucune copie d'Ableton Live trouvée.",
                           "Identifiant cherché : « com.ableton.live »",
                           "Langue de Live : non exposée par l'API de Live (sans effet sur l'insertion)"}));
    // The failure must be the last line, directly under the ping heading: without an answer to the
    // ping, the report goes no further and has no browser section.
    EXPECT_EQ(lines.last(), "✗ " + expected);
    EXPECT_EQ(lines.value(lines.size() - 2), "== Remote Script : ping ==");
    EXPECT_FALSE(report.contains("Navigateur"));
}

TEST_F(AbletonDAWDriverTest, ReportWithTheBrowserCounts) {
    // The default User Library has to exist for the report to name the script's folder inside it.
    ASSERT_TRUE(QDir().mkpath(tree.paths().home + "/Music/Ableton/User Library"));
    peer.script("ping", Answer::reply({{"ok", true}, {"script_version", "0.6.0"}}));
    // The three formats cover a complete entry, one without a duration and an empty one. Missing
    // numbers count as zero and a missing name is shown as "?".
    peer.script(
        "browser_stats",
        Answer::reply(
            {{"ok", true},
             {"duration_s", 1.5},
             {"formats", QJsonArray{QJsonObject{{"name", "VST3"}, {"loadable", 1}, {"items", 1}, {"duration_s", 0.25}},
                                    QJsonObject{{"name", "AU"}, {"loadable", 2}, {"items", 5}}, QJsonObject{}}}}));
    const QStringList lines = driver().diagnosticReport(5).split('\n');
    const qsizetype ping = lines.indexOf("== Remote Script : ping ==");
    ASSERT_GT(ping, 0);
    EXPECT_EQ(lines[ping - 2],
              "Dossier du script : " + tree.paths().home + "/Music/Ableton/User Library/Remote Scripts/OrvaneBridge");
    EXPECT_EQ(lines.mid(ping + 1, 4),
              QString("{\n    \"ok\": true,\n    \"script_version\": \"0.6.0\"\n}").split('\n'));
    // The wording follows French plurals, where 0 and 1 take the singular: "0 plugin chargeable",
    // but "2 plugins chargeables". The 1.50 s comes from the reply's `duration_s`, whereas the
    // round trip is 0.00 s because nothing moves the virtual clock.
    EXPECT_EQ(lines.mid(lines.size() - 5),
              (QStringList{"== Navigateur de Live : plugins par format (Plug-ins, profondeur 5) ==",
                           "• VST3 : 1 plugin chargeable, 1 élément, parcours en 0.25 s",
                           "• AU : 2 plugins chargeables, 5 éléments, parcours en 0.00 s",
                           "• ? : 0 plugin chargeable, 0 élément, parcours en 0.00 s",
                           "Durée du parcours dans Live : 1.50 s (aller-retour complet : 0.00 s)"}));
}

} // namespace
