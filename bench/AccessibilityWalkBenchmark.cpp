// A breadth-first snapshot walk of 20,000 elements, as the Logic driver walks Logic's interface:
// through a plain struct tree (what the walk itself costs), in process through Accessibility,
// remote through a simulated application's server over a real socket, and the floor of the
// remote walk: as many exchanges of the same sizes over a socket, read but not decoded. One run
// measures all four and gives the ratios: in process against plain, remote against the floor.

#include "OrvaneCore/insertion/AXNode.h"
#include "platform/SharedInstance.h"
#include "platform/ax/Accessibility.h"
#include "platform/ax/Application.h"
#include "platform/ax/FrameSocket.h"
#include "platform/ax/Node.h"
#include "platform/ax/WireReply.h"
#include "platform/ax/WireRequest.h"
#include "sim/app/SimulatedAppServer.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <thread>

using namespace orvane;
using namespace orvane::platform;
using namespace orvane::platform::ax;

namespace {

// The element count also divides the remote time into a cost per snapshot, so changing it changes
// the tree and that figure together.
constexpr int elementCount = 20000;
constexpr int fanOut = 8;

// The strings are null until they are set. The children are plain pointers into the deque of
// Trees, which owns the nodes and must outlive them.
struct PlainNode {
    QString role, subrole, title, description, help, value, identifier, roleDescription;
    QPointF position;
    QSizeF size;
    std::vector<const PlainNode*> children;
};

// What the plain walk builds at each node: optionals over the strings and its own copy of the
// child list, so the baseline pays for copying and not just for following pointers.
struct PlainSnapshot {
    std::optional<QString> role, subrole, title, description, help, value, identifier, roleDescription;
    std::optional<QRectF> frame;
    std::vector<const PlainNode*> children;
};

// Absence is told by null and not by emptiness: an empty but non-null string still counts as
// present. Subrole, help and role description are left unset in the tree, so they come out as
// nullopt.
std::optional<QString> present(const QString& text) {
    return text.isNull() ? std::nullopt : std::optional<QString>(text);
}

// The same shape both ways: a root and then each node's children, `fanOut` at most, breadth-first.
struct Trees {
    // A deque, because appending at its end leaves references to earlier elements valid. The child
    // pointers taken while the tree grows would dangle in a vector that reallocates.
    std::deque<PlainNode> plain;
    std::shared_ptr<Application> application = Application::make(::getpid());

    Trees() {
        plain.emplace_back().role = QStringLiteral("AXApplication");
        // Kept in step with the plain deque, so that one index names the same element in both
        // trees.
        std::vector<std::shared_ptr<Node>> nodes{application->root()};
        for (int index = 1; index < elementCount; ++index) {
            // Heap numbering: elements 1 to 8 give parent 0 and element 9 gives (9 - 1) / 8 = 1. A
            // parent's index is always lower than its child's, so the parent already exists in
            // both trees.
            const int parent = (index - 1) / fanOut;
            // The first child of an element would be index * 8 + 1. For 2499 that is 19993, so it
            // is a group, with seven children up to 19999; for 2500 it is 20001, past the end, so
            // it is a leaf.
            const bool leaf = index * fanOut + 1 >= elementCount;
            PlainNode& node = plain.emplace_back();
            node.role = leaf ? QStringLiteral("AXButton") : QStringLiteral("AXGroup");
            node.title = QStringLiteral("Élément %1").arg(index);
            node.description = QStringLiteral("Tranche %1").arg(parent);
            node.identifier = QStringLiteral("id-%1").arg(index);
            node.value = QString::number(index % 7);
            // Both parts are integers: element 1601 lands at (1, 1), and no two of the elements
            // built here share a point.
            node.position = QPointF(index % 1600, index / 1600);
            node.size = QSizeF(40, 22);
            plain[size_t(parent)].children.push_back(&node);

            auto made = nodes[size_t(parent)]->addChild(Node::make(node.role));
            made->set("AXTitle", node.title)
                .set("AXDescription", node.description)
                .set("AXIdentifier", node.identifier)
                .set("AXValue", Value::integer(index % 7))
                .set("AXPosition", Value::point(node.position))
                .set("AXSize", Value::size(node.size));
            nodes.push_back(std::move(made));
        }
    }
};

// Returns how many nodes it visited, which the caller compares with the counts of the other walks.
int walkPlain(const PlainNode& root) {
    int visited = 0;
    std::deque<const PlainNode*> queue{&root};
    while (!queue.empty()) {
        const PlainNode* node = queue.front();
        queue.pop_front();
        PlainSnapshot snapshot{present(node->role),
                               present(node->subrole),
                               present(node->title),
                               present(node->description),
                               present(node->help),
                               present(node->value),
                               present(node->identifier),
                               present(node->roleDescription),
                               QRectF(node->position, node->size),
                               node->children};
        benchmark::DoNotOptimize(snapshot);
        ++visited;
        // Goes through the snapshot's copy of the children, as the walk over Accessibility does.
        for (const PlainNode* child : snapshot.children)
            queue.push_back(child);
    }
    return visited;
}

int walk(const Element& root) {
    int visited = 0;
    std::deque<AXNode> queue{AXNode(root)};
    while (!queue.empty()) {
        // The snapshot is taken by value before the pop, which destroys the node at the front of
        // the queue.
        const AXNode::Snapshot snapshot = queue.front().snapshot();
        queue.pop_front();
        benchmark::DoNotOptimize(snapshot);
        ++visited;
        for (const AXNode& child : snapshot.children)
            queue.push_back(child);
    }
    return visited;
}

// The remote walk's frames: one snapshot request, and the reply of every element, numbered.
struct Frames {
    QByteArray request;
    std::vector<QByteArray> replies;
};

// Runs the application's own answer and the wire encoding for each node, outside any timing, so
// the floor can replay frames of realistic sizes without building them.
Frames framesOf(Application& application) {
    Frames frames;
    WireRequest request;
    request.operation = quint8(WireFormat::Operation::Attributes);
    // A single request frame serves for the whole replay, so the element it names stays 1
    // throughout.
    request.element = 1;
    request.names = AXNode::snapshotAttributes();
    frames.request = request.encode();
    quint64 next = 0;
    std::deque<std::shared_ptr<Node>> queue{application.root()};
    while (!queue.empty()) {
        const auto node = queue.front();
        queue.pop_front();
        WireReply reply;
        reply.error = application.copyMultipleAttributeValues(*node, request.names, false, reply.value, {});
        // Each element met while encoding gets the next number, starting from 1 and carried on
        // from one reply to the next.
        frames.replies.push_back(reply.encode([&](const Element&) { return ++next; }));
        for (const auto& child : node->children())
            queue.push_back(child);
    }
    return frames;
}

// As many exchanges as the remote walk makes, of the same sizes, read whole and not decoded.
void floorExchanges(const Frames& frames) {
    int pair[2];
    ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair);
    FrameSocket client(pair[0]), server(pair[1]);
    const auto never = FrameSocket::Deadline::max();
    // Waits for a request before each reply, so there is one exchange in flight at a time, as in a
    // walk that needs an answer before it goes on.
    std::thread peer([&] {
        QByteArray body;
        for (const QByteArray& reply : frames.replies) {
            server.receive(body, never);
            server.send(reply, never);
        }
    });
    QByteArray body;
    // Both sides loop over the same number of replies. With no deadline, one round more on either
    // side could wait forever.
    for (size_t i = 0; i < frames.replies.size(); ++i) {
        client.send(frames.request, never);
        client.receive(body, never);
        benchmark::DoNotOptimize(body);
    }
    // The thread uses the sockets and frames by reference, so it has to end before they go out of
    // scope.
    peer.join();
}

template <typename Body> double seconds(Body&& body) {
    const auto start = std::chrono::steady_clock::now();
    body();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void snapshotWalk(benchmark::State& state) {
    QTemporaryDir runtime;
    // Set before the server starts, and to a fresh directory, so that a run does not depend on
    // what the user's own runtime directory holds.
    qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    Trees trees;
    const Frames frames = framesOf(*trees.application);

    // The first is given the application directly and the second is not, so the second has to
    // reach it through the server.
    Accessibility local, client;
    local.addApplication(trees.application);
    struct NoInput : InputReceiver {
        void receiveKey(quint16, quint64, bool) override {}
        bool offerMouse(Mouse, QPointF, bool) override { return false; }
    } input;
    sim::SimulatedAppServer server;
    // Without a server there is nothing remote to measure, so the benchmark reports an error
    // before its loop begins.
    if (!server.serve(*trees.application, input)) {
        state.SkipWithError("the server could not start");
        return;
    }

    double plain = 0, inProcess = 0, remote = 0, floor = 0;
    int visited = 0;
    for (auto _ : state) {
        plain += seconds([&] { visited = walkPlain(trees.plain.front()); });
        {
            SharedInstance<Accessibility>::Scope scope(local);
            // Keeps the lowest count of the three walks, so the "elements" counter falls below
            // 20,000 if one of them loses part of the tree.
            inProcess += seconds([&] { visited = std::min(visited, walk(local.createApplication(::getpid()))); });
        }
        {
            SharedInstance<Accessibility>::Scope scope(client);
            remote += seconds([&] { visited = std::min(visited, walk(client.createApplication(::getpid()))); });
        }
        // Includes creating the socket pair and starting and joining the peer thread, once per run
        // and spread over the 20,000 exchanges.
        floor += seconds([&] { floorExchanges(frames); });
    }
    const double runs = double(state.iterations());
    state.counters["elements"] = visited;
    state.counters["plain_ms"] = 1e3 * plain / runs;
    state.counters["in_process_ms"] = 1e3 * inProcess / runs;
    // Five runs taking 5 s in total would give 1 s a run, and 1 s over 20,000 elements is 50 µs.
    state.counters["remote_us_per_snapshot"] = 1e6 * remote / runs / elementCount;
    state.counters["floor_us_per_exchange"] = 1e6 * floor / runs / double(frames.replies.size());
    // The ratios divide totals over the same runs, so the number of runs cancels out.
    state.counters["in_process_x_plain"] = inProcess / plain;
    state.counters["remote_x_floor"] = remote / floor;
    state.counters["remote_x_in_process"] = remote / inProcess;
}

} // namespace

// The time the library prints covers the four measurements together; the counters tell them apart.
BENCHMARK(snapshotWalk)->Iterations(5)->Unit(benchmark::kMillisecond);
