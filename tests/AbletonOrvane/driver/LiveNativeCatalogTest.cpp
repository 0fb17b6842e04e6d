/*
 * Checks how the list of Live's native devices is fetched over the bridge, kept in a JSON file and
 * turned into plugin records. A refresh asks the peer for the list, stores it in memory and on
 * disk, and reports whether it changed; later reads use the memory, or the file when the memory is
 * empty. Tests hand in the memory themselves, so an empty one over the same folder plays the next
 * launch of the app. Failures must leave the stored list as it was, and entries that cannot become
 * records are explained in notes.
 */
#include "AbletonOrvane/driver/LiveNativeCatalog.h"
#include "AbletonOrvane/driver/LivePluginSource.h"
#include "platform/fakes/FakeRunningApplication.h"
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
using Answer = orvane::live::testing::ScriptedBridgePeer::Answer;
using Device = LiveNativeCatalog::Device;

namespace {

// A null uri leaves the key out, as for a device that has none, instead of sending an empty
// string.
QJsonObject deviceJson(const char* category, QStringList path, const char* name, const char* uri = nullptr) {
    QJsonObject object{{"category", category}, {"path", QJsonArray::fromStringList(path)}, {"name", name}};
    if (uri)
        object.insert("uri", uri);
    return object;
}

// The folder is shared by all catalogues of a test, while the memory is chosen on each call. That
// split is what lets a test tell the file's content from the loaded list.
class LiveNativeCatalogTest : public ::testing::Test {
protected:
    LiveNativeCatalog catalog(LiveNativeCatalog::Memory& memory) {
        return LiveNativeCatalog(BridgeClient(peer.clientEnvironment(clock, queue)), folder(), memory, workspace,
                                 tree.paths(), clock);
    }
    QString folder() const { return tree.paths().applicationSupport + "/AbletonOrvane"; }
    QString file() const { return folder() + "/live-natives.json"; }
    // Must be called before the refresh it is meant for, since the peer answers from what was
    // scripted.
    void reply(const QJsonObject& object) { peer.script("native_list", Answer::reply(object)); }
    // Key and name are joined into one string, so a mismatch shows which record is wrong and the
    // order is checked too.
    static QStringList names(const QList<AudioPlugin>& plugins) {
        QStringList result;
        for (const auto& plugin : plugins)
            result << plugin.componentKey() + " = " + plugin.name;
        return result;
    }
    // Also checks that each line is at info level. EXPECT is needed here, because ASSERT cannot be
    // used in a function that returns a value.
    static QStringList messages(const QList<NativePluginCatalog::LogLine>& lines) {
        QStringList result;
        for (const auto& line : lines) {
            EXPECT_EQ(line.level, LogLevel::info);
            result << line.message;
        }
        return result;
    }

    orvane::live::testing::PluginFolderTree tree;
    orvane::live::testing::ScriptedBridgePeer peer;
    platform::VirtualClock clock;
    // Takes the clock at construction, so it must stay declared after it.
    platform::ManualMainQueue queue{clock};
    platform::FakeWorkspace workspace;
    LiveNativeCatalog::Memory memory;
};

// Of the 13 devices, 8 become records and 5 are excluded, each with a note giving the reason. A
// Max for Live device takes its type from the folder under "Max for Live", so one without such a
// folder, or with an unknown one, has to be left out.
TEST_F(LiveNativeCatalogTest, DevicesBecomeRecordsWithTheirExclusionsAndMarks) {
    // Echo appears three times: the second is also an audio effect and is dropped as a duplicate,
    // while the third is an instrument and gets its own key and name. The Max Reverb shares a
    // native device's name, so its name is marked. "01 Intro" counts as a tutorial but "1Shot"
    // does not, and the device named like its own folder is the empty template.
    const LiveNativeCatalog::Cache cache{
        QDateTime(QDate(2025, 3, 14), QTime(8, 5), Qt::UTC),
        "12.1.5",
        std::nullopt,
        {
            {"audio_effects", {"Audio Effects", "EQ & Filters"}, "EQ Eight", "query:EQ8"},
            {"audio_effects", {"Audio Effects", "Reverb & Resonance"}, "Reverb", std::nullopt},
            {"instruments", {"Instruments"}, "Operator", std::nullopt},
            {"midi_effects", {"MIDI Effects"}, "Arpeggiator", std::nullopt},
            {"max_for_live", {"Max for Live", "Max Audio Effect"}, "Echo", "m4l:1"},
            {"max_for_live", {"Max for Live", "Max Audio Effect", "More"}, "Echo", std::nullopt},
            {"max_for_live", {"Max for Live", "Max Instrument"}, "Echo", std::nullopt},
            {"max_for_live", {"Max for Live", "Max Audio Effect"}, "Reverb", std::nullopt},
            {"max_for_live", {"Max for Live", "Max Audio Effect"}, "01 Intro", std::nullopt},
            {"max_for_live", {"Max for Live", "Max MIDI Effect"}, "1Shot", std::nullopt},
            {"max_for_live", {"Max for Live", "Max Audio Effect"}, "Max Audio Effect", std::nullopt},
            {"max_for_live", {"Max for Live"}, "Lonely", std::nullopt},
            {"sounds", {"Sounds", "Pads"}, "Warm Pad", std::nullopt},
        }};
    const auto made = catalog(memory).makePlugins(cache);
    // A space in a name is written _20 in the key, its hexadecimal code, so "EQ Eight" gives
    // EQ_20Eight. The list keeps the order of the cache.
    EXPECT_EQ(names(made.plugins),
              (QStringList{"live-audiofx-EQ_20Eight = EQ Eight", "live-audiofx-Reverb = Reverb",
                           "live-instruments-Operator = Operator", "live-midifx-Arpeggiator = Arpeggiator",
                           "live-m4l-Echo = Echo", "live-m4l-Echo-instrument = Echo (Max Instrument)",
                           "live-m4l-Reverb = Reverb (Max for Live)", "live-m4l-1Shot = 1Shot"}));
    // The totals count kept records, so Max for Live shows 4 although more were listed. The date
    // is stored as 08:05 UTC and shown as 09:05, the hour in a zone one hour ahead of UTC on that
    // day.
    EXPECT_EQ(messages(made.notes),
              (QStringList{
                  "Appareils natifs de Live 12.1.5 : 1 instrument, 2 effets audio, 1 effet MIDI, et 4 appareils Max "
                  "for Live (liste lue le 14/03/2025 09:05).",
                  "Max for Live — 1 exclu, doublon : Echo (?, même nom que Max for Live › Max Audio Effect).",
                  "Max for Live — 1 exclu, tutoriel Max for Live : 01 Intro.",
                  "Max for Live — 1 exclu, type inconnu (dossier « ? ») : Lonely.",
                  "Max for Live — 1 exclu, type inconnu (dossier « Pads ») : Warm Pad.",
                  "Max for Live — 1 exclu, élément générique (appareil Max vide) : Max Audio Effect.",
                  "Max for Live — 1 appareil du même nom qu'un appareil natif, affiché « Nom (Max for Live) » : "
                  "Reverb.",
              }));
    EXPECT_EQ(made.index.value("live-audiofx-EQ_20Eight"), cache.devices[0]);
    // The sizes match, so the index has no entry left over for an excluded device and no two
    // records share a key.
    EXPECT_EQ(made.index.size(), made.plugins.size());

    // Compares a whole record, so a new field with a value other than its default must be added
    // here. The type comes from the "Max MIDI Effect" folder and the version from the cache. No
    // Live bundle was written in this test, so the URL is the default location.
    AudioPlugin expected{.id = "live-m4l-1Shot",
                         .name = "1Shot",
                         .manufacturer = "Ableton",
                         .detectedType = PluginType::midiProcessor,
                         .version = "12.1.5",
                         .bundleURL =
                             QUrl::fromLocalFile(tree.paths().system("/Applications/Ableton Live 12 Suite.app")),
                         .bundleIdentifier = "com.ableton.live",
                         .location = PluginLocation::dawNative,
                         .isNativeDAWPlugin = true,
                         .nativeCategory = "max_for_live",
                         .tags = {"Max for Live"}};
    // The path holds the folders only; the device's name is not part of it.
    expected.browserPath = QStringList{"Max for Live", "Max MIDI Effect"};
    expected.keyOverride = "live-m4l-1Shot";
    EXPECT_EQ(made.plugins.last(), expected);
}

// A missing version leaves an empty gap, hence the two spaces before the colon. Zero takes the
// singular, as French requires, and the summary is written even when there is nothing to count.
TEST_F(LiveNativeCatalogTest, TheFirstNoteWithoutVersionAndWithoutDevices) {
    const auto made = catalog(memory).makePlugins({QDateTime(QDate(2025, 3, 14), QTime(8, 5), Qt::UTC), {}, {}, {}});
    EXPECT_TRUE(made.plugins.isEmpty());
    EXPECT_EQ(messages(made.notes), QStringList{"Appareils natifs de Live  : 0 instrument, 0 effet audio, 0 effet "
                                                "MIDI, et 0 appareil Max for Live (liste lue le 14/03/2025 09:05)."});
}

// An installed Live takes the place of the default location seen above, whatever its version or
// edition.
TEST_F(LiveNativeCatalogTest, LiveFoundOnDiskIsTheRecordsBundle) {
    const QString live = tree.paths().system("/Applications/Ableton Live 11 Lite.app");
    platform::BundleFixture::write(live, platform::BundleFixture::info("com.ableton.live", "11.3"));
    const auto made =
        catalog(memory).makePlugins({QDateTime::currentDateTimeUtc(), {}, {}, {{"instruments", {"I"}, "Drift", {}}}});
    // The record is read by index just below, so the test must stop if the list is empty.
    ASSERT_EQ(made.plugins.size(), 1);
    EXPECT_EQ(made.plugins[0].bundleURL, QUrl::fromLocalFile(live));
}

// Encoding and decoding must give back an equal cache, with absent values still absent. Reading is
// strict: one malformed device rejects the whole file instead of giving a shortened list.
TEST_F(LiveNativeCatalogTest, TheFileKeepsAbsentValuesAbsentAndIsReadStrictly) {
    const LiveNativeCatalog::Cache cache{QDateTime(QDate(2025, 3, 14), QTime(8, 5, 30), Qt::UTC),
                                         std::nullopt,
                                         std::nullopt,
                                         {{"instruments", {"Instruments"}, "Drift", std::nullopt},
                                          {"audio_effects", {"Audio Effects", "Dynamics"}, "Glue", "query:Glue"}}};
    const QByteArray bytes = cache.encoded();
    EXPECT_EQ(LiveNativeCatalog::Cache::decoded(bytes), cache);
    // An absent value is left out along with its key, not written as null.
    EXPECT_FALSE(bytes.contains("null"));
    EXPECT_FALSE(bytes.contains("liveVersion"));
    // The date is saved as seconds since 1 January 2001 UTC. From there to 14 March 2025 is 8838
    // days, or 763603200 seconds, and 08:05:30 adds 29130. Another epoch would shift the dates in
    // files already written.
    EXPECT_EQ(QJsonDocument::fromJson(bytes).object().value("date").toDouble(), 763632330.0);

    // In turn: a device without a name, a number inside a path, a numeric uri, a date given as
    // text, no device list, and an array at the top level.
    for (const char* broken : {R"({"date": 1, "devices": [{"category": "instruments", "path": []}]})",
                               R"({"date": 1, "devices": [{"category": "i", "path": [1], "name": "x"}]})",
                               R"({"date": 1, "devices": [{"category": "i", "path": [], "name": "x", "uri": 3}]})",
                               R"({"date": "x", "devices": []})", R"({"date": 1})", R"([])"})
        EXPECT_FALSE(LiveNativeCatalog::Cache::decoded(broken)) << broken;
}

// Follows one list from the reply to the file and back through an empty memory, as a relaunch
// would do.
TEST_F(LiveNativeCatalogTest, ARefreshWritesTheFileAndTheIndexThatTheNextLaunchReadsBack) {
    // The last device has no path and is dropped without failing the refresh, so five entries give
    // four devices.
    reply({{"ok", true},
           {"live_version", "12.1.5"},
           {"duration_s", 1.234},
           {"language", QJsonObject{{"verdict", "noms en anglais"}}},
           {"devices", QJsonArray{deviceJson("instruments", {"Instruments"}, "Drift", "query:Drift"),
                                  deviceJson("instruments", {"Instruments"}, "Operator"),
                                  deviceJson("audio_effects", {"Audio Effects"}, "Glue"),
                                  deviceJson("max_for_live", {"Max for Live", "Max Audio Effect"}, "Echo"),
                                  QJsonObject{{"category", "instruments"}, {"name", "No Path"}}}}});
    auto first = catalog(memory);
    const auto refreshed = first.refresh();
    // Counts follow the reply's categories once the entry without a path is gone, and 1.234 s is
    // shown with two decimals.
    EXPECT_EQ(refreshed.summary, "Appareils natifs lus dans Live : 2 instruments, 1 effet audio, 0 effet MIDI, 1 "
                                 "élément Max for Live (1.23 s) — noms en anglais.");
    // There was no earlier list, so the first one counts as a change.
    EXPECT_TRUE(refreshed.changed);
    EXPECT_EQ(first.device("live-instruments-Drift"),
              (Device{"instruments", {"Instruments"}, "Drift", QString("query:Drift")}));
    // Looks under the key the dropped device would have had, with its space escaped as _20.
    EXPECT_FALSE(first.device("live-instruments-No_20Path"));
    ASSERT_TRUE(QFile::exists(file()));

    // Another process: the file gives the same list.
    LiveNativeCatalog::Memory nextLaunch;
    const auto cached = catalog(nextLaunch).cachedCatalog();
    ASSERT_TRUE(cached);
    // Both sides are optionals; the check above makes sure this is not two empty values comparing
    // equal.
    EXPECT_EQ(cached, first.cachedCatalog());
    EXPECT_EQ(cached->language, "noms en anglais");
    EXPECT_EQ(cached->devices.size(), 4);
    // A device that came without a uri still has none after the trip through the file.
    EXPECT_EQ(cached->devices[1].uri, std::nullopt);

    // Once loaded, the list stays in memory.
    ASSERT_TRUE(QFile::remove(file()));
    // These are new catalogues over the same memory with the file gone, so the devices can come
    // only from what was loaded before.
    EXPECT_EQ(catalog(nextLaunch).loadPlugins().plugins.size(), 4);
    EXPECT_TRUE(catalog(nextLaunch).device("live-m4l-Echo"));
}

// Each step is compared with the list left by the step before, so their order matters. Moving from
// a, b to b, a counts as a change even though the devices are the same.
TEST_F(LiveNativeCatalogTest, ARefreshTellsWhetherTheListChanged) {
    const QJsonObject a = deviceJson("instruments", {"Instruments"}, "Drift");
    const QJsonObject b = deviceJson("audio_effects", {"Audio Effects"}, "Glue");
    auto refreshed = catalog(memory);
    const struct {
        QJsonArray devices;
        bool changed;
    } steps[] = {{{a, b}, true}, {{a, b}, false}, {{b, a}, true}, {{b}, true}, {{b}, false}};
    for (const auto& step : steps) {
        reply({{"ok", true}, {"devices", step.devices}});
        EXPECT_EQ(refreshed.refresh().changed, step.changed);
    }
}

// A first refresh stores one device; after each failure, both the memory and the bytes of the file
// must be what they were then.
TEST_F(LiveNativeCatalogTest, AFailedRefreshChangesNothing) {
    reply({{"ok", true}, {"devices", QJsonArray{deviceJson("instruments", {"Instruments"}, "Drift")}}});
    auto refreshed = catalog(memory);
    refreshed.refresh();
    // An unreadable file gives an empty array here, and the loop below then stops at its own check
    // that the file opens.
    const QByteArray before = [&] {
        QFile in(file());
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }();

    // A good reply without a list and an unknown command both mean a script that is too old, and
    // the message quotes its version or a question mark. An error text from the script is passed
    // on as it is. A failure without a text, an "ok" that is a string, and a list holding a number
    // are all unexpected replies.
    const struct {
        QJsonObject reply;
        const char* message;
    } cases[] = {
        {{{"ok", true}},
         "le Remote Script installé (?) ne fournit pas la liste des appareils natifs (version 0.6.0 "
         "requise) : quittez et relancez Live"},
        {{{"ok", false}, {"error", "commande inconnue"}, {"script_version", "0.5.1"}},
         "le Remote Script installé (0.5.1) ne fournit pas la liste des appareils natifs (version 0.6.0 requise) : "
         "quittez et relancez Live"},
        {{{"ok", false}, {"error", "X"}}, "X"},
        {{{"ok", false}}, "réponse inattendue du Remote Script"},
        {{{"ok", "true"}, {"devices", QJsonArray()}}, "réponse inattendue du Remote Script"},
        {{{"ok", true}, {"devices", QJsonArray{deviceJson("instruments", {"I"}, "Y"), 1}}},
         "réponse inattendue du Remote Script"},
    };
    for (const auto& c : cases) {
        reply(c.reply);
        try {
            refreshed.refresh();
            // Reached only if the refresh returned normally. It records a failure without leaving
            // the loop, so the stored list is still checked.
            ADD_FAILURE() << c.message;
        } catch (const LivePluginSource::SourceError& error) {
            EXPECT_EQ(error.message, c.message);
        }
        EXPECT_EQ(refreshed.cachedCatalog()->devices.size(), 1);
        QFile in(file());
        ASSERT_TRUE(in.open(QIODevice::ReadOnly));
        EXPECT_EQ(in.readAll(), before);
    }

    // The bridge's failures are worded as the insertion's.
    peer.setRefusing(true);
    // Live has to appear as running, so that the error is about the silent script and not about a
    // closed Live.
    workspace.running = {std::make_shared<platform::FakeRunningApplication>(5, "com.ableton.live")};
    try {
        refreshed.refresh();
        ADD_FAILURE() << "no failure";
    } catch (const LivePluginSource::SourceError& error) {
        // Only the start is compared, and the port is asked of the peer rather than written in the
        // text.
        EXPECT_TRUE(error.message.startsWith(
            QString("Le Remote Script OrvaneBridge ne répond pas (rien n'écoute sur le port %1).").arg(peer.port())));
    }
}

// With neither a file nor a loaded list, a scan gets no plugins but one line telling the user how
// to have the list read. It is not an error.
TEST_F(LiveNativeCatalogTest, WithoutAListTheScanIsToldItIsNotReadYet) {
    auto none = catalog(memory);
    const auto loaded = none.loadPlugins();
    EXPECT_TRUE(loaded.plugins.isEmpty());
    EXPECT_EQ(
        messages(loaded.lines),
        QStringList{"Appareils natifs de Live : liste pas encore lue (Live fermé). Elle sera lue au prochain "
                    "lancement de l'app avec Live ouvert, ou par le menu 🧩 › « Actualiser les plugins VST/VST3 "
                    "et les appareils natifs depuis Live »."});
    // A lookup without a list gives no device instead of throwing.
    EXPECT_FALSE(none.device("live-instruments-Drift"));
    EXPECT_EQ(none.optionalCategories().size(), 1);
    // The device keys expected in the tests above begin with this prefix, so changing it would
    // orphan keys already stored.
    EXPECT_EQ(none.keyPrefix(), "live-");
}

} // namespace
