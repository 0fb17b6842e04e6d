#include "LogicOrvane/LogicOrvaneApp.h"

#include "LogicOrvane/driver/LogicDAWDriver.h"
#include "LogicOrvane/driver/LogicNewTrackCommands.h"

namespace orvane::logic {

EditionProgram::Edition LogicOrvaneApp::edition() {
    return {.appName = appName,
            .makeDriver = [] { return std::make_shared<LogicDAWDriver>(); },
            .commands = [] { return LogicNewTrackCommands::items(); }};
}

int LogicOrvaneApp::run(int& argc, char** argv) {
    EditionProgram program(edition());
    return program.run(argc, argv);
}

} // namespace orvane::logic
