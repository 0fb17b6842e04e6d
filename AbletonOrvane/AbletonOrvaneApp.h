#pragma once
// AbletonOrvane's App type: the edition's name and its Live driver, handed to the program that
// both editions run, and the edition's own start-up duties once launching has finished.

#include "OrvaneCore/shell/ui/EditionProgram.h"

namespace orvane::live {

class AbletonOrvaneApp {
public:
    static inline const QString appName = QStringLiteral("AbletonOrvane");

    static EditionProgram::Edition edition();
    static int run(int& argc, char** argv);
};

} // namespace orvane::live
