#pragma once
// "Ajouter au groupe…": the nested favourite groups of one plug-in and a new group, in the
// context menu (a titled submenu) and in the rack (an icon).

#include "OrvaneCore/favorites/FavoriteGroupsStore.h"
#include "OrvaneCore/model/AudioPlugin.h"
#include "platform/MenuItem.h"

#include <QList>

namespace orvane {

class AddToGroupMenu {
public:
    AddToGroupMenu() = delete;

    static QString title() { return QStringLiteral("Ajouter au groupe…"); }
    // The icon-only label's symbol and help.
    static QString symbol() { return QStringLiteral("folder.badge.plus"); }
    static QString iconHelp() { return QStringLiteral("Ajouter à un groupe de favoris"); }

    static QList<platform::MenuItem> items(const AudioPlugin& plugin,
                                           FavoriteGroupsStore& groups = FavoriteGroupsStore::shared());
    // The submenu as the context menu shows it.
    static platform::MenuItem submenu(const AudioPlugin& plugin,
                                      FavoriteGroupsStore& groups = FavoriteGroupsStore::shared());
};

} // namespace orvane
