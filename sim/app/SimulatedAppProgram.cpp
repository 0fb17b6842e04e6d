/*
 * Carries a simulated application from its QApplication to its exit code. The caller constructs
 * the program first, builds its windows, registers their pictures and calls run(), which claims
 * the instance socket, starts the server, announces itself and stays in the event loop until a
 * quit arrives. Posted input passes through MarkingReceiver, which forwards it and reports
 * accepted left presses as a signal. Once the loop ends, the pictures are written before the
 * server stops and run() returns.
 */
#include "sim/app/SimulatedAppProgram.h"

#include "platform/AtomicFile.h"
#include "platform/TerminationSignal.h"
#include "platform/ui/SingleInstanceGuard.h"
#include "sim/app/SimulatedAppServer.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QWidget>

#include <unistd.h>

#include <cstdio>

namespace orvane::sim {

namespace {

// Passes the input on, and reports where a posted click landed so that the window marks it.
class MarkingReceiver : public platform::InputReceiver {
public:
    MarkingReceiver(platform::InputReceiver& input, SimulatedAppProgram& program) : input_(input), program_(program) {}

    void receiveKey(quint16 keyCode, quint64 flags, bool down) override { input_.receiveKey(keyCode, flags, down); }
    bool offerMouse(Mouse kind, QPointF point, bool frontmostOnly) override {
        const bool taken = input_.offerMouse(kind, point, frontmostOnly);
        if (taken && kind == Mouse::LeftDown) {
            // The server calls this on a connection's thread, so the signal is queued to the
            // thread of the program object. The pointer is copied because this receiver is a local
            // of run() and may be gone when the call is delivered.
            SimulatedAppProgram* program = &program_;
            QMetaObject::invokeMethod(
                program, [program, point] { emit program->clickPosted(point); }, Qt::QueuedConnection);
        }
        return taken;
    }

private:
    platform::InputReceiver& input_;
    SimulatedAppProgram& program_;
};

} // namespace

SimulatedAppProgram::SimulatedAppProgram(int& argc, char** argv, QString bundleIdentifier, QString readyWord)
    : bundleIdentifier_(std::move(bundleIdentifier)), readyWord_(std::move(readyWord)) {
    application_ = std::make_unique<QApplication>(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
}

SimulatedAppProgram::~SimulatedAppProgram() = default;

QStringList SimulatedAppProgram::arguments() const {
    return QCoreApplication::arguments().mid(1);
}

void SimulatedAppProgram::addShot(const QString& name, QWidget* window) {
    // The pointer is used after the event loop has ended, so the window has to live until run()
    // returns.
    shots_.append({name, window});
}

void SimulatedAppProgram::addShots(std::function<Shots()> windows) {
    moreShots_.push_back(std::move(windows));
}

int SimulatedAppProgram::run(platform::ax::Application& application, platform::InputReceiver& input) {
    platform::TerminationSignal termination;
    QObject::connect(&termination, &platform::TerminationSignal::requested, application_.get(),
                     &QCoreApplication::quit);
    platform::SingleInstanceGuard guard(bundleIdentifier_);
    switch (guard.claim()) {
    case platform::SingleInstanceGuard::Claim::handedOver:
        return 0;
    case platform::SingleInstanceGuard::Claim::failed:
        std::fprintf(stderr, "%s: runs without its single-instance socket\n",
                     qPrintable(QCoreApplication::applicationName()));
        break;
    case platform::SingleInstanceGuard::Claim::first:
        break;
    }
    QObject::connect(&guard, &platform::SingleInstanceGuard::reopenRequested, this,
                     &SimulatedAppProgram::activationRequested);
    QObject::connect(&guard, &platform::SingleInstanceGuard::quitRequested, application_.get(),
                     &QCoreApplication::quit);

    // Declared before the server and so destroyed after it: connection threads may call the
    // receiver until the server has stopped.
    MarkingReceiver marking(input, *this);
    SimulatedAppServer server;
    if (!server.serve(application, marking)) {
        std::fprintf(stderr, "%s: cannot serve its accessibility socket\n",
                     qPrintable(QCoreApplication::applicationName()));
        return 1;
    }
    // Printed once the socket is listening, so that whoever waits for the line can connect;
    // flushed because stdout into a pipe is block-buffered.
    std::printf("%s ready %d\n", qPrintable(readyWord_), int(getpid()));
    std::fflush(stdout);
    const int code = QApplication::exec();
    writeShots();
    server.stop();
    return code;
}

void SimulatedAppProgram::writeShot(const QString& name, QWidget& window) {
    const QString folder = qEnvironmentVariable(shotsVariable);
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    // The picture is encoded in memory and handed over whole; a failed write is reported on stderr
    // and leaves the exit code alone.
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    window.grab().toImage().save(&buffer, "PNG");
    if (const auto failed = platform::AtomicFile::write(QDir(folder).filePath(name + QStringLiteral(".png")), png))
        std::fprintf(stderr, "%s: %s\n", qPrintable(QCoreApplication::applicationName()), qPrintable(*failed));
}

void SimulatedAppProgram::writeShots() const {
    if (qEnvironmentVariable(shotsVariable).isEmpty())
        return;
    Shots shots = shots_;
    // Asked now, after the loop, so each callback names the windows that exist at this moment.
    for (const auto& windows : moreShots_)
        shots += windows();
    for (const auto& [name, window] : std::as_const(shots))
        writeShot(name, *window);
}

} // namespace orvane::sim
