#pragma once
// LogicOrvane's App type: the edition's name, its Logic Pro driver and its own command of the
// application menu, handed to the program that both editions run.

#include "OrvaneCore/shell/ui/EditionProgram.h"

namespace orvane::logic {

class LogicOrvaneApp {
public:
    static inline const QString appName = QStringLiteral("LogicOrvane");

    static EditionProgram::Edition edition();
    static int run(int& argc, char** argv);
};

} // namespace orvane::logic
