/*
 * Runs the driver that inserts plugins into Ableton Live and strips tracks, against a scripted
 * bridge peer and fake platform services. Each test stores a device list or scripts a reply, calls
 * a freshly built session, then compares the returned text, the thrown error, the journal lines
 * and the JSON commands the peer received. Sessions are short-lived, so whatever must outlast one
 * sits in the fixture: the peer's record of requests, the user defaults, the catalogue memory and
 * the captured journal. The device list has to be on disk before a native insertion looks a device
 * up. Work posted to the main queue runs when the test pumps it.
 */
#include "AbletonOrvane/driver/AbletonSession.h"
#include "AbletonOrvane/bridge/BridgeRequest.h"
#include "AbletonOrvane/driver/AbletonInsertionError.h"
#include "platform/AtomicFile.h"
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
using Case = AbletonInsertionError::Case;

namespace {

// The request declares an effect, which matters to the type-learning test: a reply that reports an
// instrument then contradicts what the request says. An empty path is kept as an empty list, which
// is not the same as no path at all.
InsertionRequest vst3(const QStringList& path) {
    InsertionRequest request("Verb", "Acme", PluginType::effect, "vst3-Acme-Verb");
    request.format = PluginFormat::vst3;
    request.browserPath = path;
    return request;
}

// No format is set here, and the session journals such a request as AU. The type stays effect
// whatever the key, so a test that passes an "aumi" key shows that the key alone is enough for a
// refusal.
InsertionRequest audioUnit(const QString& key = "aufx-verb-acme") {
    return InsertionRequest("Verb", "Acme", PluginType::effect, key);
}

// The key comes from the catalogue's own deviceKey, so it matches the one computed for a stored
// device with the same category and name. A key written by hand here could drift away from the
// lookup.
InsertionRequest native(const QString& category, const QString& name) {
    InsertionRequest request(name, "Ableton", PluginType::effect, LiveNativeCatalog::deviceKey(category, name));
    request.isNative = true;
    return request;
}

// Sessions, clients and catalogues are made anew on each call, while the fakes they use belong to
// the fixture. Two sessions in one test therefore share learned types, loaded devices and the
// peer's request history.
class AbletonSessionTest : public ::testing::Test {
protected:
    void SetUp() override { setLiveRunning(true); }

    // The list is cleared first, so a second call replaces the running Live instead of adding
    // another one. The bundle path is needed only where the environment line must describe the
    // installation.
    void setLiveRunning(bool running, const QString& bundle = {}) {
        workspace.running.clear();
        if (running)
            workspace.running = {std::make_shared<platform::FakeRunningApplication>(5, "com.ableton.live", bundle)};
    }
    BridgeClient client() { return BridgeClient(peer.clientEnvironment(clock, queue)); }
    // storeDevices writes in this folder and catalog() reads from it, so both must keep going
    // through this one helper.
    QString folder() const { return tree.paths().applicationSupport + "/AbletonOrvane"; }
    LiveNativeCatalog catalog() {
        return LiveNativeCatalog(client(), folder(), memory, workspace, tree.paths(), clock);
    }
    // The reload callback just counts, which lets a test tell a reload that was posted from one
    // that has run. The lambdas capture the fixture, so a session must not outlive it.
    AbletonSession session() {
        return AbletonSession([this](LogLevel level, const QString& message) { log(level, message); }, client(),
                              catalog(), LivePluginSource(defaults, tree.paths()), [this] { ++reloads; }, queue,
                              workspace, tree.paths());
    }
    // The level becomes a prefix, so one string comparison checks both the severity and the text
    // of a line.
    void log(LogLevel level, const QString& message) {
        const char* mark = level == LogLevel::error ? "E: " : level == LogLevel::warning ? "W: " : "I: ";
        lines << mark + message;
    }
    // Writes the list as a cache file, with no bridge traffic, so the peer's record stays free of
    // catalogue requests. An ASSERT that fails in here leaves this helper but not the test that
    // called it.
    void storeDevices(const QList<LiveNativeCatalog::Device>& devices, std::optional<QString> language = {}) {
        const LiveNativeCatalog::Cache cache{clock.date(), "12.1.5", language, devices};
        ASSERT_TRUE(QDir().mkpath(folder()));
        // The write reports an error value, so a false result means success.
        ASSERT_FALSE(platform::AtomicFile::write(folder() + "/live-natives.json", cache.encoded()));
    }
    // The error the session threw, or none.
    template <typename F> std::optional<AbletonInsertionError> thrown(F&& call) {
        try {
            call();
        } catch (const AbletonInsertionError& error) {
            return error;
        }
        return std::nullopt;
    }
    // The reply is set as the fallback, so it answers whichever load command the request turns
    // into. The journal is emptied first, so index 0 is the first line of this insertion, but the
    // peer's requests keep adding up.
    QString inserted(const InsertionRequest& request, const QJsonObject& reply) {
        peer.setFallback(Answer::reply(reply));
        lines.clear();
        return session().insert(request);
    }
    // Gives the commands in the order they were received since the test began; nothing in this
    // fixture resets them.
    std::vector<QJsonObject> sent() const {
        std::vector<QJsonObject> result;
        for (const auto& request : peer.requests())
            result.push_back(request.object);
        return result;
    }

    orvane::live::testing::PluginFolderTree tree;
    orvane::live::testing::ScriptedBridgePeer peer;
    platform::VirtualClock clock;
    // Built from the clock, so the clock has to be declared above it: members are initialised in
    // declaration order.
    platform::ManualMainQueue queue{clock};
    platform::FakeWorkspace workspace;
    platform::FakeUserDefaults defaults;
    // Kept outside the catalogue so that a list loaded by one session is still there for the next
    // one.
    LiveNativeCatalog::Memory memory;
    QStringList lines;
    int reloads = 0;
};

// Every refusal must come before the first journal line and the first command. The first case
// breaks two rules at once, a MIDI processor and a closed Live, and expects the MIDI error, which
// fixes the order of the checks.
TEST_F(AbletonSessionTest, RefusalsBeforeAnythingIsSent) {
    // Reverb alone is stored, so the request for Echo has a readable list to search and fails
    // because the device is not in it.
    storeDevices({{"audio_effects", {"Audio Effects"}, "Reverb", "query:Reverb"}});
    const struct {
        const char* label;
        bool liveRuns;
        InsertionRequest request;
        AbletonInsertionError expected;
    } cases[] = {
        {"MIDI processor, Live closed", false, audioUnit("aumi-arp-acme"),
         AbletonInsertionError::midiProcessor("Verb")},
        {"Live closed", false, vst3({"VST3", "Acme", "Verb"}), AbletonInsertionError::liveNotRunning()},
        {"device not in the catalogue", true, native("audio_effects", "Echo"),
         AbletonInsertionError::nativeNotInBrowser("Echo", std::nullopt)},
        {"VST3 without path", true, vst3({}), AbletonInsertionError::pathNotInBrowser("Verb", "VST3", {}, {})},
        {"VST2 without path", true,
         [] {
             InsertionRequest request = vst3({});
             request.format = PluginFormat::vst2;
             // Here the path is absent, whereas the VST3 case has an empty one. Both must end in
             // the same error, with only the format name changing.
             request.browserPath.reset();
             return request;
         }(),
         AbletonInsertionError::pathNotInBrowser("Verb", "VST2", {}, {})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        setLiveRunning(c.liveRuns);
        lines.clear();
        EXPECT_EQ(thrown([&] { session().insert(c.request); }), c.expected);
        EXPECT_EQ(lines, QStringList());
    }
    // Checked after the loop, so a single command sent by one of the cases is enough to fail.
    EXPECT_TRUE(peer.requests().empty());
}

// Native devices go out as load_uri, VST paths as load_path and Audio Units as load_au. Operator
// is stored without a URI: its journal line says so, and its command has no uri key at all rather
// than an empty or null one.
TEST_F(AbletonSessionTest, EachKindOfPluginHasItsCommandAndJournalLine) {
    storeDevices({{"audio_effects", {"Audio Effects", "Reverb & Resonance"}, "Reverb", "query:Reverb"},
                  {"instruments", {"Instruments"}, "Operator", std::nullopt}});
    const QJsonObject ok{{"ok", true}};

    inserted(native("audio_effects", "Reverb"), ok);
    // value(0) gives an empty string when nothing was journalled, so a missing line fails the
    // comparison instead of reading past the end.
    EXPECT_EQ(lines.value(0), "I: Appareil natif — Live › Audio Effects › Reverb & Resonance (query:Reverb)");
    inserted(native("instruments", "Operator"), ok);
    EXPECT_EQ(lines.value(0), "I: Appareil natif — Live › Instruments (sans URI)");
    inserted(vst3({"Plug-ins", "Acme", "Verb"}), ok);
    // The journal puts "Plug-ins" in front of the request's path, so a path that already begins
    // with it shows the word twice. The command below carries the path unchanged.
    EXPECT_EQ(lines.value(0), "I: Format VST3 — Live › Plug-ins › Plug-ins › Acme › Verb");
    inserted(audioUnit(), ok);
    EXPECT_EQ(lines.value(0), "I: Format AU — Live › Plug-ins › AUv2 › « Acme » › « Verb »");

    // Comparing the whole list also shows that the native lookups sent no command of their own:
    // four insertions, four commands.
    EXPECT_EQ(sent(),
              (std::vector<QJsonObject>{
                  {{"cmd", "load_uri"}, {"name", "Reverb"}, {"category", "audio_effects"}, {"uri", "query:Reverb"}},
                  {{"cmd", "load_uri"}, {"name", "Operator"}, {"category", "instruments"}},
                  {{"cmd", "load_path"}, {"path", QJsonArray{"Plug-ins", "Acme", "Verb"}}},
                  {{"cmd", "load_au"}, {"manufacturer", "Acme"}, {"name", "Verb"}},
              }));
}

TEST_F(AbletonSessionTest, ResultTextsFromTheReply) {
    const QJsonObject track{{"name", "Bass"}, {"type", "Audio"}};
    // The middle entry has no name. It is left out of the text, so three replaced devices give «
    // Old », « Older ».
    const QJsonArray replaced{QJsonObject{{"name", "Old"}}, QJsonObject{{"id", 3}}, QJsonObject{{"name", "Older"}}};
    // Precedence runs from already present, to new track, to replaced devices, to a plain
    // insertion. Positions count from 0 in the reply and from 1 in the text: 2 is shown as 3, and
    // a missing position as 1. A missing name becomes « ? », except the plugin's, which comes from
    // the request. When no replaced device has a name, the plain insertion text is used.
    const struct {
        const char* label;
        QJsonObject reply;
        const char* text;
        // An exact match, or none given, reads "Chemin utilisé". Any other match wording, such as
        // "approchée", is quoted in a "Trouvé" line.
        const char* pathLine;
    } cases[] = {
        {"nothing but ok",
         {{"ok", true}},
         "« Verb » inséré sur la piste « ? » (position 1).",
         "I: Chemin utilisé dans Live : ?"},
        {"added, track, position",
         {{"ok", true},
          {"added", QJsonObject{{"name", "Verb 2"}}},
          {"track", track},
          {"position", 2},
          {"path", QJsonArray{"VST3", "Acme", "Verb"}},
          {"match", "exacte"}},
         "« Verb 2 » inséré sur la piste « Bass » (position 3).",
         "I: Chemin utilisé dans Live : VST3 › Acme › Verb"},
        {"already present wins",
         {{"ok", true},
          {"already_present", true},
          {"new_track", QJsonObject{}},
          {"replaced_devices", replaced},
          {"track", track}},
         "« Verb » est déjà sur la piste « Bass » (position 1) : Live n'a rien changé.",
         "I: Chemin utilisé dans Live : ?"},
        {"new track wins over replaced",
         {{"ok", true},
          {"new_track", QJsonObject{{"name", "2-MIDI"}}},
          {"replaced_devices", replaced},
          {"track", track}},
         "« Verb » inséré — nouvelle piste MIDI créée : « 2-MIDI » (piste Audio « Bass » sélectionnée).",
         "I: Chemin utilisé dans Live : ?"},
        {"new track without selected track",
         {{"ok", true}, {"new_track", QJsonObject{{"type", "Audio"}}}},
         "« Verb » inséré — nouvelle piste Audio créée : « ? ».",
         "I: Chemin utilisé dans Live : ?"},
        {"replaced devices",
         {{"ok", true},
          {"replaced_devices", replaced},
          {"track", track},
          {"match", "approchée"},
          {"path", QJsonArray{"VST3", "Verb"}}},
         "« Verb » a remplacé « Old », « Older » sur « Bass » (position 1).",
         "I: Trouvé dans le navigateur de Live (correspondance approchée) : VST3 › Verb"},
        {"nameless replaced devices",
         {{"ok", true}, {"replaced_devices", QJsonArray{QJsonObject{}}}},
         "« Verb » inséré sur la piste « ? » (position 1).",
         "I: Chemin utilisé dans Live : ?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(inserted(vst3({"VST3", "Acme", "Verb"}), c.reply), c.text);
        // The whole list is compared, so the format line must come before the path line and
        // nothing may follow them.
        EXPECT_EQ(lines, (QStringList{"I: Format VST3 — Live › Plug-ins › VST3 › Acme › Verb", c.pathLine}));
    }

    inserted(vst3({"VST3", "Verb"}), {{"ok", true}, {"identity", "ids stables"}});
    // The identity line comes third, after the format and path lines, and is journalled only when
    // the reply has an identity: the replies above have none and give two lines.
    EXPECT_EQ(lines.value(2), "I: Remote Script : identité des appareils — ids stables.");
}

// A failed load still uses the reply's match to tell what Live found, and the error is built from
// the reply plus the names and format of the request.
TEST_F(AbletonSessionTest, FailedLoads) {
    storeDevices({{"audio_effects", {"Audio Effects"}, "Reverb", "query:Reverb"}});
    const QJsonObject missing{{"ok", false}, {"error", "introuvable"}, {"error_code", "not_found"}, {"match", "nom"}};
    const auto error = thrown([&] { inserted(vst3({"VST3", "Acme", "Verb"}), missing); });
    // The expected error is made from the same reply with a logger that discards its lines. What
    // this checks is that the session hands over the right name, manufacturer and format.
    EXPECT_EQ(error, AbletonInsertionError::fromFailedReply(BridgeReply(missing), "Verb", "Acme", PluginFormat::vst3,
                                                            false, [](LogLevel, const QString&) {}));
    // The reply has a match but no path, hence the question mark where the path would be.
    EXPECT_EQ(lines.value(1), "I: Trouvé dans le navigateur de Live (correspondance nom) : ?");
    // Without a match, a failure names no path.
    thrown([&] { inserted(vst3({"VST3", "Acme", "Verb"}), {{"ok", false}}); });
    // One line is left, the format line written before the command was sent.
    EXPECT_EQ(lines.size(), 1);

    const QJsonObject unknown{{"ok", false}, {"error", "commande inconnue"}, {"script_version", "0.5.2"}};
    // For a native device, an unknown command means that the installed script is too old to load
    // it, so the error quotes the script's version instead of the raw text.
    EXPECT_EQ(thrown([&] { inserted(native("audio_effects", "Reverb"), unknown); }),
              AbletonInsertionError::scriptError(BridgeReply::nativeDevicesTooOld("0.5.2")));

    // From here the peer refuses connections, so this failure comes from the transport and there
    // is no reply to interpret.
    peer.setRefusing(true);
    const auto refused = thrown([&] { session().insert(vst3({"VST3", "Verb"})); });
    // The optional is read on the next line, so the test must stop here if nothing was thrown.
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind(), Case::scriptNotResponding);
}

// A type learned from Live is stored under the plugin's key and triggers a reload, but only when
// it tells something new. The Audio Unit, the type 3, the missing type and the string "1" must all
// teach nothing.
TEST_F(AbletonSessionTest, LearnsTheTypeLiveReportsOnce) {
    const auto added = [](QJsonValue type) {
        QJsonObject object{{"name", "Verb"}};
        // Undefined stands for a reply without the key, which is a different case from a type of
        // the wrong kind.
        if (!type.isUndefined())
            object.insert("type", type);
        return QJsonObject{{"ok", true}, {"added", object}};
    };
    inserted(audioUnit(), added(1));
    inserted(vst3({"VST3", "Verb"}), added(3));
    inserted(vst3({"VST3", "Verb"}), added(QJsonValue::Undefined));
    inserted(vst3({"VST3", "Verb"}), added("1"));
    // Pumping the queue first gives the zero below its meaning: a reload posted by mistake would
    // have run by now.
    queue.runPending();
    EXPECT_EQ(reloads, 0);
    EXPECT_TRUE(LivePluginSource(defaults, tree.paths()).learnedPluginTypes().isEmpty());

    inserted(vst3({"VST3", "Verb"}), added(1));
    EXPECT_TRUE(lines.contains(
        "I: Type appris de Live pour vst3-Acme-Verb : " + PluginType(PluginType::instrument).label() + " (mémorisé)."));
    EXPECT_EQ(reloads, 0); // posted, not run in place
    queue.runPending();
    EXPECT_EQ(reloads, 1);
    // The same type again is already known, so there is neither a journal line nor a second
    // reload.
    inserted(vst3({"VST3", "Verb"}), added(1));
    EXPECT_EQ(lines.filter("Type appris").size(), 0);
    queue.runPending();
    EXPECT_EQ(reloads, 1);

    // A different type replaces the learned one and reloads again, taking the count from 1 to 2.
    inserted(vst3({"VST3", "Verb"}), added(4));
    queue.runPending();
    EXPECT_EQ(reloads, 2);
    // Read through a new source over the same defaults, so the value was stored there and not just
    // held by a session.
    EXPECT_EQ(LivePluginSource(defaults, tree.paths()).learnedPluginTypes().value("vst3-Acme-Verb"),
              PluginType::midiProcessor);
}

// The line joins three sources: the application bundle, the ping reply and the language kept with
// the device list. Each missing value has its own wording, so the line can be written with any of
// them absent.
TEST_F(AbletonSessionTest, EnvironmentLine) {
    const QString note = " — langue : non exposée par l'API de Live (sans effet sur l'insertion)";
    // No installation and an empty reply.
    peer.script("ping", Answer::reply({}));
    session().logEnvironment();
    EXPECT_EQ(lines, QStringList{"I: Live ? — API ? — script OrvaneBridge ? — aucune piste sélectionnée" + note});

    // The bundle's information holds the version but not the edition. "Suite" appears only in the
    // folder name, so renaming the folder changes the expected text.
    const QString bundle = tree.paths().system("/Applications/Ableton Live 12 Suite.app");
    ASSERT_TRUE(
        platform::BundleFixture::write(bundle, platform::BundleFixture::info("com.ableton.live", "12.1.5", "1")));
    setLiveRunning(true, bundle);
    // The devices are left empty because only the language counts here; it ends up in the last
    // parenthesis of the line. The session that already ran without this file does not keep the
    // next one from reading it.
    storeDevices({}, "français");
    peer.script("ping", Answer::reply({{"ok", true},
                                       {"live_version", "12.1.5"},
                                       {"script_version", "0.6.0"},
                                       {"selected_track", QJsonObject{{"name", "Bass"}, {"type", "MIDI"}}}}));
    lines.clear();
    session().logEnvironment();
    EXPECT_EQ(lines, QStringList{"I: Ableton Live 12 Suite 12.1.5 (édition Suite) — API 12.1.5 — script OrvaneBridge "
                                 "0.6.0 — piste sélectionnée « Bass » (MIDI)" +
                                 note + " (noms des appareils natifs : français)"});
    EXPECT_EQ(sent().back(), (QJsonObject{{"cmd", "ping"}}));

    peer.setRefusing(true);
    QString expected;
    // The same ping is sent directly and its failure worded with the same function, so the
    // expected warning follows the peer's real error. The exception has to be taken inside the
    // handler, where current_exception still refers to it.
    try {
        client().send(BridgeRequest::ping(), 3);
    } catch (...) {
        expected = AbletonInsertionError::fromBridgeError(std::current_exception(), workspace).message();
    }
    lines.clear();
    session().logEnvironment();
    // Without a reply, the line keeps what the bundle tells and drops the API, script, track and
    // device-language parts. The cause follows as a warning, and nothing is thrown.
    EXPECT_EQ(lines, (QStringList{"I: Ableton Live 12 Suite 12.1.5 (édition Suite)" + note,
                                  "W: Remote Script : " + expected}));
}

// Counts and names come from the removed devices that have a name: EQ, a nameless one and Glue
// give "2 effets". One and several have separate wordings, and a single instrument is named
// instead of counted.
TEST_F(AbletonSessionTest, ClearTexts) {
    const auto devices = [](QStringList names) {
        QJsonArray list;
        for (const auto& name : names)
            list.append(QJsonObject{{"name", name}});
        return list;
    };
    const QJsonObject midi{{"name", "Keys"}, {"type", "MIDI"}};
    const QJsonObject audio{{"name", "Vox"}, {"type", "Audio"}};
    const struct {
        StripCleanup cleanup;
        QJsonObject reply;
        const char* text;
        // Null means that the journal line is not compared for this case. Its presence is still
        // checked below.
        const char* line;
    } cases[] = {
        {StripCleanup::audioFX,
         {{"ok", true}},
         "Aucun effet audio sur la piste « ? ».",
         "Piste « ? » (?) — retiré : aucun — restant : aucun"},
        {StripCleanup::audioFX,
         {{"ok", true}, {"track", audio}, {"removed", devices({"EQ Eight"})}, {"devices_after", devices({"A", "B"})}},
         "1 effet retiré de la piste « Vox » (EQ Eight).",
         "Piste « Vox » (Audio) — retiré : EQ Eight — restants : A, B"},
        {StripCleanup::audioFX,
         {{"ok", true},
          {"track", audio},
          {"removed", QJsonArray{QJsonObject{{"name", "EQ"}}, QJsonObject{}, QJsonObject{{"name", "Glue"}}}}},
         "2 effets retirés de la piste « Vox » (EQ, Glue).",
         "Piste « Vox » (Audio) — retirés : EQ, Glue — restant : aucun"},
        {StripCleanup::instrument, {{"ok", true}, {"track", midi}}, "Aucun instrument sur la piste « Keys ».", nullptr},
        {StripCleanup::instrument,
         {{"ok", true}, {"track", audio}},
         "Aucun instrument sur une piste Audio (« Vox »).",
         nullptr},
        {StripCleanup::instrument,
         {{"ok", true}, {"track", midi}, {"removed", devices({"Operator"})}},
         "Instrument « Operator » retiré de la piste « Keys ».",
         nullptr},
        {StripCleanup::instrument,
         {{"ok", true}, {"track", midi}, {"removed", devices({"Operator", "Drift"})}},
         "2 instruments retirés de la piste « Keys » (Operator, Drift).",
         nullptr},
        {StripCleanup::all, {{"ok", true}, {"track", midi}}, "La piste « Keys » est déjà vide.", nullptr},
        {StripCleanup::all,
         {{"ok", true}, {"track", midi}, {"removed", devices({"Operator"})}},
         "1 appareil retiré de la piste « Keys » (Operator).",
         nullptr},
        {StripCleanup::all,
         {{"ok", true}, {"track", midi}, {"removed", devices({"Operator", "Reverb"})}},
         "2 appareils retirés de la piste « Keys » (Operator, Reverb).",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        peer.script("clear_devices", Answer::reply(c.reply));
        lines.clear();
        EXPECT_EQ(session().clear(c.cleanup), c.text);
        // Must hold before lines[0] is read, so the test stops here if the journal is empty.
        ASSERT_EQ(lines.size(), 1);
        if (c.line) {
            EXPECT_EQ(lines[0], QString("I: ") + c.line);
        }
        // The words expected on the wire are spelled out here, apart from the code under test, so
        // a changed word makes the comparison fail.
        const char* what = c.cleanup == StripCleanup::audioFX      ? "audioFX"
                           : c.cleanup == StripCleanup::instrument ? "instrument"
                                                                   : "all";
        EXPECT_EQ(sent().back(), (QJsonObject{{"cmd", "clear_devices"}, {"what", what}}));
    }
}

// An unconfirmed removal is a success with a warning, while a refused one throws after journalling
// each script error.
TEST_F(AbletonSessionTest, ClearWarningsAndFailures) {
    peer.script("clear_devices", Answer::reply({{"ok", true}, {"confirmed", false}}));
    EXPECT_EQ(session().clear(StripCleanup::all), "La piste « ? » est déjà vide.");
    // The warning comes second, after the usual line about the track.
    EXPECT_EQ(lines.value(1), "W: Live n'a pas encore actualisé la piste : vérifiez-la à l'écran.");

    // The entry without a text still gets its own line, with a question mark, so three entries
    // give three error lines.
    const QJsonArray errors{QJsonObject{{"error", "Traceback A"}}, QJsonObject{}, QJsonObject{{"error", "C"}}};
    peer.script("clear_devices", Answer::reply({{"ok", false},
                                                {"track", QJsonObject{{"name", "Keys"}}},
                                                {"removed", QJsonArray{QJsonObject{{"name", "Operator"}}}},
                                                {"errors", errors},
                                                {"error", "suppression refusée"}}));
    lines.clear();
    EXPECT_EQ(thrown([&] { session().clear(StripCleanup::all); }),
              AbletonInsertionError::cleanupFailed("Keys", 1, "suppression refusée"));
    // Skips the first line to compare just the errors.
    EXPECT_EQ(lines.mid(1),
              (QStringList{"E: Remote Script :\nTraceback A", "E: Remote Script :\n?", "E: Remote Script :\nC"}));

    peer.script("clear_devices", Answer::reply({{"ok", false}}));
    // With nothing but a failed "ok", the error falls back to an unknown track, zero removals and
    // a generic cause.
    EXPECT_EQ(thrown([&] { session().clear(StripCleanup::all); }),
              AbletonInsertionError::cleanupFailed("?", 0, "erreur inconnue"));

    setLiveRunning(false);
    // The peer already holds the requests of the steps above, so the count must stay the same
    // rather than be zero.
    const size_t before = peer.requests().size();
    EXPECT_EQ(thrown([&] { session().clear(StripCleanup::audioFX); }), AbletonInsertionError::liveNotRunning());
    EXPECT_EQ(peer.requests().size(), before);
}

} // namespace
