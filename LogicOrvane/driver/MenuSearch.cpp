#include "LogicOrvane/driver/MenuSearch.h"

#include "LogicOrvane/driver/ElementText.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/KeyedMenuItems.h"
#include "LogicOrvane/driver/LogicNames.h"
#include "LogicOrvane/driver/MenuItems.h"
#include "OrvaneCore/model/Plural.h"
#include "OrvaneCore/model/TextNormalization.h"

#include <chrono>
#include <deque>
#include <vector>

namespace orvane::logic {

using namespace std::chrono_literals;

namespace {

const QString pathSeparator = QStringLiteral(" › ");

std::optional<QString> nonEmptyTitle(const AXNode& element) {
    auto title = element.title();
    if (title && !title->isEmpty())
        return title;
    return std::nullopt;
}

QString keyOfTitle(const AXNode& element) {
    const auto title = element.title();
    return title ? alphanumericKey(*title) : QString();
}

// A channel variant's title: Mono, Stereo, surround and the like, in any language.
bool isChannelVariantKey(const QString& key) {
    for (const LogicLabel label : {LogicLabel::mono, LogicLabel::stereo, LogicLabel::formatVariant}) {
        for (const QString& variant : LogicLabel(label).matchKeys()) {
            if (key.contains(variant))
                return true;
        }
    }
    return false;
}

// A menu's keyed titles with, once made, the result of their exact match.
struct KeyedMenu {
    AXNode menu;
    KeyedMenuItems items;
    bool exactTried = false;
    std::optional<AXNode> exact;
};

std::optional<AXNode> exactKeyedMatch(const QStringList& aliases, const KeyedMenuItems& items) {
    for (const QString& alias : aliases) {
        if (const auto index = bestPluginNameMatchIndex(alias, items.keys))
            return items.titled[*index];
    }
    return std::nullopt;
}

// The words of each name, which the approximate matches compare.
QList<QStringList> wordsOf(const QStringList& names) {
    QList<QStringList> words;
    words.reserve(names.size());
    for (const QString& name : names)
        words << nameWords(name);
    return words;
}

QSet<QString> keySet(const QStringList& keys) {
    QSet<QString> set(keys.cbegin(), keys.cend());
    set.remove(QString());
    return set;
}

std::optional<AXNode> populatedMenuChild(const AXNode& element) {
    const auto menu = menuChild(element);
    if (menu && !menu->children().isEmpty())
        return menu;
    return std::nullopt;
}

} // namespace

MenuSearch::MenuSearch(const LogicContext& context, InterfaceLanguage& language, CaptureGuard* captureGuard)
    : context_(context), language_(language), captureGuard_(captureGuard) {}

std::optional<AXNode> MenuSearch::pressForMenu(const AXNode& element) {
    if (const auto loaded = populatedMenuChild(element))
        return loaded;
    element.setMessagingTimeout(0.5f);
    element.perform(QStringLiteral("AXPress"));
    const auto deadline = context_.clock.now() + 600ms;
    do {
        if (const auto menu = populatedMenuChild(element))
            return menu;
        context_.clock.sleep(50ms);
    } while (context_.clock.now() < deadline);
    return std::nullopt;
}

std::optional<AXNode> MenuSearch::cachedSubmenu(const AXNode& item, SubmenuCache& cache) {
    const auto title = item.title();
    const QString key = title ? alphanumericKey(*title) : QString();
    if (const auto cached = cache.constFind(key); cached != cache.cend())
        return cached->second;
    const auto submenu = pressForMenu(item);
    if (submenu)
        cache.insert(key, {title.value_or(QStringLiteral("?")), *submenu});
    return submenu;
}

bool MenuSearch::isPluginLeafItem(const AXNode& item) {
    if (!menuChild(item))
        return true;
    const auto submenu = pressForMenu(item);
    if (!submenu)
        return true;
    for (const AXNode& entry : menuItems(*submenu)) {
        const QString key = keyOfTitle(entry);
        if (!key.isEmpty() && !isChannelVariantKey(key))
            return false;
    }
    return true;
}

QList<MenuWalkEntry> MenuSearch::collectMenuItems(const AXNode& menu, const QStringList& startPath,
                                                  const QSet<QString>& excludedKeys, bool openBuiltInSubmenus,
                                                  qsizetype entryLimit, int depthLimit) {
    struct Pending {
        AXNode menu;
        QStringList path;
        int depth;
    };
    // A deque keeps the menu being read in place while its submenus are queued.
    std::deque<Pending> queue{{menu, startPath, 0}};
    QList<MenuWalkEntry> entries;
    entries.reserve(entryLimit);
    for (std::size_t position = 0; entries.size() < entryLimit && position < queue.size(); ++position) {
        const Pending& pending = queue[position];
        for (const AXNode& item : menuItems(pending.menu)) {
            auto title = nonEmptyTitle(item);
            if (!title)
                continue;
            const QString key = alphanumericKey(*title);
            if (excludedKeys.contains(key))
                continue;
            entries.append({item, pending.path, *title, pending.depth, key});
            if (pending.depth + 1 >= depthLimit || !menuChild(item))
                continue;
            // A plug-in's channel variants are no plug-ins to find ("Stéréo" would pass for "Stereo Spread").
            const bool enter =
                (categoryTitleKeys().contains(key) || openBuiltInSubmenus || !isNativePluginName(*title, key)) &&
                (openBuiltInSubmenus || !isPluginLeafItem(item));
            if (!enter)
                continue;
            if (const auto submenu = pressForMenu(item)) {
                entries.back().opened = true;
                QStringList path = pending.path;
                path.append(std::move(*title));
                queue.push_back({*submenu, std::move(path), pending.depth + 1});
            }
        }
    }
    return entries;
}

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
    const KeyedMenuItems& rootKeyed = root.items;
    QStringList categoryNames;
    std::optional<AXNode> categoryItem;
    QStringList categoryKeys;
    if (category) {
        categoryNames = LogicPluginTables::categoryNames(category->key);
        for (const QString& name : std::as_const(categoryNames)) {
            if (const auto index = bestNameMatchIndex(name, rootKeyed.keys); index && !categoryItem)
                categoryItem = rootKeyed.titled[*index];
            categoryKeys << alphanumericKey(name);
        }
    }
    const QSet<QString> excluded = keySet(categoryKeys + auSubmenuTitleKeys());
    const QString categoryTitle = categoryItem ? nonEmptyTitle(*categoryItem).value_or(QStringLiteral("?")) : QString();
    const auto titleOr = [](const AXNode& item, const QString& fallback) {
        return nonEmptyTitle(item).value_or(fallback);
    };

    SubmenuCache cache;
    // Each menu's titles, read and keyed by the first pass, serve the second.
    // At most one for each root item's submenu.
    std::vector<KeyedMenu> keyedMenus;
    keyedMenus.reserve(rootKeyed.titled.size());
    const auto keyed = [&](const AXNode& submenu) -> KeyedMenu& {
        for (KeyedMenu& keyedMenu : keyedMenus) {
            if (keyedMenu.menu == submenu)
                return keyedMenu;
        }
        return keyedMenus.emplace_back(KeyedMenu{submenu, KeyedMenuItems(menuItems(submenu)), false, std::nullopt});
    };
    const QList<QStringList> aliasWords = wordsOf(aliases);
    // The exact matches in a menu's keyed titles are the same in both passes: they are made once.
    const auto match = [&](KeyedMenu& keyedMenu, bool approximate) -> std::optional<AXNode> {
        if (!keyedMenu.exactTried) {
            keyedMenu.exact = exactKeyedMatch(aliases, keyedMenu.items);
            keyedMenu.exactTried = true;
        }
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
            if (const auto categoryMenu = cachedSubmenu(*categoryItem, cache)) {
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
        if (const auto item = match(root, approximate); item && isPluginLeafItem(*item)) {
            context_.log(LogLevel::info, QStringLiteral("Chemin natif : ") + titleOr(*item, plugin) +
                                             QStringLiteral(" (racine du menu)"));
            return *item;
        }
        for (qsizetype index = 0; index < rootKeyed.titled.size(); ++index) {
            const AXNode& rootItem = rootKeyed.titled[index];
            const QString& key = rootKeyed.keys.keys[index];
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

    QSet<QString> wholeMenuExcluded = keySet(auSubmenuTitleKeys());
    std::optional<AXNode> legacyItem;
    for (qsizetype index = 0; index < rootKeyed.titled.size(); ++index) {
        const QString& key = rootKeyed.keys.keys[index];
        if (!isLegacyTitleKey(key))
            continue;
        wholeMenuExcluded.insert(key);
        if (!legacyItem)
            legacyItem = rootKeyed.titled[index];
    }
    if (legacyItem) {
        if (const auto legacyMenu = cachedSubmenu(*legacyItem, cache)) {
            const QString legacyTitle = legacyItem->title().value_or(QStringLiteral("Legacy"));
            if (request.isCapture && captureGuard_ && captureGuard_->takeLegacyMenuDump())
                dumpSubmenu(*legacyMenu, legacyTitle);
            if (const auto item = walkAndMatch(aliases, *legacyMenu, {legacyTitle}, {}))
                return *item;
        }
    }
    if (const auto item = walkAndMatch(aliases, menu, {}, wholeMenuExcluded))
        return *item;

    const QStringList entry = category ? QStringList{categoryNames.first(), plugin} : QStringList{plugin};
    throw InsertionError::menuItemNotFound(entry.join(pathSeparator) + QStringLiteral(" (plugin natif de Logic)"),
                                           rootTitles);
}

std::optional<AXNode> MenuSearch::auMIDIEffectsItem(const QList<AXNode>& rootItems) {
    for (const AXNode& item : rootItems) {
        const auto title = item.title();
        if (!title)
            continue;
        if (nameWords(*title).contains(QStringLiteral("au")) &&
            alphanumericKey(*title).contains(QLatin1String("midi"))) {
            language_.reportUnlistedLabel(LogicLabel::auMIDIControlledEffects, title);
            return item;
        }
    }
    return std::nullopt;
}

std::optional<AXNode> MenuSearch::searchWholeMenu(const AXNode& menu, const InsertionRequest& request) {
    constexpr qsizetype menuLimit = 6000;
    const QString nameKey = alphanumericKey(request.pluginName);
    const QString manufacturerKey = alphanumericKey(request.manufacturer);
    // An empty name would match every untitled item.
    if (nameKey.isEmpty())
        return std::nullopt;
    // A menu's path is its item's title after the path of the menu holding that item; the paths
    // are spelled out for the matches only.
    struct Queued {
        AXNode menu;
        qsizetype parent; // in the queue; -1 for the slot menu
        QString title;
    };
    struct Match {
        AXNode item;
        qsizetype menu;
        QString title;
    };
    QList<Queued> queue{{menu, -1, {}}};
    QList<Match> matches;
    for (qsizetype position = 0; position < queue.size() && position < menuLimit; ++position) {
        const AXNode current = queue[position].menu;
        for (const AXNode& item : menuItems(current)) {
            QString title = item.title().value_or(QString());
            if (hasKey(title, nameKey))
                matches.append({item, position, title});
            if (const auto submenu = menuChild(item))
                queue.append({*submenu, position, std::move(title)});
        }
    }
    const auto pathHolds = [&](const Match& match, const auto& accepts) {
        for (qsizetype at = match.menu; at > 0; at = queue[at].parent) {
            if (accepts(alphanumericKey(queue[at].title)))
                return true;
        }
        return accepts(nameKey);
    };
    const Match* chosen = nullptr;
    if (!manufacturerKey.isEmpty()) {
        for (qsizetype index = 0; !chosen && index < matches.size(); ++index) {
            if (pathHolds(matches[index], [&](const QString& key) { return key == manufacturerKey; }))
                chosen = &matches[index];
        }
    }
    for (qsizetype index = 0; !chosen && index < matches.size(); ++index) {
        if (pathHolds(matches[index], [](const QString& key) { return auSubmenuTitleKeys().contains(key); }))
            chosen = &matches[index];
    }
    if (!chosen && !matches.isEmpty())
        chosen = &matches.first();
    if (!chosen)
        return std::nullopt;
    QStringList path{chosen->title};
    for (qsizetype at = chosen->menu; at > 0; at = queue[at].parent)
        path.prepend(queue[at].title);
    context_.log(LogLevel::info, QStringLiteral("Trouvé par recherche : ") + path.join(pathSeparator));
    return chosen->item;
}

std::optional<AXNode> MenuSearch::matchAliases(const QStringList& aliases, const QList<AXNode>& items,
                                               bool approximate) {
    return matchKeyedAliases(aliases, KeyedMenuItems(items), approximate);
}

std::optional<AXNode> MenuSearch::matchKeyedAliases(const QStringList& aliases, const KeyedMenuItems& items,
                                                    bool approximate) {
    if (const auto item = exactKeyedMatch(aliases, items))
        return item;
    return approximate ? approximateKeyedMatch(aliases, wordsOf(aliases), items) : std::nullopt;
}

std::optional<AXNode> MenuSearch::approximateKeyedMatch(const QStringList& aliases,
                                                        const QList<QStringList>& aliasWords,
                                                        const KeyedMenuItems& items) {
    for (qsizetype alias = 0; alias < aliases.size(); ++alias) {
        if (const auto index = bestWordMatchIndexOfWords(aliasWords[alias], items.titles, items.keys)) {
            context_.log(LogLevel::info, QStringLiteral("Correspondance approchée : « %1 » pour « %2 ».")
                                             .arg(items.titles[*index], aliases[alias]));
            return items.titled[*index];
        }
    }
    return std::nullopt;
}

std::optional<std::pair<AXNode, QStringList>> MenuSearch::followNativePath(const LogicPluginTables::SubmenuPath& path,
                                                                           const AXNode& start,
                                                                           const QStringList& aliases,
                                                                           bool approximate) {
    AXNode current = start;
    QStringList followed;
    for (const QStringList& step : path) {
        if (step.isEmpty())
            return std::nullopt;
        const QList<AXNode> items = menuItems(current);
        std::optional<AXNode> item;
        for (qsizetype index = 0; !item && index < step.size(); ++index)
            item = menuItemMatchingName(step[index], items);
        if (!item && approximate) {
            QStringList titles;
            for (const AXNode& candidate : items)
                titles << candidate.title().value_or(QString());
            for (qsizetype index = 0; !item && index < step.size(); ++index) {
                if (const auto found = bestWordMatchIndex(step[index], titles))
                    item = items[*found];
            }
        }
        if (!item)
            return std::nullopt;
        const auto submenu = pressForMenu(*item);
        if (!submenu)
            return std::nullopt;
        followed << nonEmptyTitle(*item).value_or(step.first());
        current = *submenu;
    }
    const auto item = matchAliases(aliases, menuItems(current), approximate);
    if (!item)
        return std::nullopt;
    followed << nonEmptyTitle(*item).value_or(aliases.isEmpty() ? QStringLiteral("?") : aliases.first());
    return std::pair{*item, followed};
}

std::optional<std::pair<AXNode, QString>>
MenuSearch::searchCategoryGroups(const AXNode& categoryMenu, const QStringList& aliases, bool approximate) {
    constexpr qsizetype itemLimit = 60;
    const QList<AXNode> items = menuItems(categoryMenu).mid(0, itemLimit);
    for (const AXNode& item : items) {
        const auto title = nonEmptyTitle(item);
        if (!title || !menuChild(item))
            continue;
        const QString key = alphanumericKey(*title);
        if (isNativePluginName(*title, key) && !categoryTitleKeys().contains(key))
            continue;
        const auto submenu = pressForMenu(item);
        if (!submenu)
            continue;
        const QList<AXNode> entries = menuItems(*submenu);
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
        if (const auto found = matchAliases(aliases, entries, approximate))
            return std::pair{*found, *title};
    }
    return std::nullopt;
}

std::optional<AXNode> MenuSearch::walkAndMatch(const QStringList& aliases, const AXNode& menu,
                                               const QStringList& startPath, const QSet<QString>& excludedKeys) {
    const QList<MenuWalkEntry> entries = collectMenuItems(menu, startPath, excludedKeys, false, 500, 5);
    const QString scope = startPath.isEmpty()
                              ? QStringLiteral("tout le menu")
                              : QStringLiteral("tout le sous-menu « %1 »").arg(startPath.join(pathSeparator));
    QStringList titles, titleKeys;
    titles.reserve(entries.size());
    titleKeys.reserve(entries.size());
    for (const MenuWalkEntry& entry : entries) {
        // A submenu the walk opened is a folder of plug-ins, no plug-in: it is matched as untitled.
        titles << (entry.opened ? QString() : entry.title);
        titleKeys << (entry.opened ? QString() : entry.key);
    }
    const NameKeys keys(titles, std::move(titleKeys));
    for (const QString& alias : aliases) {
        if (const auto index = bestPluginNameMatchIndex(alias, keys)) {
            context_.log(
                LogLevel::info,
                QStringLiteral("Trouvé en parcourant %1 : %2").arg(scope, entries[*index].path().join(pathSeparator)));
            return entries[*index].item;
        }
    }
    for (const QString& alias : aliases) {
        if (const auto index = bestWordMatchIndex(alias, titles, keys)) {
            context_.log(LogLevel::info, QStringLiteral("Correspondance approchée en parcourant %1 : %2 pour « %3 »")
                                             .arg(scope, entries[*index].path().join(pathSeparator), alias));
            return entries[*index].item;
        }
    }
    const qsizetype count = entries.size();
    context_.log(LogLevel::info, QStringLiteral("« %1 » absent de %2 (%3 %4).")
                                     .arg(aliases.isEmpty() ? QStringLiteral("?") : aliases.first(), scope,
                                          Plural::counted(count, QStringLiteral("élément")),
                                          count < 2 ? QStringLiteral("parcouru") : QStringLiteral("parcourus")));
    return std::nullopt;
}

void MenuSearch::dumpSubmenu(const AXNode& submenu, const QString& title) {
    constexpr qsizetype chunk = 40;
    const QList<MenuWalkEntry> entries = collectMenuItems(submenu, {}, {}, true, 400, 4);
    context_.log(LogLevel::info, QStringLiteral("Contenu du sous-menu « %1 » (%2) :")
                                     .arg(title, Plural::counted(entries.size(), QStringLiteral("élément"))));
    QStringList lines;
    for (const MenuWalkEntry& entry : entries)
        lines << QString(4 * (entry.depth + 1), u' ') + entry.title;
    for (qsizetype start = 0; start < lines.size(); start += chunk)
        context_.log(LogLevel::info, lines.mid(start, chunk).join(u'\n'));
}

InsertionError MenuSearch::menuClosedDuringSearch(const QString& pluginName) {
    context_.log(
        LogLevel::warning,
        QStringLiteral("Le menu s'est fermé pendant la recherche de « %1 » : rien n'a été inséré.").arg(pluginName));
    return InsertionError(InsertionError::Case::menuDidNotOpen);
}

} // namespace orvane::logic
