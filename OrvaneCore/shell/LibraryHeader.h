#pragma once
// What the library screen's header row says: its title, one removable chip per active filter,
// whether the favourites' sort picker shows, and the help of the toolbar's hidden-items menu.
// Pure functions of the library and the groups; the header widget and the toolbar show them.

#include <QColor>
#include <QList>
#include <QString>
#include <functional>

namespace orvane {

class FavoriteGroupsStore;
class PluginLibrary;

class LibraryHeader {
public:
    LibraryHeader() = delete;

    struct Chip {
        QString text;
        QColor tint;
        std::function<void()> remove;
    };

    // The maker, else the type's label with an s, else the group's path, else "Favoris", else
    // "Tous les plugins". A group id that names no group counts as none.
    static QString title(const PluginLibrary& library, const FavoriteGroupsStore& groups);
    // Type, maker, favourites, group, then the shown hidden plug-ins when any is hidden.
    static QList<Chip> chips(PluginLibrary& library, const FavoriteGroupsStore& groups);
    static bool showsSortPicker(const PluginLibrary& library);
    // The system's blue accent, the maker chip's tint.
    static QColor accentColor() { return QColor::fromRgbF(0, 0.478f, 1); }

    static QString captureIndicatorHelp() {
        return QStringLiteral("Capture en cours — cliquer pour afficher la progression");
    }
    // For `hidden` families hidden, while they are not shown.
    static QString hiddenItemsHelp(int hidden);
};

} // namespace orvane
