// The Logic driver's three big walks of a 200-track project with its Mixer shown (over 8,000
// elements): the track headers, the inspector's strip and the Mixer's area, in process and over
// a real socket through the simulated Logic's server, each beside plain reads in the same tree in
// the same run: a breadth-first snapshot walk making as many snapshot requests, and for the Mixer
// the very snapshots and selection reads its search makes. The target is a walk within 1.5× of
// those plain reads.

#include "LogicOrvane/driver/LogicProDriver.h"
#include "OrvaneCore/insertion/AXNode.h"
#include "platform/SharedInstance.h"
#include "platform/ax/Accessibility.h"
#include "platform/ax/Application.h"
#include "platform/fakes/FakeUserDefaults.h"
#include "platform/fakes/FakeWorkspace.h"
#include "platform/fakes/ManualMainQueue.h"
#include "platform/fakes/ScriptedPrompter.h"
#include "platform/fakes/VirtualClock.h"
#include "sim/app/SimulatedAppServer.h"
#include "sim/logic/SimulatedLogic.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <string>

using namespace orvane;
using namespace orvane::logic;
using namespace orvane::platform;
using orvane::platform::ax::Accessibility;

namespace {

// A plain breadth-first walk from the window that stops after `count` snapshots, starting again
// from the window when it has read every element.
void plainWalk(const AXNode& window, qint64 count) {
    std::deque<AXNode> queue;
    for (qint64 taken = 0; taken < count; ++taken) {
        if (queue.empty())
            queue.push_back(window);
        const AXNode::Snapshot snapshot = queue.front().snapshot();
        queue.pop_front();
        benchmark::DoNotOptimize(snapshot);
        for (const AXNode& child : snapshot.children)
            queue.push_back(child);
    }
}

// The elements the Mixer's search reads, found once beforehand: breadth-first from the window,
// never inside the inspector or a layout item, with the Browser rule's look into each group of
// the window; of each layout area with a selection its first six children, their children and
// those of their groups, up to the first strip with slots. The search stops long before a plain
// walk of as many elements would reach the strips, so it is timed against reads of these.
struct MixerReads {
    std::vector<AXNode> snapshots;
    std::vector<AXNode> selections;
};

MixerReads mixerReads(LogicProDriver& driver, const AXNode& window) {
    MixerReads reads;
    std::deque<std::pair<AXNode, int>> queue{{window, 0}};
    while (!queue.empty()) {
        const auto [element, depth] = queue.front();
        queue.pop_front();
        reads.snapshots.push_back(element);
        const AXNode::Snapshot snapshot = element.snapshot();
        // The Browser rule looks into each group of the window for the Browser's own button.
        if (depth == 1 && snapshot.role == QLatin1String("AXGroup")) {
            std::deque<std::pair<AXNode, int>> inside;
            for (const AXNode& child : snapshot.children)
                inside.emplace_back(child, 1);
            for (int examined = 0; examined < 15 && !inside.empty(); ++examined) {
                const auto [node, level] = inside.front();
                inside.pop_front();
                reads.snapshots.push_back(node);
                const AXNode::Snapshot descendant = node.snapshot();
                if (descendant.identifier == QLatin1String("replaceOnSelectionButton"))
                    break;
                if (level < 5) {
                    for (const AXNode& child : descendant.children)
                        inside.emplace_back(child, level + 1);
                }
            }
        }
        // The inspector's strips are not the Mixer's.
        const bool inspector = snapshot.description &&
                               snapshot.description->startsWith(QLatin1String("inspect"), Qt::CaseInsensitive) &&
                               snapshot.role != QLatin1String("AXCheckBox");
        if (inspector || snapshot.role == QLatin1String("AXLayoutItem"))
            continue;
        if (snapshot.role == QLatin1String("AXLayoutArea")) {
            if (!element.attribute(QStringLiteral("AXSelectedChildren")))
                continue;
            reads.selections.push_back(element);
            const QList<AXNode> items = snapshot.children.mid(0, 6);
            reads.snapshots.insert(reads.snapshots.end(), items.begin(), items.end());
            // Each item's children, up to the first strip with slots.
            for (const AXNode& item : items) {
                if (item.snapshot().role != QLatin1String("AXLayoutItem"))
                    continue;
                const QList<AXNode> children = item.children();
                reads.snapshots.insert(reads.snapshots.end(), children.begin(), children.end());
                // The slot search reads the controls inside each plug-in group.
                for (const AXNode& child : children) {
                    const AXNode::Snapshot group = child.snapshot();
                    if (group.role == QLatin1String("AXGroup"))
                        reads.snapshots.insert(reads.snapshots.end(), group.children.begin(), group.children.end());
                }
                if (!driver.stripSlots(item, LogicProDriver::withSnapshots(children)).isEmpty())
                    return reads;
            }
            continue;
        }
        for (const AXNode& child : snapshot.children)
            queue.emplace_back(child, depth + 1);
    }
    return reads;
}

// The same snapshots and selection read, made plainly.
void plainMixerReads(const MixerReads& reads) {
    for (const AXNode& element : reads.snapshots)
        benchmark::DoNotOptimize(element.snapshot());
    for (const AXNode& area : reads.selections)
        benchmark::DoNotOptimize(area.attribute(QStringLiteral("AXSelectedChildren")));
}

template <typename Body> double seconds(Body&& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Side {
    const char* name;
    Accessibility& accessibility;
};

void stripReads(benchmark::State& state) {
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    VirtualClock clock;
    const qint32 pid = qint32(::getpid());
    sim::logic::SimulatedLogic logic(sim::logic::LogicProject::manyTracks(200), pid, clock);
    Accessibility local, client;
    local.addApplication(logic.application());
    sim::SimulatedAppServer server;
    if (!server.serve(*logic.application(), logic)) {
        state.SkipWithError("the server could not start");
        return;
    }
    FakeUserDefaults defaults;
    ManualMainQueue queue(clock);
    FakeWorkspace workspace;
    AppPaths paths;
    ScriptedPrompter prompter;
    InputSynth input(clock);
    const QRectF frame = logic.project().mainWindow;

    struct Operation {
        const char* name;
        std::function<void(LogicProDriver&, const AXNode&)> run;
    };
    const Operation operations[] = {
        {"headers",
         [](LogicProDriver& driver, const AXNode& window) { benchmark::DoNotOptimize(driver.trackHeaders(window)); }},
        {"inspector", [&](LogicProDriver& driver,
                          const AXNode& window) { benchmark::DoNotOptimize(driver.inspectorStrip(window, frame)); }},
        {"mixer",
         [](LogicProDriver& driver, const AXNode& window) { benchmark::DoNotOptimize(driver.mixerArea(window)); }},
    };
    std::map<std::string, double> walked, plain;
    std::map<std::string, qint64> requests;
    for (auto _ : state) {
        for (const Side& side : {Side{"in_process", local}, Side{"remote", client}}) {
            SharedInstance<Accessibility>::Scope scope(side.accessibility);
            LogicProDriver driver(
                pid, [](LogLevel, const QString&) {},
                LogicServices{defaults, queue, clock, workspace, paths, prompter, input});
            const auto windows = AXNode::elements(driver.app.attribute(QStringLiteral("AXWindows")));
            const AXNode window = windows.last();
            driver.browserNames();
            for (const Operation& operation : operations) {
                const std::string key = std::string(side.name) + '_' + operation.name;
                const bool mixer = std::string(operation.name) == "mixer";
                // Found before the walk, so that the walk and the plain reads both follow a read of
                // the same elements.
                const MixerReads reads = mixer ? mixerReads(driver, window) : MixerReads{};
                const qint64 before = logic.application()->requestCount();
                walked[key] += seconds([&] { operation.run(driver, window); });
                const qint64 made = logic.application()->requestCount() - before;
                requests[key] = made;
                if (mixer) {
                    // The reads found must be the walk's, one for one.
                    if (qint64(reads.snapshots.size()) + qint64(reads.selections.size()) != made) {
                        state.SkipWithError("the Mixer's reads differ from the plain reads");
                        return;
                    }
                    plain[key] += seconds([&] { plainMixerReads(reads); });
                } else {
                    plain[key] += seconds([&] { plainWalk(window, made); });
                }
            }
        }
    }
    const double runs = double(state.iterations());
    for (const auto& [key, time] : walked) {
        state.counters[key + "_ms"] = 1e3 * time / runs;
        state.counters[key + "_requests"] = double(requests[key]);
        state.counters[key + "_x_plain"] = time / plain[key];
    }
}

} // namespace

BENCHMARK(stripReads)->Iterations(5)->Unit(benchmark::kMillisecond);
