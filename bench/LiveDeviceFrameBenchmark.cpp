// The two searches for a Live device in Live's main window.
// The image difference at 3024 × 1964 and 5120 × 2880 pixels, scale 2, for a device-sized change
// (580 × 478 pixels in the lower half and 200 scattered cells) and for every pixel changed, beside
// one plain pass over both images' pixels (|ΔR| + |ΔG| + |ΔB| of each), with each stage timed
// and the memory it takes beyond the two images.
// The accessibility walk over a 20,000-element tree, in process beside 20,000 plain snapshots of
// the same elements, and through a simulated application's server over a real socket.

#include "AbletonOrvane/capture/LiveDeviceFrame.h"
#include "AbletonOrvane/capture/LiveDeviceFrameGrid.h"
#include "OrvaneCore/insertion/AXNode.h"
#include "platform/SharedInstance.h"
#include "platform/ax/Accessibility.h"
#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "sim/app/SimulatedAppServer.h"

#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <malloc.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <new>

using namespace orvane;
using namespace orvane::live;
using namespace orvane::platform::ax;

// What operator new holds now and at most, so that a stage's working memory can be read.
namespace {
// Both counters use malloc_usable_size, not the requested size, so what new adds is exactly what
// delete later takes away. They are atomic because any thread may allocate.
std::atomic<qint64> heldBytes{0};
std::atomic<qint64> peakBytes{0};
} // namespace

// Replaces the global operator new for the whole program; the default new[] forwards here too. A
// zero size becomes 1, because malloc(0) may return null, which would look like running out of
// memory.
void* operator new(size_t size) {
    void* memory = std::malloc(size ? size : 1);
    if (!memory)
        throw std::bad_alloc();
    const qint64 held = heldBytes += qint64(malloc_usable_size(memory));
    qint64 peak = peakBytes.load();
    // Raises the peak without a lock. A failed exchange reloads peak, so the loop ends once this
    // thread's value is stored or another thread has stored one at least as high.
    while (held > peak && !peakBytes.compare_exchange_weak(peak, held)) {
    }
    return memory;
}

void operator delete(void* memory) noexcept {
    if (!memory)
        return;
    // The size must be read before free, since the block can't be queried afterwards.
    heldBytes -= qint64(malloc_usable_size(memory));
    std::free(memory);
}

// The passed size is ignored: the count was raised by the usable size, which may be larger.
void operator delete(void* memory, size_t) noexcept {
    operator delete(memory);
}

namespace {

template <typename Body> double seconds(Body&& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// As the screen capture gives Live's window.
QImage photograph(int width, int height) {
    // RGB32 stores four bytes per pixel, which lets the scan lines be read and written as QRgb.
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(48, 48, 52));
    return image;
}

// The baseline for the image search. It takes its bounds from a, so b must be at least as large
// and also hold 32-bit pixels.
int plainPass(const QImage& a, const QImage& b) {
    // A 32-bit sum would overflow: with every pixel changed, each adds 172 + 132 + 38 = 342, and
    // 5120 × 2880 pixels give 5,042,995,200.
    qint64 total = 0;
    for (int y = 0; y < a.height(); ++y) {
        const QRgb* p = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const QRgb* q = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            total += std::abs(qRed(p[x]) - qRed(q[x])) + std::abs(qGreen(p[x]) - qGreen(q[x])) +
                     std::abs(qBlue(p[x]) - qBlue(q[x]));
        }
    }
    // Keeps the low 31 bits so the result fits a non-negative int; it serves only to give the loop
    // a used result.
    return int(total & 0x7FFFFFFF);
}

// Builds one image pair, then in each iteration times the plain pass, the whole search, and the
// grid's stages one by one. The benchmark's own time covers all of these together, so the counters
// hold the separate figures.
void imageDifference(benchmark::State& state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    const bool everyPixel = state.range(2) != 0;
    const double scale = 2;
    const QImage reference = photograph(width, height);
    QImage current = reference.copy();
    if (everyPixel) {
        current.fill(QColor(220, 180, 90));
    } else {
        // At 3024 × 1964 this spans x 1008 to 1587 and y 1022 to 1499. QRect's right and bottom
        // are inclusive, hence the <= in the loops.
        const QRect device(width / 3, height / 2 + 40, 580, 478);
        for (int y = device.top(); y <= device.bottom(); ++y) {
            QRgb* line = reinterpret_cast<QRgb*>(current.scanLine(y));
            for (int x = device.left(); x <= device.right(); ++x)
                line[x] = qRgb(90 + x % 64, 140, 200 - y % 50);
        }
        // The fixed seed puts the scattered pixels in the same places on every run.
        QRandomGenerator random(88);
        for (int cell = 0; cell < 200; ++cell) {
            // bounded excludes its limit, so at width 3024 x is at most 3022 and x + 1 at most
            // 3023, the last column. Each pixel is the lower right one of a 2 × 2 block; a block
            // may be drawn twice.
            const int x = 2 * random.bounded(width / 2), y = 2 * random.bounded(height / 2);
            current.setPixel(x + 1, y + 1, qRgb(255, 255, 255));
        }
    }

    double plain = 0, whole = 0, reading = 0, changed = 0, dilation = 0, labelling = 0, trimming = 0;
    qint64 extra = 0;
    QString detail;
    for (auto _ : state) {
        plain += seconds([&] { benchmark::DoNotOptimize(plainPass(reference, current)); });

        const qint64 before = heldBytes.load();
        // Resetting the peak to the current level keeps earlier allocations, such as the previous
        // iteration's grid, out of this measurement.
        peakBytes = before;
        whole += seconds([&] { detail = LiveDeviceFrame::locateByImage(reference, current, scale).detail; });
        // Keeps the largest growth of any iteration, whereas the times are summed and averaged.
        extra = std::max(extra, peakBytes.load() - before);

        // A fresh grid per iteration, built outside the timed parts. The stages run in order on
        // this one object, each working on what the earlier ones left in it.
        LiveDeviceFrameGrid grid(width, height, scale);
        reading += seconds([&] { grid.readPixels(reference, current); });
        changed += seconds([&] { benchmark::DoNotOptimize(grid.markChanged()); });
        dilation += seconds([&] { grid.dilate(); });
        labelling += seconds([&] { benchmark::DoNotOptimize(grid.label()); });
        // Choosing the zone is timed along with trimming it; without a zone, only the choice is
        // counted.
        trimming += seconds([&] {
            if (const auto zone = grid.chosenZone(scale))
                benchmark::DoNotOptimize(grid.trimmed(*zone));
        });
    }
    const double runs = double(state.iterations());
    state.counters["plain_ms"] = 1e3 * plain / runs;
    state.counters["whole_ms"] = 1e3 * whole / runs;
    // A ratio of two sums over the same iterations, so it needs no division by runs.
    state.counters["whole_x_plain"] = whole / plain;
    state.counters["read_ms"] = 1e3 * reading / runs;
    state.counters["changed_ms"] = 1e3 * changed / runs;
    state.counters["dilate_ms"] = 1e3 * dilation / runs;
    state.counters["label_ms"] = 1e3 * labelling / runs;
    state.counters["trim_ms"] = 1e3 * trimming / runs;
    state.counters["extra_MiB"] = double(extra) / (1 << 20);
    state.counters["images_MiB"] = 2.0 * double(reference.sizeInBytes()) / (1 << 20);
    state.SetLabel(detail.toStdString());
}

constexpr int elementCount = 20000;
constexpr qint32 livePid = 4310;

// A Live-like tree: the window, its views, the device zone with its devices and their controls,
// then filler groups of eight children each until 20,000 elements.
struct LiveTree {
    std::shared_ptr<Application> application;
    // Nodes in creation order: 0 is the window, 1 and 2 the views, 3 to 8 the devices. The
    // application's root is not in it, so the 20,000 counts from the window down.
    std::vector<std::shared_ptr<Node>> nodes;

    explicit LiveTree(qint32 pid) : application(Application::make(pid)) {
        auto window = application->root()->addChild(Node::make("AXWindow"));
        window->set("AXTitle", "Set.als - Ableton Live 12 Suite")
            .set("AXPosition", Value::point({0, 0}))
            .set("AXSize", Value::size({1512, 982}));
        application->root()->set("AXWindows", Value(Value::List{window->element()}));
        nodes.push_back(window);
        // parent may be a reference into nodes, as in the filler loop. It must not be used after
        // the push_back, which can move the vector's storage.
        const auto add = [&](const std::shared_ptr<Node>& parent, const QString& role, const QString& identifier,
                             const QRectF& frame) {
            auto made = parent->addChild(Node::make(role));
            made->set("AXIdentifier", identifier)
                .set("AXPosition", Value::point(frame.topLeft()))
                .set("AXSize", Value::size(frame.size()));
            nodes.push_back(made);
            return made;
        };
        add(window, "AXGroup", "SessionView", QRectF(0, 40, 1512, 600));
        auto zone = add(window, "AXGroup", "TrackView", QRectF(0, 640, 1512, 270));
        for (int index = 0; index < 6; ++index) {
            auto device = add(zone, "AXGroup", QStringLiteral("TrackView.Device[%1]").arg(index),
                              QRectF(10 + 250 * index, 655, 240, 240));
            // Only the fifth device, at x = 1010, is titled "Reverb", so the title searched for
            // has a single match in the tree.
            device->set("AXTitle", index == 4 ? "Reverb" : "Utility");
        }
        // nodes doubles as a breadth-first queue. Filling starts at index 3, the first device,
        // whose children become nodes 9 to 16. The 19,991 fillers need 2,499 parents, the last
        // taking only seven.
        for (size_t parent = 3; nodes.size() < size_t(elementCount); ++parent) {
            for (int child = 0; child < 8 && nodes.size() < size_t(elementCount); ++child) {
                add(nodes[parent], child % 3 ? "AXSlider" : "AXButton", QStringLiteral("c%1").arg(nodes.size()),
                    QRectF(child * 20, 700, 18, 18))
                    ->set("AXTitle", QStringLiteral("Contrôle %1").arg(child));
            }
        }
    }
};

// Times three things per iteration: a plain snapshot of each node, the walk over the local tree,
// and the same walk over the served tree.
void accessibilityWalk(benchmark::State& state) {
    QTemporaryDir runtime;
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    // The served tree carries this process's own pid because the server runs here; the local one
    // uses a made-up pid. Only inProcess is given an application directly.
    LiveTree local(livePid), served(::getpid());
    Accessibility inProcess, client;
    inProcess.addApplication(local.application);
    // Stands in for input handling that the walk doesn't need. It is declared before the server,
    // so it outlives it.
    struct NoInput : orvane::platform::InputReceiver {
        void receiveKey(quint16, quint64, bool) override {}
        bool offerMouse(Mouse, QPointF, bool) override { return false; }
    } input;
    sim::SimulatedAppServer server;
    if (!server.serve(*served.application, input)) {
        state.SkipWithError("the server could not start");
        return;
    }

    // Must equal the position and size that LiveTree gives its window.
    const QRectF windowFrame(0, 0, 1512, 982);
    const orvane::platform::CancellationToken cancel;
    double snapshots = 0, walk = 0, remote = 0;
    QString detail;
    for (auto _ : state) {
        {
            // Each scope ends with its own block, so the in-process instance is gone before the
            // client's is put in place.
            orvane::platform::SharedInstance<Accessibility>::Scope scope(inProcess);
            snapshots += seconds([&] {
                for (const auto& node : local.nodes)
                    benchmark::DoNotOptimize(AXNode(node->element()).snapshot());
            });
            walk += seconds([&] {
                detail = LiveDeviceFrame::locateByAccessibility(livePid, windowFrame, "Reverb", cancel).detail;
            });
        }
        {
            orvane::platform::SharedInstance<Accessibility>::Scope scope(client);
            remote += seconds([&] {
                benchmark::DoNotOptimize(
                    LiveDeviceFrame::locateByAccessibility(::getpid(), windowFrame, "Reverb", cancel));
            });
        }
    }
    const double runs = double(state.iterations());
    state.counters["snapshots_ms"] = 1e3 * snapshots / runs;
    state.counters["in_process_ms"] = 1e3 * walk / runs;
    state.counters["in_process_x_snapshots"] = walk / snapshots;
    state.counters["remote_ms"] = 1e3 * remote / runs;
    state.SetLabel(detail.toStdString());
}

} // namespace

// Arguments reach the function by position as range(0), range(1) and range(2). The fixed iteration
// count replaces the library's automatic choice.
BENCHMARK(imageDifference)
    ->ArgNames({"width", "height", "every_pixel"})
    ->Args({3024, 1964, 0})
    ->Args({3024, 1964, 1})
    ->Args({5120, 2880, 0})
    ->Args({5120, 2880, 1})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(accessibilityWalk)->Iterations(3)->Unit(benchmark::kMillisecond);
