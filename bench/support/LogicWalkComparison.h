#pragma once
// The yardstick of the Logic driver's walk benchmarks: each operation runs on the simulated
// Logic's project in process and over a real socket through its server, beside a plain
// breadth-first snapshot walk that makes as many snapshot requests in the same tree in the same
// run, or beside the very reads the operation makes, made plainly, when it names them. Counters:
// "<side>_<operation>_ms", "_requests" and "_x_plain" (the target is within 1.5×). Header-only: only the Logic
// benchmarks, which link the driver and the simulation, include it.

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
#include <vector>

namespace orvane::bench {

// Reads found before an operation runs: as many requests as it makes, made plainly by `read`.
struct PlainReads {
    qint64 count = 0;
    std::function<void()> read;
};

struct LogicWalkOperation {
    const char* name;
    std::function<void(logic::LogicProDriver&, const AXNode& window)> run;
    // When set, the operation is timed against these rather than a plain walk.
    std::function<PlainReads(logic::LogicProDriver&, const AXNode& window)> plainReads = {};
};

// A plain breadth-first walk from the window that stops after `count` snapshots, starting again
// from the window when it has read every element.
inline void plainWalk(const AXNode& window, qint64 count) {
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

template <typename Body> double seconds(Body&& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline void compareWithPlainWalks(benchmark::State& state, const sim::logic::LogicProject& project,
                                  const std::vector<LogicWalkOperation>& operations) {
    using platform::ax::Accessibility;
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    platform::VirtualClock clock;
    const qint32 pid = qint32(::getpid());
    sim::logic::SimulatedLogic logic(project, pid, clock);
    Accessibility local, client;
    local.addApplication(logic.application());
    sim::SimulatedAppServer server;
    if (!server.serve(*logic.application(), logic)) {
        state.SkipWithError("the server could not start");
        return;
    }
    platform::FakeUserDefaults defaults;
    platform::ManualMainQueue queue(clock);
    platform::FakeWorkspace workspace;
    platform::AppPaths paths;
    platform::ScriptedPrompter prompter;
    platform::InputSynth input(clock);
    struct Side {
        const char* name;
        Accessibility& accessibility;
    };
    std::map<std::string, double> walked, plain;
    std::map<std::string, qint64> requests;
    for (auto _ : state) {
        for (const Side& side : {Side{"in_process", local}, Side{"remote", client}}) {
            platform::SharedInstance<Accessibility>::Scope scope(side.accessibility);
            logic::LogicProDriver driver(
                pid, [](LogLevel, const QString&) {},
                logic::LogicServices{defaults, queue, clock, workspace, paths, prompter, input});
            const auto windows = AXNode::elements(driver.app.attribute(QStringLiteral("AXWindows")));
            const AXNode window = windows.last();
            driver.browser().names();
            for (const LogicWalkOperation& operation : operations) {
                const std::string key = std::string(side.name) + '_' + operation.name;
                // Found before the walk, so that the walk and the plain reads both follow a read of
                // the same elements.
                const PlainReads reads = operation.plainReads ? operation.plainReads(driver, window) : PlainReads{};
                const qint64 before = logic.application()->requestCount();
                walked[key] += seconds([&] { operation.run(driver, window); });
                const qint64 made = logic.application()->requestCount() - before;
                requests[key] = made;
                if (!operation.plainReads) {
                    plain[key] += seconds([&] { plainWalk(window, made); });
                } else if (reads.count == made) {
                    plain[key] += seconds(reads.read);
                } else {
                    state.SkipWithError("the reads found differ from the operation's");
                    return;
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

} // namespace orvane::bench
