#pragma once
// Serves a simulated application to other processes: its accessibility tree and the input posted
// to it, over the per-user socket named by this process's pid (platform/ax/SocketFolder). An
// accept thread takes connections of this user only; a thread per connection answers its
// requests one at a time from the tree (never through the GUI thread), running the
// application's hook and response times as in process. So that a crowd of idle clients cannot
// shut a real one out, the connections served at once are bounded (a newcomer past the bound
// takes the place of the one idle longest) and one idle too long is closed; a client then sends
// its next request on a new connection.
//
//     SimulatedAppServer server;
//     if (!server.serve(*application, receiver)) ... // no trusted folder, or no socket
//     ...                                             // requests are answered meanwhile
//     server.stop();                                  // also on destruction
//
// Nodes are numbered the first time they are sent, never reusing a number within a run; each run
// draws a new nonce, so that clients tell a restarted application from the one they knew.

#include "platform/InputReceiver.h"
#include "platform/ax/Application.h"

#include <QString>

#include <chrono>
#include <memory>

namespace orvane::sim {

class SimulatedAppServer {
public:
    struct Limits {
        // Connections answered at once.
        int connections = 64;
        // A connection with no request for this long is closed.
        std::chrono::milliseconds idle = std::chrono::seconds(30);
    };

    SimulatedAppServer();
    explicit SimulatedAppServer(Limits limits);
    ~SimulatedAppServer();

    // Starts serving `application` and `input` (both must outlive the server), replacing a
    // socket a previous process of this pid left behind. False when it cannot serve.
    bool serve(platform::ax::Application& application, platform::InputReceiver& input);
    // True from a successful serve() until stop().
    bool ready() const;
    // The socket served; empty when not ready.
    QString socketPath() const;
    // Closes every connection, waits for their threads and removes the socket. Requests being
    // answered fail; an action already running ends first.
    void stop();

    SimulatedAppServer(const SimulatedAppServer&) = delete;
    SimulatedAppServer& operator=(const SimulatedAppServer&) = delete;

private:
    struct State;
    Limits limits_;
    std::unique_ptr<State> state_;
};

} // namespace orvane::sim
