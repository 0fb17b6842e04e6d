/*
 * Runs the Python child and turns what it writes on a pipe into stateLine signals. start() creates
 * the pipe, launches the interpreter with the write end's number and lets a socket notifier call
 * readState(), which feeds the line reader. The signal handler shares only the two file-level
 * variables with the rest, since it has no object to work on.
 */
#include "sim/live/launcher/RunnerProcess.h"

#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <fcntl.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace orvane::sim::live {

namespace {

// Written by normal code and read in a signal handler, hence volatile sig_atomic_t; 0 means no
// child to signal.
volatile sig_atomic_t child = 0;
// A signal that came before the child was there, passed on once it is.
volatile sig_atomic_t early = 0;

void forward(int signal) {
    if (child > 0)
        ::kill(pid_t(child), signal);
    else
        early = signal;
}

} // namespace

RunnerProcess::RunnerProcess(QObject* parent) : QObject(parent) {
    process_.setProcessChannelMode(QProcess::ForwardedChannels);
    // child is cleared first so that a late signal cannot reach a process that has since taken the
    // number. The pipe is then read once more, so the runner's last lines are emitted before
    // finished. A runner killed by SIGTERM (15) gives 143.
    connect(&process_, &QProcess::finished, this, [this](int code, QProcess::ExitStatus status) {
        child = 0;
        readState();
        emit finished(status == QProcess::CrashExit ? 128 + code : code);
    });
}

RunnerProcess::~RunnerProcess() {
    if (process_.state() != QProcess::NotRunning) {
        process_.terminate();
        process_.waitForFinished(5000);
    }
    for (const int fd : pipe_)
        if (fd >= 0)
            ::close(fd);
}

void RunnerProcess::forwardTerminationSignals() {
    struct sigaction action {};
    action.sa_handler = forward;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

bool RunnerProcess::start(const QString& runner, const QStringList& arguments) {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) {
        std::perror("Live: pipe");
        return false;
    }
    // The runner writes plainly; only the reading end waits for nothing.
    ::fcntl(pipe_[1], F_SETFL, 0);
    const int writeEnd = pipe_[1];
    // Runs in the child between fork and exec, so it keeps to plain system calls and a descriptor
    // captured by value.
    process_.setChildProcessModifier([writeEnd] {
        // The runner keeps its end across exec, and ends with the launcher however it ends.
        ::fcntl(writeEnd, F_SETFD, 0);
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    });
    QString python = QStringLiteral("/usr/bin/python3");
    if (::access("/usr/bin/python3", X_OK) != 0)
        python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    process_.start(python, QStringList{runner, QStringLiteral("--state-fd"), QString::number(writeEnd)} + arguments);
    if (!process_.waitForStarted()) {
        std::fprintf(stderr, "Live: python3 : %s\n", qPrintable(process_.errorString()));
        return false;
    }
    // Set before early is tested: a signal from here on goes straight to the child, and one that
    // came sooner is waiting in early. Testing first would lose a signal landing between the two.
    child = sig_atomic_t(process_.processId());
    if (early)
        ::kill(pid_t(child), early);
    ::close(pipe_[1]);
    // Keeps the destructor from closing the same number twice. The launcher must give up its own
    // write end, or read() would never report the end of the pipe.
    pipe_[1] = -1;
    notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &RunnerProcess::readState);
    return true;
}

void RunnerProcess::readState() {
    if (pipe_[0] < 0)
        return;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(pipe_[0], buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        // A negative count here is usually an empty pipe, and the notifier calls again when more
        // comes.
        if (count <= 0) {
            // The runner closed its end: nothing more will come.
            if (count == 0) {
                // Disabled before the close, so that it does not watch a descriptor number that is
                // no longer open.
                if (notifier_)
                    notifier_->setEnabled(false);
                ::close(pipe_[0]);
                pipe_[0] = -1;
            }
            return;
        }
        const StateLineReader::Lines lines = reader_.feed(QByteArrayView(buffer, count));
        for (int i = 0; i < lines.dropped; ++i)
            std::fprintf(stderr, "Live: ligne d'état de plus de %lld octets ignorée\n",
                         static_cast<long long>(StateLineReader::defaultLimit));
        for (const QByteArray& line : lines.complete)
            emit stateLine(line);
    }
}

} // namespace orvane::sim::live
