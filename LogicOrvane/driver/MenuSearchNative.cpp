// The search of Logic's own plug-ins in a slot's menu: by the submenu path the plug-in tables
// give, in its category's grouping submenus, at the root and below, in the Legacy submenu.

#include "LogicOrvane/driver/ElementText.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/KeyedMenuItems.h"
#include "LogicOrvane/driver/LogicNames.h"
#include "LogicOrvane/driver/MenuItems.h"
#include "LogicOrvane/driver/MenuSearch.h"
#include "LogicOrvane/driver/MenuTitles.h"
#include "OrvaneCore/model/TextNormalization.h"

#include <QSet>

namespace orvane::logic {

namespace {

// A menu's keyed titles with, once made, the result of their exact match.
struct KeyedMenu {
    // Identifies the entry: a submenu is looked up by comparing elements, not titles.
    AXNode menu;
    KeyedMenuItems items;
    // Tells "not tried yet" from "tried without a match", which an empty optional alone cannot.
    bool exactTried = false;
    std::optional<AXNode> exact;
};

// The empty key is dropped because a title without letters or digits can have one, and a set
// holding it would exclude such items from the search.
QSet<QString> keySet(const QStringList& keys) {
    QSet<QString> set(keys.cbegin(), keys.cend());
    set.remove(QString());
    return set;
}

} // namespace

// Runs the whole exact pass before the approximate one, so an exact name in some other submenu
// beats a loose match in the plug-in's own category. The Legacy submenu and the full walk come
// after both, as they open many more menus. It does not return empty-handed: failure is an
// exception.
AXNode MenuSearch::findNativePluginItem(const AXNode& menu, const InsertionRequest& request,
                                        const QStringList& rootTitles) {
    const QString& plugin = request.pluginName;
    QList<AXNode> rootItems = menuItems(menu);
    const auto category = LogicPluginTables::Category::withKey(request.nativeCategory);
    const QStringList aliases = nativeMenuNames(plugin);
    if (aliases.size() > 1)
        context_.log(LogLevel::info, QStringLiteral("Alias recherchés : ") + aliases.join(QStringLiteral(" · ")));

    // The root titles are read and keyed once for the whole search.
    KeyedMenu root{menu, KeyedMenuItems(std::move(rootItems)), false, std::nullopt};
    // Refers into the local root, whose titles stay unchanged during the search; matching only
    // fills in its exact result.
    const KeyedMenuItems& rootKeyed = root.items;
    QStringList categoryNames;
    std::optional<AXNode> categoryItem;
    QStringList categoryKeys;
    if (category) {
        categoryNames = LogicPluginTables::categoryNames(category->key);
        // Goes on after the item is found, because the key of each of the category's names is
        // needed for the exclusions.
        for (const QString& name : std::as_const(categoryNames)) {
            if (const auto index = bestNameMatchIndex(name, rootKeyed.keys); index && !categoryItem)
                categoryItem = rootKeyed.titled[*index];
            categoryKeys << alphanumericKey(name);
        }
    }
    // Keys the loop over the root's submenus passes over: the category, already searched on its
    // own, and the Audio Units submenus.
    const QSet<QString> excluded = keySet(categoryKeys + auSubmenuTitleKeys());
    const QString categoryTitle = categoryItem ? nonEmptyTitle(*categoryItem).value_or(QStringLiteral("?")) : QString();
    const auto titleOr = [](const AXNode& item, const QString& fallback) {
        return nonEmptyTitle(item).value_or(fallback);
    };

    SubmenuCache cache;
    // Each menu's titles, read and keyed by the first pass, serve the second.
    // At most one for each root item's submenu.
    std::vector<KeyedMenu> keyedMenus;
    // keyed() returns references into this vector; the capacity reserved keeps them from being
    // invalidated by a later insertion.
    keyedMenus.reserve(rootKeyed.titled.size());
    const auto keyed = [&](const AXNode& submenu) -> KeyedMenu& {
        for (KeyedMenu& keyedMenu : keyedMenus) {
            if (keyedMenu.menu == submenu)
                return keyedMenu;
        }
        return keyedMenus.emplace_back(KeyedMenu{submenu, KeyedMenuItems(menuItems(submenu)), false, std::nullopt});
    };
    // Made once for both passes and parallel to the aliases, as approximateKeyedMatch requires.
    const QList<QStringList> aliasWords = wordsOf(aliases);
    // The exact matches in a menu's keyed titles are the same in both passes: they are made once.
    const auto match = [&](KeyedMenu& keyedMenu, bool approximate) -> std::optional<AXNode> {
        if (!keyedMenu.exactTried) {
            keyedMenu.exact = exactKeyedMatch(aliases, keyedMenu.items);
            keyedMenu.exactTried = true;
        }
        // An exact match is returned again in the approximate pass. At the root, where one can be
        // refused for being a folder, this means that no loose match is tried in its place.
        if (keyedMenu.exact || !approximate)
            return keyedMenu.exact;
        return approximateKeyedMatch(aliases, aliasWords, keyedMenu.items);
    };
    for (const bool approximate : {false, true}) {
        // Items that stopped answering with their menu leave nothing to look through.
        if (approximate && !menu.role())
            throw menuClosedDuringSearch(plugin);
        if (approximate)
            context_.log(LogLevel::info,
                         QStringLiteral("Pas de correspondance exacte pour « %1 » : recherche approchée…").arg(plugin));
        if (categoryItem) {
            // In the second pass this comes from the cache without a press, unless the first
            // attempt to open it failed.
            if (const auto categoryMenu = cachedSubmenu(*categoryItem, cache)) {
                // Looked up by the name exactly as requested, not by its key; a name absent from
                // the table goes on to the category's own items and then to its groups.
                const auto path = LogicPluginTables::submenuPaths().constFind(plugin);
                if (path != LogicPluginTables::submenuPaths().cend()) {
                    if (const auto found = followNativePath(*path, *categoryMenu, aliases, approximate)) {
                        context_.log(LogLevel::info,
                                     QStringLiteral("Chemin natif : ") +
                                         (QStringList{categoryTitle} + found->second).join(pathSeparator));
                        return found->first;
                    }
                }
                if (const auto item = match(keyed(*categoryMenu), approximate)) {
                    context_.log(LogLevel::info, QStringLiteral("Chemin natif : ") + categoryTitle + pathSeparator +
                                                     titleOr(*item, plugin));
                    return *item;
                }
                if (const auto grouped = searchCategoryGroups(*categoryMenu, aliases, approximate)) {
                    context_.log(LogLevel::info, QStringLiteral("Chemin natif : ") + categoryTitle + pathSeparator +
                                                     grouped->second + pathSeparator + titleOr(grouped->first, plugin));
                    return grouped->first;
                }
            }
        }
        // A root item can be a folder that shares the plug-in's name, so it must pass the leaf
        // test before it is returned. The test comes second because it may open a submenu.
        if (const auto item = match(root, approximate); item && isPluginLeafItem(*item)) {
            context_.log(LogLevel::info, QStringLiteral("Chemin natif : ") + titleOr(*item, plugin) +
                                             QStringLiteral(" (racine du menu)"));
            return *item;
        }
        for (qsizetype index = 0; index < rootKeyed.titled.size(); ++index) {
            const AXNode& rootItem = rootKeyed.titled[index];
            // The keys and the titled items are parallel lists, so one index serves both.
            const QString& key = rootKeyed.keys.keys[index];
            // The menuChild test matters most: without it cachedSubmenu would press a plain entry,
            // which runs its command instead of opening a submenu.
            if (key.isEmpty() || excluded.contains(key) || !menuChild(rootItem))
                continue;
            const auto submenu = cachedSubmenu(rootItem, cache);
            if (!submenu)
                continue;
            if (const auto item = match(keyed(*submenu), approximate)) {
                context_.log(LogLevel::info, QStringLiteral("Chemin natif : ") +
                                                 titleOr(rootItem, QStringLiteral("?")) + pathSeparator +
                                                 titleOr(*item, plugin));
                return *item;
            }
        }
    }

    // Reached when both passes have failed. It reads the category's menu from the cache without
    // pressing anything, and only to tell the journal what was there; the search goes on below.
    if (categoryItem) {
        if (const auto opened = cache.constFind(keyOfTitle(*categoryItem)); opened != cache.cend()) {
            QStringList titles;
            for (const AXNode& item : menuItems(opened->second)) {
                if (const auto title = item.title())
                    titles << *title;
            }
            context_.log(LogLevel::warning, QStringLiteral("« %1 » absent de « %2 » : ").arg(plugin, categoryTitle) +
                                                joinedWithOverflow(titles, QStringLiteral(", "), 150));
        }
    }

    // The category stays in the full walk although it was searched above, because the walk goes
    // deeper than the passes did.
    QSet<QString> wholeMenuExcluded = keySet(auSubmenuTitleKeys());
    std::optional<AXNode> legacyItem;
    for (qsizetype index = 0; index < rootKeyed.titled.size(); ++index) {
        const QString& key = rootKeyed.keys.keys[index];
        if (!isLegacyTitleKey(key))
            continue;
        // Each Legacy item is kept out of the full walk, even one whose submenu fails to open
        // below, while the first of them alone is searched.
        wholeMenuExcluded.insert(key);
        if (!legacyItem)
            legacyItem = rootKeyed.titled[index];
    }
    if (legacyItem) {
        if (const auto legacyMenu = cachedSubmenu(*legacyItem, cache)) {
            const QString legacyTitle = legacyItem->title().value_or(QStringLiteral("Legacy"));
            // The guard is asked last, so its single dump is used up only by a capture whose
            // Legacy submenu has really opened.
            if (request.isCapture && captureGuard_ && captureGuard_->takeLegacyMenuDump())
                dumpSubmenu(*legacyMenu, legacyTitle);
            // The title given as start path makes the journalled paths begin at the Legacy
            // submenu; nothing is excluded inside it.
            if (const auto item = walkAndMatch(aliases, *legacyMenu, {legacyTitle}, {}))
                return *item;
        }
    }
    if (const auto item = walkAndMatch(aliases, menu, {}, wholeMenuExcluded))
        return *item;

    // The category's first name is taken whatever the menu's language, so a known category needs
    // at least one name in the tables.
    const QStringList entry = category ? QStringList{categoryNames.first(), plugin} : QStringList{plugin};
    throw InsertionError::menuItemNotFound(entry.join(pathSeparator) + QStringLiteral(" (plugin natif de Logic)"),
                                           rootTitles);
}

// Each step lists the possible names of one submenu, and the levels are all or nothing: one that
// is not found or does not open ends the attempt. An empty path has no level to open, and the
// aliases are then looked for directly in the start menu.
std::optional<std::pair<AXNode, QStringList>> MenuSearch::followNativePath(const LogicPluginTables::SubmenuPath& path,
                                                                           const AXNode& start,
                                                                           const QStringList& aliases,
                                                                           bool approximate) {
    AXNode current = start;
    QStringList followed;
    for (const QStringList& step : path) {
        // Also guarantees that step.first() below has an element.
        if (step.isEmpty())
            return std::nullopt;
        const QList<AXNode> items = menuItems(current);
        std::optional<AXNode> item;
        // The order of the names in the step decides, and the loop stops at the first that
        // matches.
        for (qsizetype index = 0; !item && index < step.size(); ++index)
            item = menuItemMatchingName(step[index], items);
        // Loose comparison starts only once each name of the step has failed by the normal rules.
        if (!item && approximate) {
            QStringList titles;
            // Untitled items keep an empty place in the list, so the index found is also the
            // item's index.
            for (const AXNode& candidate : items)
                titles << candidate.title().value_or(QString());
            for (qsizetype index = 0; !item && index < step.size(); ++index) {
                if (const auto found = bestWordMatchIndex(step[index], titles))
                    item = items[*found];
            }
        }
        if (!item)
            return std::nullopt;
        // Opened without the search's cache: the second pass presses the item again unless its
        // menu is still populated.
        const auto submenu = pressForMenu(*item);
        if (!submenu)
            return std::nullopt;
        // Records the title shown in Logic's menu rather than the table's name, so the journal
        // gives the path as the user sees it.
        followed << nonEmptyTitle(*item).value_or(step.first());
        current = *submenu;
    }
    const auto item = matchAliases(aliases, menuItems(current), approximate);
    if (!item)
        return std::nullopt;
    // After two steps the list holds three titles: both submenus and the plug-in. The caller puts
    // the category's title in front.
    followed << nonEmptyTitle(*item).value_or(aliases.isEmpty() ? QStringLiteral("?") : aliases.first());
    return std::pair{*item, followed};
}

// Looks one level below the category, opening groups in menu order and stopping at the first that
// holds a match; the groups after it are not pressed.
std::optional<std::pair<AXNode, QString>>
MenuSearch::searchCategoryGroups(const AXNode& categoryMenu, const QStringList& aliases, bool approximate) {
    constexpr qsizetype itemLimit = 60;
    // Caps the number of presses: in a category of 80 items the last 20 are not examined.
    const QList<AXNode> items = menuItems(categoryMenu).mid(0, itemLimit);
    for (const AXNode& item : items) {
        const auto title = nonEmptyTitle(item);
        if (!title || !menuChild(item))
            continue;
        const QString key = alphanumericKey(*title);
        // A submenu named after a built-in plug-in belongs to that plug-in and is no group. The
        // exception is a title that is also a category's, which is still opened.
        if (isNativePluginName(*title, key) && !categoryTitleKeys().contains(key))
            continue;
        const auto submenu = pressForMenu(item);
        if (!submenu)
            continue;
        const QList<AXNode> entries = menuItems(*submenu);
        // One titled entry that is no channel variant clears variantsOnly for good. A submenu
        // holding just "Stéréo" leaves it true and is skipped, as it offers formats of one plug-in
        // rather than plug-ins; a submenu without titles is skipped through titled.
        bool titled = false;
        bool variantsOnly = true;
        for (const AXNode& entry : entries) {
            if (!nonEmptyTitle(entry))
                continue;
            titled = true;
            const QString key = keyOfTitle(entry);
            variantsOnly = variantsOnly && (key.isEmpty() || isChannelVariantKey(key));
        }
        if (!titled || variantsOnly)
            continue;
        // The second value is the group's title, not the item's; the caller needs it to write the
        // path.
        if (const auto found = matchAliases(aliases, entries, approximate))
            return std::pair{*found, *title};
    }
    return std::nullopt;
}

} // namespace orvane::logic
