// A batch capture of 100 of Logic's own plug-ins inside the simulated Logic, in process on virtual
// time: the real insertion centre, Logic driver, capture session, run and single-plug-in capture,
// the window finder on the fake window list and screen the simulated Logic publishes to, its
// reactions immediate and a settle delay of 3.0 s. Each part of the run sees the shared virtual
// clock through a clock of its own, which tallies its sleeps: the capture's settle and its
// blank-picture retries, its waits for a plug-in window, the pause between two plug-ins, and the
// rest, the driver's own polling. Targets: polling at most 1 s a plug-in, wall time under 100 ms a
// plug-in, and resident memory after the 100th plug-in within 4 MiB of its level after the 10th,
// the journal kept (read once the allocator has handed its free pages back, so that a large
// picture freed just before does not count). The batch takes first the plug-ins the simulated
// Logic lists; the others it needs end as failures after a search of Logic's whole menu.
//
// Beside it, the Logic Pro.app program run as a child over its socket: 100 plug-in windows opened
// by inserting effects in its slot menu and closed, its resident memory after the 10th and the
// 100th window, which should stay flat (the same 4 MiB allowance).

#include "LogicOrvane/LogicDAWDriver.h"
#include "LogicOrvane/capture/CaptureTestTrack.h"
#include "LogicOrvane/capture/LegacyMenuDumpOnce.h"
#include "LogicOrvane/capture/LogicCaptureRun.h"
#include "LogicOrvane/capture/LogicCaptureSession.h"
#include "LogicOrvane/capture/LogicDAWCaptureSession.h"
#include "LogicOrvane/capture/LogicVisualCapture.h"
#include "LogicOrvane/capture/LogicWindowFinder.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicPluginTables.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "OrvaneCore/model/Orvane.h"
#include "bench/support/ResidentMemory.h"
#include "platform/InputSynth.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/BundleFixture.h"
#include "platform/fakes/FakeRunningApplication.h"
#include "sim/logic/LogicPainter.h"
#include "sim/logic/LogicProject.h"
#include "sim/logic/LogicSlotMenu.h"
#include "sim/logic/SimulatedLogic.h"
#include "tests/LogicOrvane/capture/LogicCaptureWorld.h"
#include "tests/LogicOrvane/capture/SimulatedLogicWindowList.h"
#include "tests/LogicOrvane/driver/LogicProgram.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <chrono>

using namespace orvane;
using namespace orvane::logic;

namespace {

constexpr qint32 logicPid = 6120;
constexpr int batchSize = 100;
constexpr int windowCount = 100;
// The memory levels compared: after this item (or window), and after the last.
constexpr int firstLevelAt = 10;

double seconds(platform::Clock::Duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// One part of the run's view of the shared virtual clock: its sleeps are tallied, those that come
// straight after another sleep (no reading of the time between) apart, as a retry's do.
class TallyingClock : public platform::Clock {
public:
    explicit TallyingClock(platform::Clock& clock) : clock_(clock) {}

    TimePoint now() const override {
        afterSleep_ = false;
        return clock_.now();
    }
    QDateTime date() const override { return clock_.date(); }
    bool sleep(Duration duration, const platform::CancellationToken& cancel) override {
        (afterSleep_.exchange(true) ? again_ : first_) += duration.count();
        return clock_.sleep(duration, cancel);
    }

    Duration slept() const { return Duration(first_ + again_); }
    // The sleeps that followed another sleep.
    Duration sleptAgain() const { return Duration(again_); }

private:
    platform::Clock& clock_;
    mutable std::atomic<bool> afterSleep_ = false;
    std::atomic<Duration::rep> first_ = 0;
    std::atomic<Duration::rep> again_ = 0;
};

void collectPlugins(const std::vector<sim::logic::LogicSlotMenu::Entry>& entries, QSet<QString>& names) {
    for (const auto& entry : entries) {
        if (!entry.plugin.isEmpty())
            names.insert(entry.plugin);
        collectPlugins(entry.submenu, names);
    }
}

// The plug-ins the simulated Logic's slot menus list, as Logic ships them, in French.
QSet<QString> listedBySimulatedLogic() {
    using Menu = sim::logic::LogicSlotMenu;
    QSet<QString> names;
    for (const Menu::Kind kind : {Menu::Kind::instrument, Menu::Kind::audioEffect, Menu::Kind::midiEffect})
        collectPlugins(Menu::build(kind, {}, sim::logic::LogicTexts::Language::fr), names);
    return names;
}

bool listed(const AudioPlugin& plugin, const QSet<QString>& names) {
    const QStringList spellings = LogicPluginTables::displayNames(plugin.name);
    return std::any_of(spellings.begin(), spellings.end(), [&](const QString& name) { return names.contains(name); });
}

// The whole run in process: the capture's world, the simulated Logic with immediate reactions,
// the Logic edition's driver and the run as the edition wires them.
struct Batch : logic::testing::LogicCaptureWorld {
    Batch() {
        const QString bundlePath = folder.filePath("Applications/Logic Pro.app");
        platform::BundleFixture::write(bundlePath, platform::BundleFixture::info("com.apple.logic10", "11.1", "6140"));
        h.workspace.registered["com.apple.logic10"] = {bundlePath};
        logicApp = std::make_shared<platform::FakeRunningApplication>(logicPid, QStringLiteral("com.apple.logic10"),
                                                                      bundlePath);
        h.workspace.running.push_back(logicApp);
        h.accessibility.addApplication(logic.application());
        synth.addReceiver(logicPid, logic);
        logic.setMenuDelay(platform::Clock::Duration::zero());
        logic.setSlotSubmenus(false, platform::Clock::Duration::zero());
        logic.setBrowserDelay(platform::Clock::Duration::zero());
        sim::logic::SimulatedLogic::NewTrackLook newTrack;
        newTrack.delay = platform::Clock::Duration::zero();
        logic.setNewTrackLook(newTrack);
        service.setDawSettleDelay(3.0);
        thumbnails.start();
        CaptureTestTrack::shared().reset();
    }
    ~Batch() { CaptureTestTrack::shared().reset(); }

    // The first `batchSize` of Logic's own plug-ins in the order a selection comes: those the
    // simulated Logic lists first, so that those it does not list come last.
    QList<AudioPlugin> selection() {
        QList<AudioPlugin> natives = marks.loadPlugins().plugins;
        const QSet<QString> names = listedBySimulatedLogic();
        std::stable_partition(natives.begin(), natives.end(),
                              [&](const AudioPlugin& plugin) { return listed(plugin, names); });
        natives = natives.mid(0, batchSize);
        std::sort(natives.begin(), natives.end(),
                  [](const AudioPlugin& a, const AudioPlugin& b) { return LogicVisualCapture::captureOrder(a, b); });
        return natives;
    }

    // The pictures stored whose first row is not their plug-in's view (the simulated Logic paints
    // each view in a colour of its own, under the name its menu gives): another plug-in's window,
    // or Logic's controls left above the view.
    int picturesNotOfTheirView(const QList<AudioPlugin>& plugins) const {
        int wrong = 0;
        for (const AudioPlugin& plugin : plugins) {
            const auto file = thumbnails.fileURL(plugin.visualKey());
            const auto picture = file ? ThumbnailStore::loadThumbnail(*file, 10000) : std::nullopt;
            if (!picture)
                continue;
            const QRgb shown = picture->pixelColor(2, 0).rgb();
            const QStringList names = LogicPluginTables::displayNames(plugin.name);
            if (std::none_of(names.begin(), names.end(), [&](const QString& name) {
                    return sim::logic::LogicPainter::viewColour(name).rgb() == shown;
                }))
                ++wrong;
        }
        return wrong;
    }

    std::shared_ptr<platform::FakeRunningApplication> logicApp;
    platform::SharedInstance<platform::ax::Accessibility>::Scope axScope{h.accessibility};
    sim::logic::SimulatedLogic logic{sim::logic::LogicProject::demo(), logicPid, h.clock};

    TallyingClock driverClock{h.clock};
    TallyingClock windowClock{h.clock};
    TallyingClock captureClock{h.clock};
    TallyingClock pauseClock{h.clock};

    platform::InputSynth synth{driverClock};
    std::shared_ptr<LogicDAWDriver> driver = std::make_shared<LogicDAWDriver>(LogicServices{
        .defaults = h.defaults,
        .mainQueue = h.queue,
        .clock = driverClock,
        .workspace = h.workspace,
        .paths = paths,
        .prompter = h.prompter,
        .input = synth,
    });
    Orvane::ConfigurationScope configuration{QStringLiteral("LogicOrvane"), driver};

    logic::testing::SimulatedLogicWindowList windowsOnScreen{logic, list, screen};
    LogicWindowFinder windows = windowFinder(process(logicPid), windowsOnScreen, windowClock);
    LogicVisualCapture capture{captureCollaborators(windows, [] { return QList<AudioPlugin>(); })};
    LegacyMenuDumpOnce menuDump;
    LogicCaptureRun runner{{
        .capture = capture,
        .service = service,
        .journal = h.center,
        .toasts = h.toastController(),
        .insertions = h.center,
        .accessibility = h.permission,
        .workspace = h.workspace,
        .queue = h.queue,
        .testTrack = CaptureTestTrack::shared(),
        .menuDump = menuDump,
        .prompter = h.prompter,
        .defaults = h.defaults,
        .session =
            [this] { return std::make_unique<LogicDAWCaptureSession>(h.center, driver->logicSessions(), h.queue); },
        .captureInLogic = LogicCaptureRun::pluginCapture(windows, thumbnails, service, h.center, h.toastController(),
                                                         h.queue, captureClock),
        .clock = pauseClock,
    }};
};

void batchCapture(benchmark::State& state) {
    for (auto _ : state) {
        Batch batch;
        const QList<AudioPlugin> plugins = batch.selection();
        if (plugins.size() != batchSize) {
            state.SkipWithError("fewer built-in plug-ins than the batch needs");
            return;
        }
        double firstLevel = 0;
        double lastLevel = 0;
        // Read while the run's thread waits for the counts it hands to the main thread, so that no
        // step is half done.
        QObject::connect(&batch.service, &VisualCaptureService::countersChanged, [&] {
            const int processed = batch.service.processed();
            if (processed >= firstLevelAt && firstLevel == 0)
                firstLevel = bench::ResidentMemory::heldMiB();
            if (processed >= batchSize && lastLevel == 0)
                lastLevel = bench::ResidentMemory::heldMiB();
        });
        const platform::Clock::TimePoint virtualStart = batch.h.clock.now();
        const auto wallStart = std::chrono::steady_clock::now();
        batch.h.prompter.answerButton(0);
        batch.runner.runBatch(plugins);
        const bool finished = batch.h.queue.runUntil(
            [&] { return batch.runner.waitUntilFinished(std::chrono::milliseconds(0)); }, std::chrono::minutes(5));
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        batch.h.queue.runPending();
        if (!finished) {
            state.SkipWithError("the run did not end within 5 minutes");
            return;
        }

        const double total = seconds(batch.h.clock.now() - virtualStart);
        const double retries = seconds(batch.captureClock.sleptAgain());
        const double settle = seconds(batch.captureClock.slept()) - retries;
        const double windowWaits = seconds(batch.windowClock.slept());
        const double pauses = seconds(batch.pauseClock.slept());
        const double polling = total - settle - retries - windowWaits - pauses;
        state.counters["virtual_s_per_item"] = total / batchSize;
        state.counters["settle_s_per_item"] = settle / batchSize;
        state.counters["pause_s_per_item"] = pauses / batchSize;
        state.counters["retry_s_per_item"] = retries / batchSize;
        state.counters["window_wait_s_per_item"] = windowWaits / batchSize;
        state.counters["driver_polling_s_per_item"] = polling / batchSize;
        state.counters["driver_polling_target_s"] = 1.0;
        state.counters["wall_ms_per_item"] = 1e3 * wall / batchSize;
        state.counters["wall_target_ms"] = 100;
        state.counters["rss_item10_MiB"] = firstLevel;
        state.counters["rss_item100_MiB"] = lastLevel;
        state.counters["rss_growth_MiB"] = lastLevel - firstLevel;
        state.counters["rss_growth_target_MiB"] = 4;
        state.counters["processed"] = batch.service.processed();
        state.counters["captured"] = batch.service.succeeded();
        state.counters["failed"] = batch.service.failed();
        state.counters["journal_lines"] = double(batch.h.center.entries().size());
        state.counters["pictures_not_of_their_view"] = batch.picturesNotOfTheirView(plugins);
        state.SetLabel(batch.h.journal().value(batch.h.journal().size() - 1).toStdString());
    }
}

// The program's memory over its plug-in windows: effects inserted one after the other in the
// first Audio FX slot of a stereo audio track, each window closed after it opened.
void programWindows(benchmark::State& state) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QList<InsertionRequest> effects;
    const QSet<QString> names = listedBySimulatedLogic();
    for (const LogicPluginTables::Entry& entry : LogicPluginTables::entries()) {
        if (entry.type != PluginType::effect || !names.contains(entry.name))
            continue;
        InsertionRequest request(entry.name, QStringLiteral("Logic Pro"), PluginType::effect,
                                 QStringLiteral("logic-") + entry.name);
        request.isNative = true;
        request.nativeCategory = entry.category;
        effects << request;
    }
    for (auto _ : state) {
        logic::testing::LogicProgram program;
        sim::logic::LogicProject project = sim::logic::LogicProject::demo();
        project.selected = 5; // "Caisse claire", a stereo audio track
        const QString file = program.home.filePath("demo.json");
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(project.toJson()) < 0) {
            state.SkipWithError("the project could not be written");
            return;
        }
        out.close();
        if (!program.start({"--language", "fr", "--project", file})) {
            state.SkipWithError("the program did not start");
            return;
        }
        LogicProDriver& driver = *program.driver;
        double firstLevel = 0;
        int closed = 0;
        const auto wallStart = std::chrono::steady_clock::now();
        for (int window = 1; window <= windowCount; ++window) {
            try {
                const WindowFrame frame = driver.windows().findInsertionWindow(false);
                const Slot slot =
                    driver.chooseSlot(driver.windows().safeStrip(frame), InsertionSlot::audioFX, false, true);
                driver.insertThroughSlotMenu(slot, InsertionSlot::audioFX, effects[(window - 1) % effects.size()]);
            } catch (const InsertionError& error) {
                state.SkipWithError(qPrintable(QStringLiteral("insertion %1 failed: ").arg(window) + error.message()));
                return;
            }
            closed += driver.closePluginWindows();
            if (window == firstLevelAt)
                firstLevel = bench::ResidentMemory::ofProcessMiB(program.pid);
        }
        const double lastLevel = bench::ResidentMemory::ofProcessMiB(program.pid);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
        state.counters["windows_closed"] = closed;
        state.counters["program_rss_window10_MiB"] = firstLevel;
        state.counters["program_rss_window100_MiB"] = lastLevel;
        state.counters["program_rss_growth_MiB"] = lastLevel - firstLevel;
        state.counters["program_rss_growth_target_MiB"] = 4;
        state.counters["wall_s_per_window"] = wall / windowCount;
        if (!program.stop())
            state.SkipWithError("the program did not end on SIGTERM");
    }
}

} // namespace

BENCHMARK(batchCapture)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(programWindows)->Iterations(1)->Unit(benchmark::kMillisecond);
