/*
 * Drives a refresh of Live's plugin list against a scripted bridge peer and checks what comes of
 * it: the French summary, live-plugins.json on disk, and a rescan queued for one second later when
 * the native device list has changed. A bad plugin_list reply throws and leaves the file alone,
 * while a failed device read is just reported in the summary. Reading the file back is strict and
 * gives an empty list for a damaged one. Time moves when a test advances the manual queue.
 */
#include "AbletonOrvane/driver/LivePluginSource.h"
#include "AbletonOrvane/driver/AbletonInsertionError.h"
#include "platform/fakes/FakeRunningApplication.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/FakeWorkspace.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/VirtualClock.h"
#include "tests/support/live/PluginFolderTree.h"
#include "tests/support/live/ScriptedBridgePeer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::live;
using namespace std::chrono_literals;
using Answer = orvane::live::testing::ScriptedBridgePeer::Answer;
using Entry = LivePluginSource::Entry;

namespace {

QJsonObject plugin(const char* format, QStringList path, const char* name) {
    return {{"format", format}, {"path", QJsonArray::fromStringList(path)}, {"name", name}};
}

const QJsonObject operatorDevice{
    {"category", "instruments"}, {"path", QJsonArray{"Instruments"}}, {"name", "Operator"}};

// Each call of source() builds a new source, so what carries over between two refreshes is what
// the fixture holds: the file in the tree, the device memory, the queue and the peer's scripts.
class LivePluginSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        workspace.running = {std::make_shared<platform::FakeRunningApplication>(5, "com.ableton.live")};
        devices({operatorDevice});
    }
    LivePluginSource source() {
        BridgeClient::Environment client = peer.clientEnvironment(clock, queue);
        // Looks at workspace.running when asked, so clearing that list is how a test closes Live.
        client.liveIsRunning = [this] { return !workspace.running.empty(); };
        client.startDate = clock.date().addSecs(-3600);
        LivePluginSource::Environment environment;
        environment.client.emplace(client);
        environment.folder = folder();
        environment.memory = &memory;
        environment.workspace = &workspace;
        environment.clock = &clock;
        environment.queue = &queue;
        // The queued rescan runs after the temporary source in refreshed() is gone, so it must
        // rely on things that outlive it; this counter belongs to the fixture.
        environment.rescan = [this] { ++rescans; };
        return LivePluginSource(defaults, tree.paths(), environment);
    }
    QString folder() const { return tree.paths().applicationSupport + "/AbletonOrvane"; }
    QString file() const { return folder() + "/live-plugins.json"; }
    QByteArray fileBytes() const {
        QFile f(file());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // A scripted answer serves later requests too, until the same command is scripted again, so
    // SetUp's device list holds for the tests that set none.
    void plugins(const QJsonObject& reply) { peer.script("plugin_list", Answer::reply(reply)); }
    void devices(const QJsonArray& list) {
        peer.script("native_list", Answer::reply({{"ok", true}, {"devices", list}, {"duration_s", 0.5}}));
    }
    QString refreshed() { return source().refresh(); }
    // Gives the message of a refused refresh, or nothing if it succeeded; an exception of another
    // type escapes and fails the test.
    std::optional<QString> failure() {
        try {
            source().refresh();
        } catch (const LivePluginSource::SourceError& error) {
            return error.message;
        }
        return std::nullopt;
    }

    orvane::live::testing::PluginFolderTree tree;
    orvane::live::testing::ScriptedBridgePeer peer;
    platform::VirtualClock clock;
    platform::ManualMainQueue queue{clock};
    platform::FakeWorkspace workspace;
    platform::FakeUserDefaults defaults;
    LiveNativeCatalog::Memory memory;
    int rescans = 0;
};

TEST_F(LivePluginSourceTest, RefreshStoresLivesListAndSummarises) {
    // Two elements are dropped on their own: the VST3 without a name and the VST whose path is
    // text. The CLAP entry goes into the file although the summary does not count it. A duration
    // of 12.345 is shown as 12.3.
    plugins({{"ok", true},
             {"live_version", "12.1.5"},
             {"presets_excluded", 3},
             {"duration_s", 12.345},
             {"plugins",
              QJsonArray{plugin("VST3", {"VST3", "Acme", "Verb"}, "Verb"),
                         QJsonObject{{"format", "VST3"}, {"path", QJsonArray{"VST3", "X"}}},
                         QJsonObject{{"format", "VST"}, {"path", "Plug-ins/Y"}, {"name", "Y"}},
                         plugin("AU", {"AUv2", "Acme", "Verb"}, "Verb"),
                         plugin("VST", {"Plug-ins", "Local", "Comp"}, "Comp"), plugin("CLAP", {"CLAP", "Z"}, "Z")}}});
    EXPECT_EQ(refreshed(), "Plugins lus dans Live 12.1.5 : 1 AUv2, 1 VST3, 1 VST2 (3 presets exclus, 12.3 s) — liste "
                           "enregistrée. Appareils natifs lus dans Live : 1 instrument, 0 effet audio, 0 effet MIDI, 0 "
                           "élément Max for Live (0.50 s). Liste des appareils natifs modifiée : bibliothèque relue.");
    EXPECT_EQ(LivePluginSource::Cache::decoded(fileBytes()),
              (LivePluginSource::Cache{clock.date(),
                                       "12.1.5",
                                       {{"VST3", {"VST3", "Acme", "Verb"}, "Verb"},
                                        {"AU", {"AUv2", "Acme", "Verb"}, "Verb"},
                                        {"VST", {"Plug-ins", "Local", "Comp"}, "Comp"},
                                        {"CLAP", {"CLAP", "Z"}, "Z"}}}));
    // Pins the file's layout: keys in alphabetical order, indented by four spaces.
    const QByteArray bytes = fileBytes();
    EXPECT_LT(bytes.indexOf("\"date\""), bytes.indexOf("\"entries\""));
    EXPECT_LT(bytes.indexOf("\"entries\""), bytes.indexOf("\"liveVersion\""));
    EXPECT_TRUE(bytes.contains("\n    \"date\""));

    // The rescan comes a second later, once; an unchanged device list asks for none.
    queue.advance(999ms);
    EXPECT_EQ(rescans, 0);
    queue.advance(1ms);
    EXPECT_EQ(rescans, 1);
    EXPECT_FALSE(refreshed().contains("modifiée"));
    devices({operatorDevice,
             QJsonObject{{"category", "midi_effects"}, {"path", QJsonArray{"MIDI Effects"}}, {"name", "Arp"}}});
    refreshed();
    // Long enough for a rescan from the unchanged refresh to show up as well; a total of 2 proves
    // there was none.
    queue.advance(5s);
    EXPECT_EQ(rescans, 2);
    EXPECT_EQ(peer.requests().front().object, (QJsonObject{{"cmd", "plugin_list"}}));
}

TEST_F(LivePluginSourceTest, SummaryCountsAndNumbers) {
    // One and zero take the singular. A count of 3.5 is not whole and a duration of "2" is text,
    // so both are read as 0. 1.25 lies exactly between 1.2 and 1.3 and gives 1.2.
    const struct {
        QJsonObject extra;
        const char* presets;
        const char* seconds;
    } cases[] = {
        {{{"presets_excluded", 1}, {"duration_s", 0.04}}, "1 preset exclu", "0.0"},
        {{{"presets_excluded", 3.5}, {"duration_s", "2"}}, "0 preset exclu", "0.0"},
        {{{"duration_s", 1.25}}, "0 preset exclu", "1.2"},
    };
    for (const auto& c : cases) {
        QJsonObject reply = c.extra;
        reply.insert("ok", true);
        reply.insert("plugins", QJsonArray{});
        plugins(reply);
        // Cutting at the first dash leaves the device summary out. No version was sent, hence the
        // two spaces after Live.
        EXPECT_EQ(refreshed().section(" — ", 0, 0).toStdString(),
                  QString("Plugins lus dans Live  : 0 AUv2, 0 VST3, 0 VST2 (%1, %2 s)")
                      .arg(c.presets, c.seconds)
                      .toStdString());
        EXPECT_FALSE(fileBytes().contains("liveVersion"));
        EXPECT_EQ(LivePluginSource::Cache::decoded(fileBytes())->entries, QList<Entry>());
    }
}

TEST_F(LivePluginSourceTest, AFailedRefreshKeepsThePreviousFile) {
    plugins({{"ok", true}, {"plugins", QJsonArray{plugin("VST3", {"VST3", "Acme", "Verb"}, "Verb")}}});
    refreshed();
    const QByteArray previous = fileBytes();
    // Two missing files would compare equal below and prove nothing.
    ASSERT_FALSE(previous.isEmpty());

    const QString unexpected = "réponse inattendue du Remote Script";
    // An unknown command becomes advice to restart Live, with ? when the script's version is not
    // given. Other errors are passed on if they are text. ok must be the boolean true, so "true"
    // counts as a failure. One element that is not an object refuses the whole reply, unlike an
    // object with a missing field, which is dropped alone.
    const struct {
        const char* label;
        QJsonObject reply;
        QString message;
    } cases[] = {
        {"older script",
         {{"ok", false}, {"error", "commande inconnue"}, {"script_version", "0.3.0"}},
         "le Remote Script installé (0.3.0) ne connaît pas plugin_list (version 0.4.0 requise) : quittez et relancez "
         "Live"},
        {"older script without version",
         {{"ok", false}, {"error", "commande inconnue"}},
         "le Remote Script installé (?) ne connaît pas plugin_list (version 0.4.0 requise) : quittez et relancez Live"},
        {"script error", {{"ok", "true"}, {"error", "navigateur indisponible"}}, "navigateur indisponible"},
        {"no error text", {{"ok", false}, {"error", 3}}, unexpected},
        {"no plugins", {{"ok", true}}, unexpected},
        {"plugins not a list", {{"ok", true}, {"plugins", "VST3"}}, unexpected},
        {"an element not an object",
         {{"ok", true}, {"plugins", QJsonArray{plugin("VST3", {"VST3", "B"}, "B"), "bare", 4}}},
         unexpected},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        plugins(c.reply);
        EXPECT_EQ(failure(), c.message);
        EXPECT_EQ(fileBytes(), previous);
    }

    workspace.running.clear();
    peer.setRefusing(true);
    EXPECT_EQ(failure(), AbletonInsertionError::liveNotRunning().message());
    EXPECT_EQ(fileBytes(), previous);
    // The queue was not advanced, so nothing has run yet; the count below shows that the failures
    // queued no rescan of their own.
    EXPECT_EQ(rescans, 0);
    EXPECT_EQ(queue.scheduledCount(), 1); // only the first refresh's rescan
}

TEST_F(LivePluginSourceTest, AFailedDeviceReadStillStoresTheList) {
    plugins({{"ok", true}, {"live_version", "12.1.5"}, {"plugins", QJsonArray{plugin("AU", {"AUv2", "A", "B"}, "B")}}});
    // The list is stored even though this reply fails; its error text ends the summary, and no
    // rescan follows.
    peer.script("native_list", Answer::reply({{"ok", false}, {"error", "navigateur occupé"}}));
    EXPECT_TRUE(refreshed().endsWith("— liste enregistrée. Appareils natifs non relus : navigateur occupé."));
    EXPECT_EQ(LivePluginSource::Cache::decoded(fileBytes())->entries.size(), 1);
    queue.advance(5s);
    EXPECT_EQ(rescans, 0);
}

TEST_F(LivePluginSourceTest, CachedPluginsAreReadStrictlyAfreshEachTime) {
    tree.writeVST3("Acme/Verb.vst3", orvane::live::testing::PluginFolderTree::moduleInfo("Verb", "Acme", {"Fx"}));
    plugins({{"ok", true},
             {"plugins", QJsonArray{plugin("AU", {"AUv2", "Acme", "Verb"}, "Verb"),
                                    plugin("VST3", {"VST3", "Acme", "Verb"}, "Verb")}}});
    refreshed();
    // A new source reads what the refresh stored: two entries, of which the Audio Unit gives no
    // record.
    QList<AudioPlugin> loaded = source().loadCachedPlugins();
    ASSERT_EQ(loaded.size(), 1);
    EXPECT_EQ(loaded[0].componentKey(), "vst3-Acme-Verb");

    const auto rewrite = [this](const QByteArray& bytes) {
        QFile f(file());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    // The version may be missing, as here, but must be text when present.
    const QByteArray good =
        R"({"date": 1.5, "entries": [{"format": "VST3", "name": "Verb", "path": ["VST3", "Verb"]}]})";
    rewrite(good);
    EXPECT_EQ(source().loadCachedPlugins().size(), 1);
    // One wrong field rejects the whole file, not just its entry: a missing name, a number in a
    // path, a date as text, no entries, a list at the top or a text cut short. The caller gets an
    // empty list, not an exception.
    for (const char* bad : {
             R"({"date": 1.5, "entries": [{"format": "VST3", "path": ["VST3", "Verb"]}]})",
             R"({"date": 1.5, "entries": [{"format": "VST3", "name": "Verb", "path": ["VST3", 2]}]})",
             R"({"date": "now", "entries": []})",
             R"({"date": 1.5, "entries": [], "liveVersion": 12})",
             R"({"date": 1.5})",
             R"([])",
             R"({"date": 1.5, "entries": [)",
         }) {
        SCOPED_TRACE(bad);
        rewrite(bad);
        EXPECT_EQ(source().loadCachedPlugins(), QList<AudioPlugin>());
    }
    ASSERT_TRUE(QFile::remove(file()));
    EXPECT_EQ(source().loadCachedPlugins(), QList<AudioPlugin>());
}

TEST_F(LivePluginSourceTest, TheSourcesFixedAnswers) {
    // Audio Units are among the formats although an AU entry gives no record.
    EXPECT_EQ(source().formats(), (QList<PluginFormat>{PluginFormat::au, PluginFormat::vst3, PluginFormat::vst2}));
    EXPECT_EQ(source().refreshTitle(), "Actualiser les plugins VST/VST3 et les appareils natifs depuis Live");
}

} // namespace
