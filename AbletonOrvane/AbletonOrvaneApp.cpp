#include "AbletonOrvane/AbletonOrvaneApp.h"

#include "OrvaneCore/shell/NoDAWDriver.h"

namespace orvane::live {

EditionProgram::Edition AbletonOrvaneApp::edition() {
    return {.appName = appName, .makeDriver = [] { return std::make_shared<NoDAWDriver>(); }};
}

int AbletonOrvaneApp::run(int& argc, char** argv) {
    EditionProgram program(edition());
    return program.run(argc, argv);
}

} // namespace orvane::live
