// The Logic driver's plug-in search in a French slot menu of the simulated Logic in process: 150
// manufacturers of 20 Audio Units each with their channel variants, and Logic's 14 categories.
// The whole-menu search (up to 6,000 menus) and the search of an absent built-in plug-in (both
// passes, the Legacy submenu, the whole menu), each beside a plain loop making the same AX reads;
// the choice of another maker's plug-in beside a plain read of the titles of the menus on its
// path (target within 2×), and the search of an absent one (its category, its maker, then the
// whole menu) beside the whole-menu search alone (target within 1.2×). Each also reports, for a
// menu whose submenus fill only once pressed (300 ms on the virtual clock), its AX requests,
// presses and virtual seconds: a regression baseline.

#include "LogicOrvane/capture/LogicCaptureGuard.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/LogicProDriver.h"
#include "platform/AppPaths.h"
#include "platform/SharedInstance.h"
#include "platform/ax/Accessibility.h"
#include "platform/fakes/FakeComponentRegistry.h"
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
using namespace std::chrono_literals;

namespace {

constexpr qint32 pid = 4321;
constexpr int manufacturers = 150;
constexpr int pluginsEach = 20;
const QString slot = QStringLiteral("inspector/strip/audioFx/1");
const QString absentPluginName = QStringLiteral("Quantec Room Simulator");

double seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Bench {
    AppPaths paths;
    FakeWorkspace workspace;
    FakeUserDefaults defaults;
    VirtualClock clock;
    ManualMainQueue queue{clock};
    ScriptedPrompter prompter;
    ax::Accessibility accessibility;
    SharedInstance<ax::Accessibility>::Scope scope{accessibility};
    sim::logic::SimulatedLogic logic{sim::logic::LogicProject::demo(sim::logic::LogicTexts::Language::fr), pid, clock};
    // Registered before the driver takes Logic's application element.
    const bool registered = [this] {
        accessibility.addApplication(logic.application());
        return true;
    }();
    CaptureTestTrack testTrack;
    LegacyMenuDumpOnce legacyDump;
    LogicCaptureGuard guard{testTrack, legacyDump};
    qint64 lines = 0;
    LogicProDriver driver{pid, [this](LogLevel, const QString&) { ++lines; },
                          LogicServices{defaults, queue, clock, workspace, paths, prompter, InputSynth::shared(),
                                        OncePerProcess::shared(), &guard}};

    explicit Bench(bool loaded) {
        FakeComponentRegistry registry;
        for (int maker = 1; maker <= manufacturers; ++maker) {
            for (int plugin = 1; plugin <= pluginsEach; ++plugin)
                registry.add(u"aufx", u"Plug", u"Make",
                             QStringLiteral("Maker %1: M%1 Effect %2").arg(maker, 3, 10, QChar(u'0')).arg(plugin));
        }
        logic.setAudioUnits(registry.entries);
        logic.setSlotSubmenus(loaded, 300ms);
        // The simulated Logic lists every built-in plug-in: the absent one is left out of its menus.
        sim::logic::LogicSlotMenu::Look lacking;
        lacking.absent = {absentPluginName};
        logic.setSlotMenuLook(lacking);
    }
    AXNode openMenu() {
        logic.openSlotMenu(slot);
        const auto menu = driver.openMenu();
        if (!menu)
            std::abort();
        return *menu;
    }
    qint64 requests() const { return logic.application()->requestCount(); }
    qint64 presses() const {
        qint64 count = 0;
        for (const QString& entry : logic.log())
            count += entry.startsWith(QLatin1String("press slotMenu")) ? 1 : 0;
        return count;
    }
};

// The last maker's last plug-in: searched through the whole menu, or chosen after the titles of
// every maker were read.
InsertionRequest lastMakersLastRequest() {
    return InsertionRequest(QStringLiteral("M150 Effect 20"), QStringLiteral("Maker 150"), PluginType::effect,
                            QStringLiteral("aufx:Plug:Make"));
}

// A plug-in its maker's submenu lacks: the whole menu is searched after it.
InsertionRequest absentAudioUnitRequest() {
    return InsertionRequest(QStringLiteral("M150 Reverb"), QStringLiteral("Maker 150"), PluginType::effect,
                            QStringLiteral("aufx:Plug:Make"));
}

InsertionRequest absentRequest() {
    InsertionRequest request(absentPluginName, QStringLiteral("Logic Pro"), PluginType::effect,
                             QStringLiteral("logic-") + absentPluginName);
    request.isNative = true;
    request.nativeCategory = QStringLiteral("Reverb");
    return request;
}

// The reads of the whole-menu search, made plainly: each menu's children and their roles, and of
// each item its title and its children's roles.
qint64 plainWholeMenuReads(const AXNode& menu, qint64 menuLimit) {
    QList<AXNode> queue{menu};
    qint64 found = 0;
    for (qsizetype position = 0; position < queue.size() && position < menuLimit; ++position) {
        for (const AXNode& child : queue[position].children()) {
            if (child.role() != QLatin1String("AXMenuItem"))
                continue;
            found += child.title() ? 1 : 0;
            for (const AXNode& grandchild : child.children()) {
                if (grandchild.role() == QLatin1String("AXMenu")) {
                    queue.append(grandchild);
                    break;
                }
            }
        }
    }
    return found;
}

// The titles of the menus on a path read plainly: each menu's children and their roles, the title
// of each item, and the submenu of the item bearing the path's next title.
qint64 plainPathReads(const AXNode& menu, const QStringList& path) {
    std::optional<AXNode> current = menu;
    qint64 titles = 0;
    for (const QString& step : path) {
        std::optional<AXNode> next;
        for (const AXNode& child : current->children()) {
            if (child.role() != QLatin1String("AXMenuItem"))
                continue;
            const auto title = child.title();
            titles += title ? 1 : 0;
            if (next || title != step)
                continue;
            for (const AXNode& grandchild : child.children()) {
                if (grandchild.role() == QLatin1String("AXMenu")) {
                    next = grandchild;
                    break;
                }
            }
        }
        if (!next)
            std::abort();
        current = next;
    }
    for (const AXNode& child : current->children())
        titles += child.role() == QLatin1String("AXMenuItem") && child.title() ? 1 : 0;
    return titles;
}

// The same kinds of reads over the menu, breadth-first and again, until `requests` were made.
void plainReads(Bench& bench, const AXNode& menu, qint64 requests) {
    const qint64 start = bench.requests();
    while (bench.requests() - start < requests) {
        QList<AXNode> queue{menu};
        for (qsizetype position = 0; position < queue.size() && bench.requests() - start < requests; ++position) {
            for (const AXNode& child : queue[position].children()) {
                benchmark::DoNotOptimize(child.role());
                benchmark::DoNotOptimize(child.title());
                for (const AXNode& grandchild : child.children()) {
                    if (grandchild.role() == QLatin1String("AXMenu"))
                        queue.append(grandchild);
                }
            }
        }
    }
}

// Requests, presses and virtual seconds of one search in a menu just opened, its submenus empty.
template <typename Search> void coldBaseline(benchmark::State& state, Search&& search) {
    Bench cold(false);
    const AXNode menu = cold.openMenu();
    const qint64 requests = cold.requests();
    const auto start = cold.clock.now();
    search(cold, menu);
    state.counters["cold_ax_requests"] = double(cold.requests() - requests);
    state.counters["cold_presses"] = double(cold.presses());
    state.counters["cold_virtual_s"] = std::chrono::duration<double>(cold.clock.now() - start).count();
}

void searchWholeMenu(benchmark::State& state) {
    Bench bench(true);
    const AXNode menu = bench.openMenu();
    double search = 0, plain = 0;
    qint64 searchRequests = 0, plainRequests = 0;
    for (auto _ : state) {
        qint64 before = bench.requests();
        search += seconds([&] {
            benchmark::DoNotOptimize(bench.driver.menuSearch().searchWholeMenu(menu, lastMakersLastRequest()));
        });
        searchRequests = bench.requests() - before;
        before = bench.requests();
        plain += seconds([&] { benchmark::DoNotOptimize(plainWholeMenuReads(menu, 6000)); });
        plainRequests = bench.requests() - before;
    }
    const double runs = double(state.iterations());
    state.counters["ax_requests"] = double(searchRequests);
    state.counters["plain_ax_requests"] = double(plainRequests);
    state.counters["search_ms"] = 1e3 * search / runs;
    state.counters["plain_ms"] = 1e3 * plain / runs;
    state.counters["search_x_plain"] = search / plain;
    coldBaseline(state, [](Bench& cold, const AXNode& menu) {
        cold.driver.menuSearch().searchWholeMenu(menu, lastMakersLastRequest());
    });
}

void findAbsentNativePlugin(benchmark::State& state) {
    const auto find = [](Bench& bench, const AXNode& menu) {
        try {
            bench.driver.menuSearch().findNativePluginItem(menu, absentRequest(), {});
        } catch (const InsertionError&) {
            return;
        }
        std::abort();
    };
    Bench bench(true);
    const AXNode menu = bench.openMenu();
    double search = 0, plain = 0;
    qint64 searchRequests = 0;
    for (auto _ : state) {
        const qint64 before = bench.requests();
        search += seconds([&] { find(bench, menu); });
        searchRequests = bench.requests() - before;
        plain += seconds([&] { plainReads(bench, menu, searchRequests); });
    }
    const double runs = double(state.iterations());
    state.counters["ax_requests"] = double(searchRequests);
    state.counters["journal_lines"] = double(bench.lines) / runs;
    state.counters["search_ms"] = 1e3 * search / runs;
    state.counters["plain_ms"] = 1e3 * plain / runs;
    state.counters["search_x_plain"] = search / plain;
    coldBaseline(state, find);
}

void chooseAudioUnit(benchmark::State& state) {
    Bench bench(true);
    const AXNode menu = bench.openMenu();
    const QStringList path{QStringLiteral("Audio Units"), QStringLiteral("Maker 150")};
    double search = 0, plain = 0;
    qint64 searchRequests = 0, plainRequests = 0;
    for (auto _ : state) {
        qint64 before = bench.requests();
        search +=
            seconds([&] { benchmark::DoNotOptimize(bench.driver.findPluginItem(menu, lastMakersLastRequest())); });
        searchRequests = bench.requests() - before;
        before = bench.requests();
        plain += seconds([&] { benchmark::DoNotOptimize(plainPathReads(menu, path)); });
        plainRequests = bench.requests() - before;
    }
    const double runs = double(state.iterations());
    state.counters["ax_requests"] = double(searchRequests);
    state.counters["plain_ax_requests"] = double(plainRequests);
    state.counters["choose_ms"] = 1e3 * search / runs;
    state.counters["plain_ms"] = 1e3 * plain / runs;
    state.counters["choose_x_plain"] = search / plain;
    // The whole choice, the Stéréo variant pressed, in a menu whose submenus fill when pressed.
    coldBaseline(state, [](Bench& cold, const AXNode& menu) {
        cold.driver.chooseInOpenMenu(menu, InsertionSlot::audioFX, lastMakersLastRequest());
    });
}

void findAbsentAudioUnit(benchmark::State& state) {
    const auto find = [](Bench& bench, const AXNode& menu) {
        try {
            bench.driver.findPluginItem(menu, absentAudioUnitRequest());
        } catch (const InsertionError&) {
            return;
        }
        std::abort();
    };
    Bench bench(true);
    const AXNode menu = bench.openMenu();
    double search = 0, whole = 0;
    qint64 searchRequests = 0, wholeRequests = 0;
    for (auto _ : state) {
        qint64 before = bench.requests();
        search += seconds([&] { find(bench, menu); });
        searchRequests = bench.requests() - before;
        before = bench.requests();
        whole += seconds([&] {
            if (bench.driver.menuSearch().searchWholeMenu(menu, absentAudioUnitRequest()))
                std::abort();
        });
        wholeRequests = bench.requests() - before;
    }
    const double runs = double(state.iterations());
    state.counters["ax_requests"] = double(searchRequests);
    state.counters["whole_menu_ax_requests"] = double(wholeRequests);
    state.counters["search_ms"] = 1e3 * search / runs;
    state.counters["whole_menu_ms"] = 1e3 * whole / runs;
    state.counters["search_x_whole_menu"] = search / whole;
    coldBaseline(state, find);
}

} // namespace

BENCHMARK(chooseAudioUnit)->Iterations(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(findAbsentAudioUnit)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(searchWholeMenu)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(findAbsentNativePlugin)->Iterations(1000)->Unit(benchmark::kMillisecond);
