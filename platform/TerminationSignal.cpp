/*
 * Turns SIGTERM and SIGINT into a Qt signal. The handler writes a byte to one end of a socket
 * pair; a notifier on the other end wakes the event loop, which empties the socket and emits
 * requested().
 */
#include "platform/TerminationSignal.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace orvane::platform {

namespace {

// Global because a signal handler gets no object pointer; -1 means that no TerminationSignal is
// active.
int pipeEnds[2] = {-1, -1};

void onSignal(int) {
    const char byte = 1;
    // Async-signal-safe; a full pipe already holds a pending request.
    [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
}

} // namespace

TerminationSignal::TerminationSignal(QObject* parent) : QObject(parent) {
    Q_ASSERT(pipeEnds[0] < 0);
    // Non-blocking at both ends: the handler must not hang on a full socket, and the read loop
    // below has to end once it is empty. On failure the signals keep the handling they had.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, pipeEnds) != 0)
        return;
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        // Takes all waiting bytes at once, so several signals before the loop wakes give one
        // requested().
        char bytes[16];
        while (::read(pipeEnds[0], bytes, sizeof(bytes)) > 0) {
        }
        emit requested();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

TerminationSignal::~TerminationSignal() {
    // Default handling returns before the descriptors close, so the handler cannot write to a
    // closed one; the notifier goes before the descriptor it watches.
    if (pipeEnds[0] < 0)
        return;
    ::signal(SIGTERM, SIG_DFL);
    ::signal(SIGINT, SIG_DFL);
    delete notifier_;
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    pipeEnds[0] = pipeEnds[1] = -1;
}

} // namespace orvane::platform
