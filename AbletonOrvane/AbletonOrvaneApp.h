#pragma once
// AbletonOrvane's App type: the edition's name and DAW driver, handed to the program that both
// editions run. Until the Ableton Live driver is bound here, the core's NoDAWDriver stands in.

#include "OrvaneCore/shell/ui/EditionProgram.h"

namespace orvane::live {

class AbletonOrvaneApp {
public:
    static inline const QString appName = QStringLiteral("AbletonOrvane");

    static EditionProgram::Edition edition();
    static int run(int& argc, char** argv);
};

} // namespace orvane::live
