// The Logic driver's three big walks of a 200-track project with its Mixer shown (over 8,000
// elements): the track headers, the inspector's strip and the Mixer's area, in process and over
// a real socket through the simulated Logic's server, each beside plain reads in the same tree in
// the same run: a breadth-first snapshot walk making as many snapshot requests, and for the Mixer
// the very snapshots and selection reads its search makes. The target is a walk within 1.5× of
// those plain reads.

#include "LogicOrvane/driver/Controls.h"
#include "bench/support/LogicWalkComparison.h"

#include <memory>

using namespace orvane;
using namespace orvane::logic;

namespace {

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
                if (!driver.stripSlots(item, withSnapshots(children)).isEmpty())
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

void stripReads(benchmark::State& state) {
    const auto project = sim::logic::LogicProject::manyTracks(200);
    const QRectF frame = project.mainWindow;
    bench::compareWithPlainWalks(state, project,
                                 {
                                     {"headers",
                                      [](LogicProDriver& driver, const AXNode& window) {
                                          benchmark::DoNotOptimize(driver.trackList().trackHeaders(window));
                                      }},
                                     {"inspector",
                                      [&](LogicProDriver& driver, const AXNode& window) {
                                          benchmark::DoNotOptimize(driver.strips().inspectorStrip(window, frame));
                                      }},
                                     {"mixer",
                                      [](LogicProDriver& driver, const AXNode& window) {
                                          benchmark::DoNotOptimize(driver.strips().mixerArea(window));
                                      },
                                      [](LogicProDriver& driver, const AXNode& window) {
                                          auto reads = std::make_shared<MixerReads>(mixerReads(driver, window));
                                          return bench::PlainReads{
                                              qint64(reads->snapshots.size() + reads->selections.size()),
                                              [reads] { plainMixerReads(*reads); }};
                                      }},
                                 });
}

} // namespace

BENCHMARK(stripReads)->Iterations(5)->Unit(benchmark::kMillisecond);
