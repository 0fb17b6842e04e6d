// One effect insertion by the Logic driver on a 200-track project of the simulated Logic in
// process (its Mixer shown, over 8,000 elements), its waits skipped by the virtual clock, beside
// one reading of the selected strip on the same project in the same run. The target is an
// insertion within 3× of that reading. Also reported: the insertion's AX requests and virtual
// seconds, a regression baseline, and the requests of the strip reading.

#include "LogicOrvane/capture/LogicCaptureGuard.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "OrvaneCore/insertion/AXNode.h"
#include "platform/AppPaths.h"
#include "platform/SharedInstance.h"
#include "platform/ax/Accessibility.h"
#include "platform/ax/Application.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/FakeWorkspace.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/ScriptedPrompter.h"
#include "platform/fakes/VirtualClock.h"
#include "sim/logic/SimulatedLogic.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <functional>

using namespace orvane;
using namespace orvane::logic;
using namespace orvane::platform;

namespace {

constexpr qint32 pid = 4321;

double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

InsertionRequest effect() {
    InsertionRequest request(QStringLiteral("Tape Delay"), QStringLiteral("Logic Pro"), PluginType::effect,
                             QStringLiteral("logic-Tape_Delay"));
    request.isNative = true;
    request.nativeCategory = QStringLiteral("Delay");
    return request;
}

// A fresh project for each insertion, so that each finds the same strip.
struct Run {
    AppPaths paths;
    FakeWorkspace workspace;
    FakeUserDefaults defaults;
    VirtualClock clock;
    ManualMainQueue queue{clock};
    ScriptedPrompter prompter;
    ax::Accessibility accessibility;
    SharedInstance<ax::Accessibility>::Scope scope{accessibility};
    sim::logic::SimulatedLogic logic{sim::logic::LogicProject::manyTracks(200), pid, clock};
    const bool registered = [this] {
        accessibility.addApplication(logic.application());
        return true;
    }();
    InputSynth input{clock};
    const bool receiving = [this] {
        input.addReceiver(pid, logic);
        return true;
    }();
    CaptureTestTrack testTrack;
    LegacyMenuDumpOnce legacyDump;
    OncePerProcess once;
    LogicCaptureGuard guard{testTrack, legacyDump};
    LogicProDriver driver{pid, [](LogLevel, const QString&) {},
                          LogicServices{defaults, queue, clock, workspace, paths, prompter, input, once, &guard}};

    AXNode window() { return AXNode::elements(driver.app.attribute(QStringLiteral("AXWindows"))).last(); }
};

void effectInsertion(benchmark::State& state) {
    double inserting = 0;
    double reading = 0;
    qint64 requests = 0;
    qint64 readingRequests = 0;
    double virtualSeconds = 0;
    for (auto _ : state) {
        Run run;
        const AXNode window = run.window();
        const QRectF frame = run.logic.project().mainWindow;
        const qint64 beforeReading = run.logic.application()->requestCount();
        reading += seconds([&] { benchmark::DoNotOptimize(run.driver.strips().selectedStrip(window, frame)); });
        readingRequests = run.logic.application()->requestCount() - beforeReading;
        const qint64 before = run.logic.application()->requestCount();
        const auto start = run.clock.now();
        QString text;
        inserting += seconds([&] { text = run.driver.insert(effect()); });
        requests = run.logic.application()->requestCount() - before;
        virtualSeconds = std::chrono::duration<double>(run.clock.now() - start).count();
        if (run.logic.project().track(1)->strip.audioFx.value(8) != QLatin1String("Tape Delay")) {
            state.SkipWithError(qPrintable(QStringLiteral("not inserted: ") + text));
            return;
        }
    }
    const double runs = double(state.iterations());
    state.counters["insertion_ms"] = 1e3 * inserting / runs;
    state.counters["selected_strip_ms"] = 1e3 * reading / runs;
    state.counters["insertion_x_selected_strip"] = inserting / reading;
    state.counters["insertion_requests"] = double(requests);
    state.counters["selected_strip_requests"] = double(readingRequests);
    state.counters["insertion_virtual_s"] = virtualSeconds;
}

} // namespace

BENCHMARK(effectInsertion)->Iterations(5)->Unit(benchmark::kMillisecond);
