#pragma once
// Finding a plug-in in the menu of a channel strip's slot: the menu operations built on the name
// rules of LogicNames (items by name, the per-search submenu cache, plug-in entries, the bounded
// walk), the search of Logic's own plug-ins and the last-resort search of the whole menu.
// Searches only press an item to open its submenu; the caller presses the item returned.

#include "LogicOrvane/driver/CaptureGuard.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/InterfaceLanguage.h"
#include "LogicOrvane/driver/KeyedMenuItems.h"
#include "LogicOrvane/driver/LogicContext.h"
#include "LogicOrvane/driver/LogicPluginTables.h"
#include "LogicOrvane/driver/MenuWalkEntry.h"
#include "OrvaneCore/model/InsertionRequest.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace orvane::logic {

class MenuSearch {
public:
    // `captureGuard`: the capture's, whose batch writes Logic's legacy menu to the journal once;
    // none where nothing captures.
    MenuSearch(const LogicContext& context, InterfaceLanguage& language, CaptureGuard* captureGuard);

    // The element's menu: its populated "AXMenu" child at once, else after pressing it (0.5 s
    // time-out, left on the element) and polling every 50 ms for 0.6 s.
    std::optional<AXNode> pressForMenu(const AXNode& element);
    // No submenu, a submenu that does not open, or one of channel variants only.
    bool isPluginLeafItem(const AXNode& item);
    // Breadth-first: titled items, excluded titles passed over entirely, the current menu always
    // finished past the entry limit; built-in plug-ins' submenus entered only when asked.
    QList<MenuWalkEntry> collectMenuItems(const AXNode& menu, const QStringList& startPath,
                                          const QSet<QString>& excludedKeys, bool openBuiltInSubmenus,
                                          qsizetype entryLimit, int depthLimit);
    // The item of one of Logic's own plug-ins, by name then approximately: in its category, at the
    // root, one level below, in the Legacy submenu, in the whole menu; else menuItemNotFound with
    // `rootTitles`, or menuDidNotOpen when the menu closed before the approximate search.
    AXNode findNativePluginItem(const AXNode& menu, const InsertionRequest& request, const QStringList& rootTitles);
    // The root item of the Audio Units MIDI-controlled effects, by the structure of its title.
    std::optional<AXNode> auMIDIEffectsItem(const QList<AXNode>& rootItems);
    // The last resort: the submenus already in the tree, breadth-first up to 6000 menus; a match
    // under the manufacturer's submenu first, then under an Audio Units submenu, then the first.
    std::optional<AXNode> searchWholeMenu(const AXNode& menu, const InsertionRequest& request);
    // The item and the title of the grouping submenu that held it.
    std::optional<std::pair<AXNode, QString>> searchCategoryGroups(const AXNode& categoryMenu,
                                                                   const QStringList& aliases, bool approximate);
    // menuDidNotOpen for a menu that closed (or that another replaced) while the plug-in was
    // looked for in it, journalled: its items say nothing of the plug-in.
    InsertionError menuClosedDuringSearch(const QString& pluginName);

private:
    // Submenus opened during one search, by the key of their item's title: (title, else "?"; menu).
    using SubmenuCache = QHash<QString, std::pair<QString, AXNode>>;
    // The item's submenu from the cache, else opened and cached (one that does not open is not).
    std::optional<AXNode> cachedSubmenu(const AXNode& item, SubmenuCache& cache);
    // Each alias by bestPluginNameMatchIndex, then, when allowed, approximately.
    std::optional<AXNode> matchAliases(const QStringList& aliases, const QList<AXNode>& items, bool approximate);
    // The item and the titles followed.
    std::optional<std::pair<AXNode, QStringList>> followNativePath(const LogicPluginTables::SubmenuPath& path,
                                                                   const AXNode& start, const QStringList& aliases,
                                                                   bool approximate);
    // The aliases among the items of a walk that leaves built-in plug-ins' submenus closed, by
    // name then approximately; a folder the walk opened is no candidate.
    std::optional<AXNode> walkAndMatch(const QStringList& aliases, const AXNode& menu, const QStringList& startPath,
                                       const QSet<QString>& excludedKeys);
    // The submenu's items, indented by depth, in journal lines of 40.
    void dumpSubmenu(const AXNode& submenu, const QString& title);
    // matchAliases of items whose titles are already read and keyed.
    std::optional<AXNode> matchKeyedAliases(const QStringList& aliases, const KeyedMenuItems& items, bool approximate);
    // Its approximate matches only, the aliases' words (nameWords) already made.
    std::optional<AXNode> approximateKeyedMatch(const QStringList& aliases, const QList<QStringList>& aliasWords,
                                                const KeyedMenuItems& items);

    const LogicContext& context_;
    InterfaceLanguage& language_;
    CaptureGuard* const captureGuard_;
};

} // namespace orvane::logic
