#pragma once
// What the library screen shows when no family is listed: "Aucun plugin", why, and the ways out
// (reset the filters, show the hidden plug-ins). Pure functions of the library.

#include <QList>
#include <QString>
#include <functional>

namespace orvane {

class PluginLibrary;

class LibraryEmptyState {
public:
    LibraryEmptyState() = delete;

    struct Action {
        QString title;
        std::function<void()> run;
    };

    static QString title() { return QStringLiteral("Aucun plugin"); }
    static QString symbol() { return QStringLiteral("puzzlepiece.extension"); }
    static QString description(const PluginLibrary& library);
    static QList<Action> actions(PluginLibrary& library);
};

} // namespace orvane
