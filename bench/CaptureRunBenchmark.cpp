// A capture batch of 1,000 Audio Units on the in-process fake hosting and screen capture, with
// no settle delay, on virtual time: what the run itself costs per plug-in, in wall time (its
// thread hops, the journal, the results, the marks and the stored PNG). The target is well under
// 10 ms a plug-in. The pictures go to memory (/dev/shm) where there is one, so the disk's flush
// of each PNG does not hide the run's own cost.

#include "OrvaneCore/capture/CaptureHostWindow.h"
#include "OrvaneCore/capture/VisualCaptureService.h"
#include "OrvaneCore/services/ToastController.h"
#include "OrvaneCore/visuals/ThumbnailStore.h"
#include "platform/AppPaths.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/FakeAudioUnitHosting.h"
#include "platform/fakes/FakeComponentRegistry.h"
#include "platform/fakes/FakeProcessTable.h"
#include "platform/fakes/FakeScreenCapture.h"
#include "platform/fakes/FakeWorkspace.h"
#include "tests/support/core/LibraryServices.h"
#include "tests/support/core/NoScreens.h"

#include <benchmark/benchmark.h>

#include <QDir>
#include <QTemporaryDir>

using namespace orvane;

namespace {

// A fresh unit for every instantiation, all with the same view.
class EveryUnitHosting : public platform::FakeAudioUnitHosting {
public:
    void instantiate(const Description& description, Completion completion) override {
        {
            // The lock covers just the replacement of the unit. It is released before the base
            // class goes on, so neither that call nor the completion handed to it runs under this
            // guard.
            std::lock_guard lock(mutex);
            unit = makeUnit();
            unit->view = view;
        }
        FakeAudioUnitHosting::instantiate(description, std::move(completion));
    }
    // Copied into each new unit, so it has to be set before the first instantiation; the fixture
    // does so in its constructor.
    std::optional<AUHost::View> view;
};

// Both the host and the window it hands out: showing returns the object itself, and nothing is
// drawn or opened.
class StillWindow : public CaptureHostWindow, public CapturableWindow {
public:
    const CapturableWindow& show(const QImage&, QSize, const QString&) override { return *this; }
    void close() override {}
    // Has to match the key under which the fixture stores the picture in the fake screen capture.
    quint32 windowNumber() const override { return 7; }
    // Offers no rendering of its own, which leaves the fake screen as the source of the picture.
    std::optional<QImage> renderContent() const override { return std::nullopt; }
};

// Built once and shared by the iterations. Members are destroyed in reverse order, so the scopes
// and the objects that refer to others are declared after what they use.
struct Fixture : orvane::testing::LibraryServices {
    Fixture() {
        paths.applicationSupport = dir.filePath(QStringLiteral("data"));
        QImage view(400, 250, QImage::Format_RGB32);
        view.fill(Qt::darkCyan);
        // The view and the screen's window share one 400 by 250 image, so the picture costs the
        // same for each plug-in.
        hosting.view = AUHost::View{view, view.size(), view.size(), view.size()};
        screen.windows[7] = {view, 1};
        for (int i = 0; i < 1000; ++i) {
            // The number padded to four characters makes the subtype: 42 becomes "0042". It stays
            // unique up to 9999, which keeps the 1,000 components distinct.
            AudioPlugin plugin{.id = QString::number(i),
                               .name = QStringLiteral("Plug %1").arg(i),
                               .manufacturer = QStringLiteral("Acme"),
                               .detectedType = PluginType::effect,
                               .typeCode = QStringLiteral("aufx"),
                               .subtypeCode = QString::number(i).rightJustified(4, QLatin1Char('0')),
                               .manufacturerCode = QStringLiteral("Acme")};
            // Registered under the same three codes as the plug-in, so that a lookup by those
            // codes can find it.
            registry.add(plugin.typeCode, plugin.subtypeCode, plugin.manufacturerCode, plugin.name);
            plugins.append(plugin);
        }
    }

    // Declared first, so the directory is removed after the other members declared here are gone.
    QTemporaryDir dir{QDir(QStringLiteral("/dev/shm")).exists()
                          ? QStringLiteral("/dev/shm/orvane-bench-XXXXXX")
                          : QDir::tempPath() + QStringLiteral("/orvane-bench-XXXXXX")};
    platform::AppPaths paths;
    // Makes these paths the shared ones while the fixture lives, so the run's files go under the
    // temporary directory.
    platform::SharedInstance<platform::AppPaths>::Scope pathsScope{paths};
    orvane::testing::NoScreens screens;
    ToastController toasts{queue, clock, screens};
    platform::SharedInstance<ToastController>::Scope toastsScope{toasts};
    EveryUnitHosting hosting;
    platform::FakeComponentRegistry registry;
    platform::FakeScreenCapture screen;
    platform::FakeWorkspace screenWorkspace;
    platform::FakeProcessTable processes;
    platform::MainBundle bundle;
    StillWindow window;
    QList<AudioPlugin> plugins;
};

void BM_CaptureRunPerPlugin(benchmark::State& state) {
    Fixture fixture;
    qsizetype perRun = 0;
    for (auto _ : state) {
        // Building the store and the service is left out of the measured time. Both are new for
        // each iteration, while the fixture's defaults, fakes and plug-ins carry over.
        state.PauseTiming();
        ThumbnailStore thumbnails(fixture.storeDefaults, fixture.queue);
        thumbnails.start();
        VisualCaptureService service({.defaults = &fixture.storeDefaults,
                                      .journal = &fixture.journal,
                                      .thumbnails = &thumbnails,
                                      .favorites = &fixture.favorites,
                                      .variants = &fixture.variants,
                                      .prompter = &fixture.prompter,
                                      .permission = ScreenCapturePermission(fixture.screen, fixture.screenWorkspace),
                                      .bundle = &fixture.bundle,
                                      .queue = &fixture.queue,
                                      .clock = &fixture.clock,
                                      .hosting = &fixture.hosting,
                                      .registry = &fixture.registry,
                                      .screen = &fixture.screen,
                                      .hostWindows = &fixture.window,
                                      .processes = &fixture.processes});
        service.setSettleDelay(0);
        // Emptied so that the log of one run does not add to the cost of the next.
        fixture.journal.clearLog();
        state.ResumeTiming();

        service.startRun(fixture.plugins, true);
        // Dereferenced right after the start, so a run must have begun. The copy keeps the
        // condition below independent of what the service later does with its own task.
        const CaptureTask task = *service.task();
        // Drives the queue from this thread until the task ends, with a limit of ten minutes so
        // that a stuck run does not wait forever.
        fixture.queue.runUntil([&] { return task.isFinished(); }, std::chrono::minutes(10));
        // Holds the count of the last iteration. A value under 1,000 means the time was spent on a
        // run where some plug-ins gave no picture.
        perRun = service.succeeded();
    }
    state.counters["captured"] = double(perRun);
    // The rate multiplies the plug-ins by the iterations and divides by the time, then the
    // inversion turns it into time per plug-in: 3 runs of 1,000 in 6 s are 500 a second, shown as
    // 2 ms.
    state.counters["perPlugin"] = benchmark::Counter(
        double(fixture.plugins.size()), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Wall time is needed because work done on other threads would be missing from this thread's CPU
// time.
BENCHMARK(BM_CaptureRunPerPlugin)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
