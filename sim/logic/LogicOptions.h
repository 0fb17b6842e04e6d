#pragma once
// How the simulated Logic program was asked to start: the project it opens (a file, else the
// French demo), the interface language and where it keeps its state for the tests that watch it.

#include "sim/logic/LogicProject.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace orvane::sim::logic {

class LogicOptions {
public:
    LogicProject project;
    // Where the project is written after each change; empty for nowhere.
    QString stateFile;

    // From the program's arguments (without its name): `--project <json>`, `--language <code>`,
    // `--state-file <path>`. The language is `--language`, else the first of the five in
    // AppleLanguages of Logic's preferences under `home`, else `systemLocale`'s ("fr_FR"), else
    // English. None, with `error` saying why, for an unknown argument or a bad project.
    static std::optional<LogicOptions> parse(const QStringList& arguments, const QString& home,
                                             const QString& systemLocale, QString* error);
};

} // namespace orvane::sim::logic
