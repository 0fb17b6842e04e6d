#pragma once
// A child process of the test, forked to run `body` (which never returns) as another program
// would: it tells it is ready by writing one byte to the descriptor it is given. Killed and
// reaped when the object goes.

#include <csignal>
#include <functional>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace orvane::sim {

class ChildProcess {
public:
    explicit ChildProcess(const std::function<void(int ready)>& body) {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(ready[0]);
            body(ready[1]);
            ::_exit(0);
        }
        ::close(ready[1]);
        if (pid_ > 0 && ::read(ready[0], &ready_, 1) != 1)
            ready_ = 0;
        ::close(ready[0]);
    }
    ~ChildProcess() {
        if (pid_ > 0) {
            ::kill(pid_, SIGKILL);
            ::waitpid(pid_, nullptr, 0);
        }
    }

    pid_t pid() const { return pid_; }
    // The byte the child wrote once ready; 0 when it ended first, or could not be started.
    char ready() const { return ready_; }
    // Kills it now: it is reaped, and its pid may be reused.
    void kill() {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

private:
    pid_t pid_ = -1;
    char ready_ = 0;
};

} // namespace orvane::sim
