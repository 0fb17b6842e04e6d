/*
 * Checks how a plug-in library scans Audio Units, merges them with the external list of a DAW, and
 * reports on the result. The disk, the DAW, the native catalog, the clock and the main queue are
 * fakes. Work runs on worker threads and comes back through a queue that the tests pump by hand,
 * while gates hold a worker still so that overlapping calls can be checked. A test first sets the
 * fixture's fields, then asks for the library, then compares its lists with the journal lines and
 * toasts recorded meanwhile. Later tests cover rebuilding, manufacturer naming, family order and
 * the export of the matching report.
 */
#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/favorites/FavoritesStore.h"
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "OrvaneCore/library/HiddenItemsStore.h"
#include "OrvaneCore/library/PluginLibrary.h"
#include "OrvaneCore/library/PluginTypeOverrideStore.h"
#include "OrvaneCore/library/PluginVariantStore.h"
#include "OrvaneCore/matching/FormatLinkStore.h"
#include "OrvaneCore/model/Orvane.h"
#include "OrvaneCore/model/PluginFormatPreference.h"
#include "OrvaneCore/services/ToastController.h"
#include "OrvaneCore/uad/UADAuthorizationStore.h"
#include "platform/AppPaths.h"
#include "platform/SharedInstance.h"
#include "platform/Worker.h"
#include "platform/fakes/FakeRunningApplication.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/ScriptedPrompter.h"
#include "platform/fakes/VirtualClock.h"
#include "tests/support/core/FakeDAWDriver.h"
#include "tests/support/core/FakeDAWPluginSource.h"
#include "tests/support/core/FakeNativeCatalog.h"
#include "tests/support/core/LibraryServices.h"
#include "tests/support/core/NoScreens.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>

using namespace orvane;
using orvane::platform::FakeUserDefaults;
using Style = ToastController::Style;

namespace {

// The key holds maker and name, as in "au:Acme:Echo", so two calls with the same arguments give
// the same plug-in to stores that go by key. The format is left at its default, which namesOf()
// shows as AU.
AudioPlugin au(const QString& name, const QString& maker = "Acme", PluginType type = PluginType::effect) {
    const QString key = "au:" + maker + ":" + name;
    return AudioPlugin{.id = key, .name = name, .manufacturer = maker, .detectedType = type, .keyOverride = key};
}

// Its key differs from that of the Audio Unit with the same name, so "Echo" can be in the library
// once per format.
AudioPlugin vst3(const QString& name, const QString& maker = "Acme") {
    return AudioPlugin{.id = "/vst3/" + name,
                       .name = name,
                       .manufacturer = maker,
                       .format = PluginFormat::vst3,
                       .keyOverride = "vst3-" + maker + ":" + name};
}

// Keeps the order of the list, which many tests check, and adds the format because the same name
// can occur twice.
QStringList namesOf(const QList<AudioPlugin>& plugins) {
    QStringList names;
    for (const AudioPlugin& plugin : plugins)
        names << plugin.name + " (" + plugin.format.label() + ")";
    return names;
}

// Work a test holds on a worker thread until it lets it go.
class Gate {
public:
    // Counts before blocking, so a test that sees waiting at 1 knows the worker has arrived. A
    // promise hands out its future once, so one gate holds one waiter.
    void wait() {
        ++waiting;
        opened.get_future().wait();
    }
    // May be called once per gate, since a promise takes its value a single time. Opening before
    // the worker arrives also works: the wait then returns at once.
    void open() { opened.set_value(); }

    // Raised on the worker and read on the test's thread, hence atomic.
    std::atomic<int> waiting{0};

private:
    std::promise<void> opened;
};

// The base class supplies the queue, clock, journal and stores. It is built before the members
// below, which is why the toast controller can be given the queue and clock.
class PluginLibraryScanTest : public ::testing::Test, protected orvane::testing::LibraryServices {
protected:
    // "Live" is the name that appears in the expected messages. Toasts are recorded as they
    // change, so a short-lived one that is soon replaced is still seen.
    PluginLibraryScanTest() {
        driver->answers.shortName = "Live";
        driver->answers.nativeCatalog = catalog;
        QObject::connect(&toasts.model(), &ToastModel::messageChanged,
                         [this] { shownToasts << std::make_pair(toasts.model().style(), toasts.model().message()); });
    }

    // Builds the library on first use and then returns the same one. Set formatMatch and
    // sharedJournal before the first call, as they are taken over here; to apply new values, reset
    // made first.
    PluginLibrary& library() {
        if (!made) {
            PluginLibrary::Collaborators with = collaborators();
            // Captures the fixture and not the values, so the disk content, the failure and the
            // gate can be changed between two scans of the same library. It runs on a worker
            // thread.
            with.scanAudioUnits = [this] {
                ++diskScans;
                if (scanGate)
                    scanGate->wait();
                if (diskFailure)
                    throw std::runtime_error("dossier illisible");
                return diskAudioUnits;
            };
            with.formatMatch = formatMatch;
            with.toasts = &toasts;
            // Without a journal of its own, the library has to look up the shared one.
            if (sharedJournal)
                with.journal = nullptr;
            made = std::make_unique<PluginLibrary>(std::move(with));
        }
        return *made;
    }

    // Makes the driver offer a plug-in source. The tests that skip this call and do not set the
    // source themselves run as an edition without one.
    void withSource(QList<AudioPlugin> cached) {
        source->answers.cachedPlugins = std::move(cached);
        driver->answers.pluginSource = source;
    }
    // A null application stands for a DAW that is closed.
    void setDAWRunning(bool running) {
        driver->answers.runningApplication = running ? std::make_shared<platform::FakeRunningApplication>() : nullptr;
    }

    // Runs the operation and pumps the main queue until its completion ran.
    void await(const std::function<void(std::function<void()>)>& operation) {
        // The completion arrives through the main queue, which moves only when pumped. A failed
        // ASSERT in this helper ends the helper, not the test that called it.
        bool done = false;
        operation([&] { done = true; });
        ASSERT_TRUE(queue.runUntil([&] { return done; }));
    }

    QStringList journalLines() const {
        QStringList lines;
        for (const InsertionLogEntry& entry : journal.entries())
            lines << entry.level.rawValue() + ": " + entry.message;
        return lines;
    }

    // The toast controller is given this object, so it has to be declared first.
    orvane::testing::NoScreens screens;
    ToastController toasts{queue, clock, screens};
    QList<std::pair<Style, QString>> shownToasts;

    std::shared_ptr<orvane::testing::FakeNativeCatalog> catalog =
        std::make_shared<orvane::testing::FakeNativeCatalog>();
    std::shared_ptr<orvane::testing::FakeDAWPluginSource> source =
        std::make_shared<orvane::testing::FakeDAWPluginSource>();
    std::shared_ptr<orvane::testing::FakeDAWDriver> driver = std::make_shared<orvane::testing::FakeDAWDriver>();
    // Installs the driver as the current configuration for the length of the test. Its name
    // returns in the header of the exported report.
    Orvane::ConfigurationScope configuration{"AbletonOrvane", driver};

    // Plain data read by the worker during a scan, as is diskFailure: change them before a scan
    // starts or after its completion ran.
    std::vector<AudioPlugin> diskAudioUnits;
    std::atomic<int> diskScans{0};
    std::shared_ptr<Gate> scanGate;
    bool diskFailure = false;
    bool sharedJournal = false; // the library writes to Journal::shared()
    decltype(PluginLibrary::Collaborators::formatMatch) formatMatch;
    // Declared last so that it is destroyed first: the library holds a pointer to the toasts and a
    // callback into this fixture.
    std::unique_ptr<PluginLibrary> made;
};

// Scan

TEST_F(PluginLibraryScanTest, WithoutPluginSourceListsTheAudioUnitsAndDevicesByNameAndWritesNoRebuildLine) {
    // Given out of order, so that the list as read and the sorted list can be told apart.
    diskAudioUnits = {au("Zeta"), au("Alpha"), au("Echo")};
    catalog->answers.loaded = {.plugins = {catalog->device("Delay")},
                               .lines = {{LogLevel::info, "Live 12 trouvé"}, {LogLevel::warning, "Packs absents"}}};
    PluginLibrary& lib = library();

    await([&](auto done) { lib.scan(done); });

    // The Audio Units keep their disk order and the native devices follow. Sorting by name, which
    // puts Delay between Alpha and Echo, happens in the scanned list.
    EXPECT_EQ(namesOf(lib.auPlugins()), QStringList({"Zeta (AU)", "Alpha (AU)", "Echo (AU)", "Delay (AU)"}));
    EXPECT_EQ(namesOf(lib.scannedPlugins()), QStringList({"Alpha (AU)", "Delay (AU)", "Echo (AU)", "Zeta (AU)"}));
    EXPECT_FALSE(lib.formatReport());
    // These are the catalog's own two lines. There is nothing to match without a plug-in source,
    // so no report and no summary line are made.
    EXPECT_EQ(journalLines(), QStringList({"info: Live 12 trouvé", "warning: Packs absents"}));
    EXPECT_FALSE(lib.isScanning());
    // The clock is virtual and does not advance by itself, which allows an exact comparison.
    EXPECT_EQ(lib.lastScan(), clock.date());
    EXPECT_EQ(source->cacheLoads, 0);
    EXPECT_NE(catalog->loadedOn.load(), std::this_thread::get_id()); // read with the disk, off the main thread
}

// A second scan is not queued. Its completion still runs, so that a caller waiting for it is not
// left hanging.
TEST_F(PluginLibraryScanTest, AScanAskedWhileOneRunsIsDroppedAndTheLibraryStaysUsable) {
    scanGate = std::make_shared<Gate>();
    diskAudioUnits = {au("Alpha")};
    PluginLibrary& lib = library();
    bool firstDone = false;
    lib.scan([&] { firstDone = true; });
    // Waits until the worker is inside the disk scan, which makes sure the next call really
    // overlaps it.
    ASSERT_TRUE(queue.runUntil([&] { return scanGate->waiting == 1; }));
    EXPECT_TRUE(lib.isScanning());

    bool secondDone = false;
    // The check below comes without pumping the queue: the dropped call runs its completion before
    // it returns.
    lib.scan([&] { secondDone = true; });
    EXPECT_TRUE(secondDone);
    lib.setSearchText("eq");
    EXPECT_TRUE(lib.scannedPlugins().isEmpty());

    scanGate->open();
    ASSERT_TRUE(queue.runUntil([&] { return firstDone; }));
    EXPECT_EQ(diskScans, 1);
    // The search text set during the scan is still "eq", yet Alpha is listed: the scanned list is
    // not narrowed by the search.
    EXPECT_EQ(namesOf(lib.scannedPlugins()), QStringList({"Alpha (AU)"}));
    EXPECT_FALSE(lib.isScanning());
}

TEST_F(PluginLibraryScanTest, WithPluginSourceMergesTheCachedListAndRefreshesOnlyWhileTheDAWRuns) {
    for (const bool running : {false, true}) {
        SCOPED_TRACE(running);
        // The journal, the source and its counter outlive the library, so they are cleared along
        // with it. Otherwise the second round would include the first one's lines.
        made.reset();
        journal.clearLog();
        source->refreshes = 0;
        diskAudioUnits = {au("Echo"), au("Comp")};
        withSource({vst3("Echo"), vst3("Bass")});
        setDAWRunning(running);
        PluginLibrary& lib = library();

        await([&](auto done) { lib.scan(done); });

        // Equal names keep the Audio Units first.
        EXPECT_EQ(namesOf(lib.scannedPlugins()), QStringList({"Bass (VST3)", "Comp (AU)", "Echo (AU)", "Echo (VST3)"}));
        ASSERT_TRUE(lib.formatReport());
        EXPECT_EQ(lib.formatReport()->auCount, 2);
        // One summary comes from merging the cached list. While the DAW runs, a refresh follows
        // and the merge is done again, which gives its success line and a second summary. Both are
        // there when the scan's completion runs.
        QStringList expected{"info: " + lib.formatReport()->summary()};
        if (running)
            expected << QString::fromUtf8("success: Liste actualisée.") << "info: " + lib.formatReport()->summary();
        EXPECT_EQ(journalLines(), expected);
        EXPECT_EQ(source->refreshes, running ? 1 : 0);
        // A refresh started by a scan writes to the journal but shows no toast.
        EXPECT_TRUE(shownToasts.isEmpty());
    }
}

// The failing disk is used because it yields one known line. The same library is scanned before
// and after the journal is installed, which shows that the shared one is looked up when a line is
// written, not when the library is built.
TEST_F(PluginLibraryScanTest, ALibraryGivenNoJournalWritesItsScanLinesToTheInstalledOne) {
    sharedJournal = true;
    diskFailure = true;
    // Before the start-up installs one, the lines go nowhere.
    await([&](auto done) { library().scan(done); });
    EXPECT_TRUE(journalLines().isEmpty());

    platform::SharedInstance<Journal>::Scope installed(journal);
    await([&](auto done) { library().scan(done); });
    EXPECT_EQ(journalLines(), QStringList({"error: Analyse des Audio Units impossible : dossier illisible"}));
}

// The two sources fail independently. A failing disk leaves both lists as they were, while a
// failing cache still lets the new Audio Units in beside the old external list.
TEST_F(PluginLibraryScanTest, AFailingDiskScanOrCachedListKeepsWhatTheLibraryHadAndSaysWhy) {
    diskAudioUnits = {au("Alpha")};
    withSource({vst3("Bass")});
    PluginLibrary& lib = library();
    await([&](auto done) { lib.scan(done); });
    const QStringList before = namesOf(lib.scannedPlugins());
    ASSERT_EQ(before, QStringList({"Alpha (AU)", "Bass (VST3)"}));

    journal.clearLog();
    diskFailure = true;
    await([&](auto done) { lib.scan(done); });
    EXPECT_EQ(namesOf(lib.scannedPlugins()), before);
    EXPECT_FALSE(lib.isScanning());
    // Exactly one line: after a disk failure there is no summary either.
    EXPECT_EQ(journalLines(), QStringList({"error: Analyse des Audio Units impossible : dossier illisible"}));

    journal.clearLog();
    diskFailure = false;
    diskAudioUnits = {au("Alpha"), au("Comp")};
    source->answers.cacheFailure = "fichier tronqué";
    await([&](auto done) { lib.scan(done); });
    // Comp comes from the new disk scan and Bass from the external list kept from the first one.
    EXPECT_EQ(namesOf(lib.scannedPlugins()), QStringList({"Alpha (AU)", "Bass (VST3)", "Comp (AU)"}));
    ASSERT_FALSE(journalLines().isEmpty());
    EXPECT_EQ(journalLines().first(),
              QString::fromUtf8("warning: Liste des plugins de Live en cache illisible : fichier tronqué"));

    journal.clearLog();
    // Loading the cached list by itself gives the warning and nothing more, so the failed read is
    // not followed by a logged summary.
    await([&](auto done) { lib.loadCachedExternalPlugins(done); });
    EXPECT_EQ(
        journalLines(),
        QStringList({QString::fromUtf8("warning: Liste des plugins de Live en cache illisible : fichier tronqué")}));
}

// Refresh

TEST_F(PluginLibraryScanTest, RefreshReportsAClosedDAWOrAFailureOnlyAsLoudAsAsked) {
    // The announce flag decides how loud a failure is. When asked for, it is an error in the
    // journal and a toast. After a scan, a failed refresh is reduced to a warning line, and a
    // closed DAW is passed over in silence.
    struct Case {
        const char* name;
        bool running;
        bool fails;
        bool announce;
        QStringList lines;
        QList<std::pair<Style, QString>> toasts;
    };
    // This message uses the fake driver's own application name, while the others use the short
    // name "Live".
    const QString notRunning = QString::fromUtf8("FakeDAW n'est pas lancé.");
    const QString failed = QString::fromUtf8("Liste des plugins de Live non actualisée : Live ne répond pas");
    const QString reading = QString::fromUtf8("Lecture des plugins dans Live…");
    const Case cases[] = {
        {"closed, asked", false, false, true, {"error: " + notRunning}, {{Style::error, notRunning}}},
        {"closed, after a scan", false, false, false, {}, {}},
        {"failed, asked", true, true, true, {"error: " + failed}, {{Style::running, reading}, {Style::error, failed}}},
        {"failed, after a scan", true, true, false, {"warning: " + failed}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        made.reset();
        journal.clearLog();
        shownToasts.clear();
        // Gives each case the same toast to start from, then clears the record so that it holds
        // just what the refresh shows.
        toasts.show(Style::success, "avant");
        shownToasts.clear();
        withSource({vst3("Fresh")});
        source->answers.onRefresh = [&c]() -> QString {
            if (c.fails)
                throw std::runtime_error("Live ne répond pas");
            return "ok";
        };
        setDAWRunning(c.running);
        PluginLibrary& lib = library();
        lib.setExternalPlugins({vst3("Old")});

        await([&](auto done) { lib.refreshExternalPlugins(c.announce, done); });

        EXPECT_EQ(journalLines(), c.lines);
        EXPECT_EQ(shownToasts, c.toasts);
        // "Fresh" is ready in the cache but must not appear: the cached list is taken in after a
        // successful refresh, not after a failed or skipped one.
        EXPECT_EQ(namesOf(lib.externalPlugins()), QStringList({"Old (VST3)"}));
        EXPECT_FALSE(lib.isRefreshingExternal());
    }
}

// A refresh has two steps: the DAW updates its list, then the library reads the cache again and
// merges it. So the line from the DAW comes before the summary.
TEST_F(PluginLibraryScanTest, ARequestedRefreshReplacesTheListRebuildsWithLinesAndToastsTheSummary) {
    withSource({vst3("Fresh")});
    source->answers.onRefresh = [] { return QString::fromUtf8("12 plugins lus."); };
    setDAWRunning(true);
    PluginLibrary& lib = library();

    await([&](auto done) { lib.refreshExternalPlugins(true, done); });

    EXPECT_EQ(namesOf(lib.scannedPlugins()), QStringList({"Fresh (VST3)"}));
    ASSERT_TRUE(lib.formatReport());
    const QString summary = lib.formatReport()->summary();
    EXPECT_EQ(journalLines(), QStringList({QString::fromUtf8("success: 12 plugins lus."), "info: " + summary}));
    // The first toast is the one shown while reading; the summary replaces it.
    ASSERT_EQ(shownToasts.size(), 2);
    EXPECT_EQ(shownToasts.last(), std::make_pair(Style::success, summary));
}

TEST_F(PluginLibraryScanTest, ASecondRefreshWhileOneRunsIsDropped) {
    auto gate = std::make_shared<Gate>();
    withSource({});
    source->answers.onRefresh = [gate] {
        gate->wait();
        return QStringLiteral("ok");
    };
    setDAWRunning(true);
    PluginLibrary& lib = library();
    bool firstDone = false;
    lib.refreshExternalPlugins(false, [&] { firstDone = true; });
    ASSERT_TRUE(queue.runUntil([&] { return gate->waiting == 1; }));
    EXPECT_TRUE(lib.isRefreshingExternal());

    bool secondDone = false;
    // Asked for aloud this time, yet the call is dropped before any toast. Its completion runs at
    // once, as with a second scan.
    lib.refreshExternalPlugins(true, [&] { secondDone = true; });
    EXPECT_TRUE(secondDone);
    EXPECT_TRUE(shownToasts.isEmpty());

    gate->open();
    ASSERT_TRUE(queue.runUntil([&] { return firstDone; }));
    EXPECT_EQ(source->refreshes, 1);
    EXPECT_FALSE(lib.isRefreshingExternal());
}

// The merge takes place and leaves a report, but its summary is not logged, unlike after a scan.
TEST_F(PluginLibraryScanTest, LoadingTheCachedListAgainRebuildsWithoutLines) {
    withSource({vst3("Cached")});
    PluginLibrary& lib = library();

    await([&](auto done) { lib.loadCachedExternalPlugins(done); });

    EXPECT_EQ(namesOf(lib.scannedPlugins()), QStringList({"Cached (VST3)"}));
    EXPECT_TRUE(lib.formatReport());
    EXPECT_TRUE(journal.entries().empty());
}

// Rebuild

TEST_F(PluginLibraryScanTest, TheMergeRunsOffTheMainThreadAndOnlyTheLatestRebuildIsApplied) {
    // Holds the first merge, starts a second on newer data, and checks that the older result is
    // thrown away however late it arrives.
    const std::thread::id mainThread = std::this_thread::get_id();
    // Both merges can be running at the same time on different threads, so the counters are
    // atomic.
    std::atomic<int> onMain{0}, matches{0};
    auto gate = std::make_shared<Gate>();
    formatMatch = [&, gate](const QList<AudioPlugin>& au, const QList<AudioPlugin>& external, const auto& links,
                            const auto& splits, const auto& aliases) {
        if (std::this_thread::get_id() == mainThread)
            ++onMain;
        // Only the first call to arrive is held. The test waits for it at the gate before starting
        // the second rebuild, so the held one is certain to be the older.
        if (++matches == 1)
            gate->wait();
        return FormatMatcher::match(au, external, links, splits, aliases);
    };
    withSource({});
    PluginLibrary& lib = library();
    lib.setAuPlugins({au("Old")});
    lib.setExternalPlugins({vst3("Bass")});

    QStringList finished;
    lib.rebuild(true, [&] { finished << "first"; });
    ASSERT_TRUE(queue.runUntil([&] { return gate->waiting == 1; }));
    EXPECT_TRUE(lib.scannedPlugins().isEmpty()); // the main thread is free meanwhile
    lib.setAuPlugins({au("New")});
    lib.rebuild(true, [&] { finished << "second"; });
    // Something has finished although the gate is still closed, and "first" heads the list at the
    // end. So the overtaken rebuild's completion runs without waiting for its merge.
    ASSERT_TRUE(queue.runUntil([&] { return matches == 2 && !finished.isEmpty(); }));
    gate->open();
    // Lets the held merge end on its worker before the queue is pumped, so its late result really
    // reaches the library. It also keeps the worker from using the locals captured above after the
    // test is over.
    platform::Worker::waitForAll();
    queue.runPending();

    EXPECT_EQ(onMain, 0);
    EXPECT_EQ(finished, QStringList({"first", "second"}));
    // "New" and not "Old": the first rebuild had taken its copy of the Audio Units before the list
    // was replaced.
    EXPECT_EQ(namesOf(lib.scannedPlugins()), QStringList({"Bass (VST3)", "New (AU)"}));
    EXPECT_EQ(journalLines(), QStringList({"info: " + lib.formatReport()->summary()})); // the stale one wrote none
}

// With a plug-in source, an empty external list means there is nothing left to report, so the
// earlier report goes. Without one, a rebuild has no say over the report and leaves it. The Audio
// Units are sorted in both cases.
TEST_F(PluginLibraryScanTest, AnEmptyExternalListClearsTheReportOnlyInAnEditionWithAPluginSource) {
    for (const bool hasSource : {true, false}) {
        SCOPED_TRACE(hasSource);
        made.reset();
        driver->answers.pluginSource = hasSource ? source : nullptr;
        PluginLibrary& lib = library();
        const FormatMatchReport earlier{.auCount = 3};
        lib.setFormatReport(earlier);
        lib.setAuPlugins({au("B"), au("A")});

        await([&](auto done) { lib.rebuild(true, done); });

        EXPECT_EQ(lib.formatReport(), hasSource ? std::nullopt : std::optional(earlier));
        EXPECT_EQ(namesOf(lib.scannedPlugins()), QStringList({"A (AU)", "B (AU)"}));
        // No line is written in either case, even though the rebuild is called with true, which
        // logs a summary when there is a list to match.
        EXPECT_TRUE(journal.entries().empty());
    }
}

// Matching works on a subset: refused plug-ins and native devices are held back and added again
// afterwards, so they are missing from its input but not from the final list.
TEST_F(PluginLibraryScanTest, MatchesOnlyInsertableNonNativeAudioUnitsWithTheirTypeCorrections) {
    QList<AudioPlugin> given;
    // Stands in for the real matching to keep the list it was given, and returns the external
    // plug-ins alone. The Audio Units in the final list therefore come from the library itself.
    formatMatch = [&](const QList<AudioPlugin>& audioUnits, const QList<AudioPlugin>& external, const auto&,
                      const auto&, const auto&) {
        given = audioUnits;
        return FormatMatcher::Output{.plugins = external};
    };
    driver->answers.canInsert = [](const AudioPlugin& plugin) { return plugin.name != "Refused"; };
    driver->answers.pluginSource = source;
    PluginLibrary& lib = library();
    // Stored under the key that the au("Synth") given to the library also has. The plug-in in the
    // list carries no correction; the library adds it before matching.
    types.setOverride(PluginType::instrument, au("Synth"));
    lib.setAuPlugins({au("Synth"), catalog->device("Delay"), au("Refused")});
    lib.setExternalPlugins({vst3("Bass")});

    await([&](auto done) { lib.rebuild(false, done); });

    ASSERT_EQ(namesOf(given), QStringList({"Synth (AU)"}));
    EXPECT_EQ(given.first().typeOverride, PluginType::instrument);
    EXPECT_EQ(namesOf(lib.scannedPlugins()), QStringList({"Bass (VST3)", "Delay (AU)", "Refused (AU)", "Synth (AU)"}));
}

TEST_F(PluginLibraryScanTest, AppliesVariantCodesAndShowsEachManufacturerUnderItsGroupsName) {
    // Seven names are given so that the journal line has to cut them: it announces 7 and lists the
    // first five.
    const ManufacturerAlias alias{
        .from = "Acme Audio Inc.",
        .fromKey = "acmeaudio",
        .to = "Acme",
        .evidence = {"A1", "A2", "A3", "A4", "A5", "A6", "A7"},
    };
    // An alias set by hand needs no evidence, and its journal line says so instead of giving a
    // count.
    const ManufacturerAlias manual{.from = "Bolt", .fromKey = "bolt", .to = "Bolt Labs", .isManual = true};
    AudioPlugin stereo = au("Echo", "Acme Audio Inc.");
    AudioPlugin alreadyRenamed = au("Gate (s)", "Acme Audio Inc.");
    // Already has an original manufacturer, which must survive: the renaming fills this field only
    // where it is empty.
    alreadyRenamed.sourceManufacturer = "Acme Audio";
    formatMatch = [&](const QList<AudioPlugin>&, const QList<AudioPlugin>& external, const auto&, const auto&,
                      const auto&) {
        FormatMatcher::Output output{.plugins = external};
        output.report.aliases = {alias, manual};
        // The codes are looked up by component key, so this one applies to Echo alone.
        output.auVariantCodes.insert(stereo.componentKey(), "s");
        return output;
    };
    driver->answers.pluginSource = source;
    // Gives the native device the same manufacturer as the others in the group, to show that a
    // device is left out of the renaming.
    catalog->answers.manufacturer = "Acme Audio Inc.";
    AudioPlugin device = catalog->device("Acme Audio Inc. Reverb");
    PluginLibrary& lib = library();
    AudioPlugin mono = vst3("Gate (m)", "Acme Audio Inc.");
    // The most frequent spelling of each group is shown.
    lib.setAuPlugins({stereo, alreadyRenamed, au("Plain", "Acme"), au("Plain 2", "Acme"), au("Plain 3", "ACME"),
                      au("Plain 4", "Acme"), au("Anvil", "Bolt Labs"), au("Tongs", "Bolt Labs"), device});
    lib.setExternalPlugins({mono, vst3("Hammer", "Bolt")});

    await([&](auto done) { lib.rebuild(true, done); });

    // The names differ from one another, so no entry overwrites another.
    QHash<QString, AudioPlugin> byName;
    for (const AudioPlugin& plugin : lib.scannedPlugins())
        byName.insert(plugin.name, plugin);
    EXPECT_EQ(byName["Echo"].variantCodeOverride, "s");
    EXPECT_EQ(byName["Echo"].manufacturer, "Acme");
    EXPECT_EQ(byName["Echo"].sourceManufacturer, "Acme Audio Inc.");
    // A variant keeps the family it had under its old name.
    EXPECT_EQ(byName["Echo"].familyKeyOverride, stereo.familyKey());
    // The family key is taken before the renaming. Without it the mono variant would move to a new
    // family while "Gate (s)", already renamed, stayed in the old one.
    EXPECT_EQ(byName["Gate (m)"].familyKeyOverride, mono.familyKey());
    EXPECT_EQ(byName["Gate (m)"].familyKey(), alreadyRenamed.familyKey());
    EXPECT_EQ(byName["Gate (s)"].sourceManufacturer, "Acme Audio");
    // Already under the shown name, so it must come back identical: no original manufacturer and
    // no family key are added.
    EXPECT_EQ(byName["Plain"], au("Plain", "Acme"));
    EXPECT_EQ(byName["Acme Audio Inc. Reverb"], device);
    // "Bolt Labs" is used twice and "Bolt" once, so the first is shown. Hammer has no variant code
    // or suffix and needs no family key to stay with its siblings.
    EXPECT_EQ(byName["Hammer"].manufacturer, "Bolt Labs");
    EXPECT_FALSE(byName["Hammer"].familyKeyOverride);

    ASSERT_EQ(lib.manufacturerGroups().groups.size(), 2);
    EXPECT_EQ(lib.manufacturerGroups().displayByKey.value("acmeaudio"), "Acme");
    const QStringList lines = journalLines();
    // One line for each of the two manufacturer groups, then the summary, then one for each of the
    // two aliases. The checks below depend on this order.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0],
              QString::fromUtf8("info: Fabricant affiché : ") + lib.manufacturerGroups().groups[0].summary() + ".");
    EXPECT_EQ(lines[1],
              QString::fromUtf8("info: Fabricant affiché : ") + lib.manufacturerGroups().groups[1].summary() + ".");
    EXPECT_EQ(lines[2], "info: " + lib.formatReport()->summary());
    EXPECT_EQ(lines[3],
              QString::fromUtf8("info: Alias de fabricant : « Acme Audio Inc. » = « Acme » — détecté : 7 plugins "
                                "du même nom (A1, A2, A3, A4, A5…) ; plugins VST3/VST2 de « Acme Audio "
                                "Inc. » rangés sous « Acme »."));
    EXPECT_EQ(lines[4],
              QString::fromUtf8("info: Alias de fabricant : « Bolt » = « Bolt Labs » — « Même fabricant que… » ; "
                                "plugins VST3/VST2 de « Bolt » rangés sous « Bolt Labs »."));
}

TEST_F(PluginLibraryScanTest, FamiliesWithBaseNamesTheMatchingGaveSortAmongTheNames) {
    // Base names no plug-in is named, as the matching gives externals that join nothing.
    formatMatch = [&](const QList<AudioPlugin>&, const QList<AudioPlugin>& external, const auto&, const auto&,
                      const auto&) {
        // Echo L and Echo R become one family named Charlie, and the two Foxtrots one named Zulu.
        // They are joined by the shared family key, not by their names.
        FormatMatcher::Output output{.plugins = external};
        for (AudioPlugin& plugin : output.plugins) {
            const QString base = plugin.name.startsWith("Echo") ? "Charlie" : "Zulu";
            plugin.familyKeyOverride = "ext:family:" + base;
            plugin.baseNameOverride = base;
        }
        return output;
    };
    driver->answers.pluginSource = source;
    PluginLibrary& lib = library();
    lib.setAuPlugins({au("Delta"), au("Alpha"), au("Beta")});
    lib.setExternalPlugins({vst3("Foxtrot L"), vst3("Echo L"), vst3("Foxtrot R"), vst3("Echo R")});

    await([&](auto done) { lib.rebuild(false, done); });

    QStringList shown;
    for (const PluginFamily& family : lib.displayedFamilies())
        shown << family.displayName();
    // Families are sorted by the name they show, so Charlie stands between Beta and Delta. The
    // flat list below goes by plug-in name and has the same two plug-ins after Delta.
    EXPECT_EQ(shown, QStringList({"Alpha", "Beta", "Charlie", "Delta", "Zulu"}));
    EXPECT_EQ(namesOf(lib.scannedPlugins()), QStringList({"Alpha (AU)", "Beta (AU)", "Delta (AU)", "Echo L (VST3)",
                                                          "Echo R (VST3)", "Foxtrot L (VST3)", "Foxtrot R (VST3)"}));
}

// The limit case of the list of names: five fit exactly, and an ellipsis would wrongly announce
// more.
TEST_F(PluginLibraryScanTest, AnAliasWithExactlyFiveNamesListsThemAllWithoutEllipsis) {
    formatMatch = [&](const QList<AudioPlugin>&, const QList<AudioPlugin>& external, const auto&, const auto&,
                      const auto&) {
        FormatMatcher::Output output{.plugins = external};
        output.report.aliases = {
            {.from = "Foo Inc", .fromKey = "foo", .to = "Foo Audio", .evidence = {"A", "B", "C", "D", "E"}}};
        return output;
    };
    driver->answers.pluginSource = source;
    PluginLibrary& lib = library();
    lib.setExternalPlugins({vst3("Zap", "Foo Inc")});

    await([&](auto done) { lib.rebuild(true, done); });

    // Looks for the one line among the others, since the rebuild also logs its summary.
    EXPECT_TRUE(journalLines().contains(
        QString::fromUtf8("info: Alias de fabricant : « Foo Inc » = « Foo Audio » — détecté : 5 plugins du même nom "
                          "(A, B, C, D, E) ; plugins VST3/VST2 de « Foo Inc » rangés sous « Foo Audio ».")));
}

// Export

TEST_F(PluginLibraryScanTest, ExportingBeforeAnyDAWListWasReadShowsTheWarningToast) {
    // No scan or refresh has run, so there is no report. The export then shows a warning and
    // nothing else.
    library().exportFormatReport();

    ASSERT_EQ(shownToasts.size(), 1);
    EXPECT_EQ(shownToasts.first(),
              std::make_pair(Style::warning,
                             QString::fromUtf8("Aucune liste de plugins VST3/VST2 : actualisez-la depuis Live.")));
}

TEST_F(PluginLibraryScanTest, TheLastReportGoesToTheDesktopUnderItsHeader) {
    // Keeps the exported file out of the real desktop folder; the temporary directory is removed
    // when the test ends.
    QTemporaryDir home;
    platform::AppPaths paths{home.filePath("data"), home.filePath("Desktop"), "/", home.path()};
    // The export is not handed any paths, so it finds the desktop folder through the shared
    // instance, and its outcome toast in the same way.
    platform::SharedInstance<platform::AppPaths>::Scope pathsScope(paths);
    platform::SharedInstance<ToastController>::Scope toastsScope(toasts); // the export's outcome toast
    FormatMatchReport report;
    report.auCount = 3;
    library().setFormatReport(report);

    library().exportFormatReport();

    const QStringList files = QDir(paths.desktop).entryList(QDir::Files);
    // Exactly one file is required before first() is used. Just the beginning of its name is
    // checked, which leaves the rest free to vary.
    ASSERT_EQ(files.size(), 1);
    EXPECT_TRUE(files.first().startsWith("Formats-rapprochement-")) << files.first().toStdString();
    QFile file(QDir(paths.desktop).filePath(files.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // The header begins with the configuration name given in the fixture, and the report's own
    // text ends the file unchanged.
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("AbletonOrvane — rapprochement des formats AU / VST3 / VST2")))
        << text.left(200).toStdString();
    EXPECT_TRUE(text.endsWith(report.text()));
    // Stops the test on an empty journal, as back() requires at least one entry.
    ASSERT_FALSE(journal.entries().empty());
    EXPECT_EQ(journal.entries().back().level, LogLevel::success);
    EXPECT_TRUE(journal.entries().back().message.startsWith(QString::fromUtf8("Rapport du rapprochement exporté")));
}

} // namespace
