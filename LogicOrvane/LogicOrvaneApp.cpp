/*
 * Describes the edition and runs the program with it. run lets ProgramStart answer the command
 * line first, then adds the demo batch to the edition and ties the capture's start and quit work
 * to the program's signals before it enters the loop.
 */
#include "LogicOrvane/LogicOrvaneApp.h"

#include "LogicOrvane/LogicDAWDriver.h"
#include "LogicOrvane/LogicDemoBatch.h"
#include "LogicOrvane/capture/LogicCaptureRun.h"
#include "LogicOrvane/driver/LogicNewTrackCommands.h"
#include "platform/ui/ProgramStart.h"

#include <QCoreApplication>

namespace orvane::logic {

EditionProgram::Edition LogicOrvaneApp::edition() {
    return {.appName = appName,
            .makeDriver = [] { return std::make_shared<LogicDAWDriver>(); },
            .commands = [] { return LogicNewTrackCommands::items(); }};
}

int LogicOrvaneApp::run(int& argc, char** argv) {
    platform::ProgramStart start(
        {.name = appName,
         .description = QStringLiteral("Parcourt les plugins installés et les insère dans Logic Pro."),
         .desktopFileName = QStringLiteral("org.orvane.") + appName});
    // A value is the exit status of a start that needs no program, so nothing below is built.
    if (const std::optional<int> status = start.answer(argc, argv))
        return *status;
    EditionProgram::Edition logic = edition();
    // The environment is read once, when the lambda is created; the plug-ins come from the sheet
    // at each call.
    logic.demoCapture = [every = LogicDemoBatch::isEveryRequested()](const CaptureSheetContent& sheet) {
        return std::optional(
            DemoCapture::Batch{.natives = LogicDemoBatch::pick(sheet.dawNatives, every), .others = {}});
    };
    EditionProgram program(std::move(logic));
    QObject::connect(&program, &EditionProgram::launchFinished, &program, [] {
        LogicCaptureRun::shared().reportInterruptedRun();
        // A started run deletes its test track before the program ends.
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, [] {
            // The main loop is ending here, so stopAtQuit gets its own way to let events through,
            // up to 20 ms per call.
            LogicCaptureRun::shared().stopAtQuit([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 20); });
        });
    });
    return program.run(argc, argv);
}

} // namespace orvane::logic
