#pragma once
// LogicOrvane's App type: the edition's name and DAW driver, handed to the program that both
// editions run. Until the Logic Pro driver is bound here, the core's NoDAWDriver stands in.

#include "OrvaneCore/shell/ui/EditionProgram.h"

namespace orvane::logic {

class LogicOrvaneApp {
public:
    static inline const QString appName = QStringLiteral("LogicOrvane");

    static EditionProgram::Edition edition();
    static int run(int& argc, char** argv);
};

} // namespace orvane::logic
