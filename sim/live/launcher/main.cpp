// The executable of the simulated Live's bundle, and Live's window. The simulation itself is a
// Python program, whose process image would be the interpreter, outside the bundle; this launcher
// stays in the bundle (so the workspace sees Live running), runs the simulation as its child,
// passes SIGTERM and SIGINT on to it and exits with its status. Meanwhile it draws the Set the
// simulation sends it, serves Live's accessibility tree under its own pid, and raises its windows
// when another program asks (there is no window manager to do it). Without a display it draws
// offscreen.

#include "sim/app/ActivationRequestWatch.h"
#include "sim/app/SimulatedAppServer.h"
#include "sim/live/launcher/LiveAccessibility.h"
#include "sim/live/launcher/LiveState.h"
#include "sim/live/launcher/LiveWindows.h"
#include "sim/live/launcher/RunnerProcess.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <unistd.h>

using namespace orvane;
using namespace orvane::sim::live;

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    RunnerProcess::forwardTerminationSignals();
    // The runner's options as given: QApplication takes the ones Qt knows out of argv.
    QStringList options;
    for (int i = 1; i < argc; ++i)
        options.append(QString::fromLocal8Bit(argv[i]));
    QApplication application(argc, argv);
    application.setQuitOnLastWindowClosed(false);

    LiveAccessibility accessibility(qint32(::getpid()));
    sim::SimulatedAppServer server;
    if (!server.serve(*accessibility.application(), accessibility))
        std::fprintf(stderr, "Live: arbre d'accessibilité non servi (dossier des sockets refusé)\n");

    LiveWindows windows(accessibility);
    RunnerProcess runner;
    QObject::connect(&runner, &RunnerProcess::stateLine, &windows, [&windows](const QByteArray& line) {
        QString error;
        if (const auto state = LiveState::parse(line, &error))
            windows.apply(*state);
        else
            std::fprintf(stderr, "Live: ligne d'état ignorée : %s\n", qPrintable(error));
    });
    QObject::connect(&runner, &RunnerProcess::finished, &application, &QCoreApplication::exit);
    sim::ActivationRequestWatch activation;
    QObject::connect(&activation, &sim::ActivationRequestWatch::requested, &windows, &LiveWindows::raise);

    const QString runnerScript = QDir(QCoreApplication::applicationDirPath()).filePath("../Resources/runner.py");
    if (!runner.start(QDir::cleanPath(runnerScript), options))
        return 1;
    const int status = application.exec();
    server.stop();
    return status;
}
