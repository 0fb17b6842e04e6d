// The executable of the simulated Live's bundle, and Live's window. The simulation itself is a
// Python program, whose process image would be the interpreter, outside the bundle; this launcher
// stays in the bundle (so the workspace sees Live running), runs the simulation as its child,
// passes SIGTERM and SIGINT on to it and exits with its status. Meanwhile it draws the Set the
// simulation sends it, serves Live's accessibility tree under its own pid, and raises its windows
// when another program asks (there is no window manager to do it). Without a display it draws
// offscreen. It answers --help and --version itself, and passes the simulation's options on.

#include "platform/ui/ProgramStart.h"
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
    const QList<QCommandLineOption> runnerOptions{
        {QStringLiteral("description"), QStringLiteral("Le Set et le navigateur, décrits en JSON."),
         QStringLiteral("fichier")},
        {QStringLiteral("system-root"),
         QStringLiteral("La racine des dossiers de plugins du système (ORVANE_SYSTEM_ROOT sinon)."),
         QStringLiteral("dossier")},
        {QStringLiteral("state-file"), QStringLiteral("Le fichier où écrire l'état du Set après chaque changement."),
         QStringLiteral("fichier")},
        {QStringLiteral("tick"), QStringLiteral("Le pas de la simulation, en secondes."), QStringLiteral("secondes")}};
    platform::ProgramStart start(
        {.name = QStringLiteral("Live"),
         .description = QStringLiteral("Ableton Live simulé, pour les tests et la démo d'Orvane."),
         .options = runnerOptions,
         .offscreenWithoutDisplay = true});
    if (const std::optional<int> status = start.answer(argc, argv))
        return *status;
    RunnerProcess::forwardTerminationSignals();
    // The simulation's options as given, without Qt's.
    QStringList options;
    for (const QCommandLineOption& option : runnerOptions) {
        const QString name = option.names().constFirst();
        if (start.isSet(name))
            options << QStringLiteral("--") + name << start.value(name);
    }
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
