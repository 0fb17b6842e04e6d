// The simulated Logic Pro as a program: it opens its project, serves Logic's accessibility tree
// and input over its per-user socket, says "logic ready <pid>" once serving, writes its state
// after each change when asked, and quits in order on SIGTERM or SIGINT.

#include "platform/AtomicFile.h"
#include "platform/Clock.h"
#include "platform/TerminationSignal.h"
#include "sim/app/SimulatedAppServer.h"
#include "sim/logic/LogicOptions.h"
#include "sim/logic/SimulatedLogic.h"

#include <QCoreApplication>
#include <QDir>
#include <QLocale>
#include <QTimer>

#include <unistd.h>

#include <chrono>
#include <cstdio>

using namespace orvane;
using namespace std::chrono_literals;

int main(int argc, char** argv) {
    QCoreApplication program(argc, argv);
    platform::TerminationSignal termination;
    QString error;
    const auto options =
        sim::logic::LogicOptions::parse(program.arguments().mid(1), QDir::homePath(), QLocale::system().name(), &error);
    if (!options) {
        std::fprintf(stderr, "Logic Pro: %s\n", qPrintable(error));
        return 2;
    }
    sim::logic::SimulatedLogic logic(options->project, qint32(getpid()), platform::Clock::shared());
    if (!options->stateFile.isEmpty()) {
        const QString path = options->stateFile;
        const auto write = [path](const sim::logic::LogicProject& project) {
            if (const auto failed = platform::AtomicFile::write(path, project.toJson()))
                std::fprintf(stderr, "Logic Pro: %s\n", qPrintable(*failed));
        };
        write(options->project);
        logic.setOnChange(write);
    }
    sim::SimulatedAppServer server;
    if (!server.serve(*logic.application(), logic)) {
        std::fprintf(stderr, "Logic Pro: cannot serve its accessibility socket\n");
        return 1;
    }
    // Menus open in time even while nobody asks.
    QTimer reactions;
    QObject::connect(&reactions, &QTimer::timeout, [&logic] { logic.runDueReactions(); });
    reactions.start(20ms);
    QObject::connect(&termination, &platform::TerminationSignal::requested, &program, &QCoreApplication::quit);
    std::printf("logic ready %d\n", int(getpid()));
    std::fflush(stdout);
    const int code = program.exec();
    server.stop();
    return code;
}
