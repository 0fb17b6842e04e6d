#include "LogicOrvane/LogicOrvaneApp.h"

#include "OrvaneCore/model/NoDAWDriver.h"

namespace orvane::logic {

EditionProgram::Edition LogicOrvaneApp::edition() {
    return {.appName = appName, .makeDriver = [] { return std::make_shared<NoDAWDriver>(); }};
}

int LogicOrvaneApp::run(int& argc, char** argv) {
    EditionProgram program(edition());
    return program.run(argc, argv);
}

} // namespace orvane::logic
