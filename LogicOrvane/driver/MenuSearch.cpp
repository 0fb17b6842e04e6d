/*
 * Finds a plug-in's item in the live menus of a slot, by exact name before any loose comparison,
 * and hands it back unpressed. pressForMenu is the base: it gets a submenu's contents, and the
 * leaf test, the submenu cache and the breadth-first walk are built on it. The walk gives a flat
 * list of entries, which walkAndMatch compares with the aliases and dumpSubmenu writes to the
 * journal. searchWholeMenu stands apart: it reads the submenus already in the tree and presses
 * nothing. The class holds no search results between calls; the submenu cache belongs to the
 * caller of a search and is passed in.
 */
#include "LogicOrvane/driver/MenuSearch.h"

#include "LogicOrvane/driver/ElementText.h"
#include "LogicOrvane/driver/InsertionError.h"
#include "LogicOrvane/driver/KeyedMenuItems.h"
#include "LogicOrvane/driver/LogicNames.h"
#include "LogicOrvane/driver/MenuItems.h"
#include "LogicOrvane/driver/MenuTitles.h"
#include "OrvaneCore/model/Plural.h"
#include "OrvaneCore/model/TextNormalization.h"

#include <chrono>
#include <deque>
#include <vector>

namespace orvane::logic {

using namespace std::chrono_literals;

namespace {

// An "AXMenu" child without children counts as not loaded yet, so pressForMenu goes on to press
// and poll instead of returning an empty menu.
std::optional<AXNode> populatedMenuChild(const AXNode& element) {
    const auto menu = menuChild(element);
    if (menu && !menu->children().isEmpty())
        return menu;
    return std::nullopt;
}

} // namespace

// The context and the language are kept by reference and must outlive the search; the guard may be
// null and is tested before use.
MenuSearch::MenuSearch(const LogicContext& context, InterfaceLanguage& language, CaptureGuard* captureGuard)
    : context_(context), language_(language), captureGuard_(captureGuard) {}

std::optional<AXNode> MenuSearch::pressForMenu(const AXNode& element) {
    if (const auto loaded = populatedMenuChild(element))
        return loaded;
    // Set before the press, so that an element slow to answer holds up the press for about half a
    // second at most.
    element.setMessagingTimeout(0.5f);
    // The action's answer is ignored: the appearance of a populated menu decides, since a press
    // can report an error and still open it.
    element.perform(QStringLiteral("AXPress"));
    // The deadline is taken after the press, so time spent waiting for the press does not shorten
    // the polling.
    const auto deadline = context_.clock.now() + 600ms;
    // Looks once before the first sleep, even if the clock has jumped; with exact 50 ms sleeps it
    // looks at 0, 50 … 550 ms, twelve times, and gives up at 600.
    do {
        if (const auto menu = populatedMenuChild(element))
            return menu;
        context_.clock.sleep(50ms);
    } while (context_.clock.now() < deadline);
    return std::nullopt;
}

// Items whose titles reduce to the same key share the first submenu opened under it. An item that
// failed to open leaves no entry, so a later pass presses it again.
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

// Not a pure question: an item with an unloaded submenu is pressed to read it. One entry whose key
// is neither empty nor a channel variant is enough to make the item a folder; entries with an
// empty key decide nothing.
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
    // The limit is tested between menus: with a limit of 500 and 490 entries collected, a next
    // menu of 30 titled items is still read whole and gives 520.
    for (std::size_t position = 0; entries.size() < entryLimit && position < queue.size(); ++position) {
        const Pending& pending = queue[position];
        for (const AXNode& item : menuItems(pending.menu)) {
            auto title = nonEmptyTitle(item);
            if (!title)
                continue;
            const QString key = alphanumericKey(*title);
            if (excludedKeys.contains(key))
                continue;
            // Recorded before the depth and folder tests, so an item whose submenu stays closed is
            // still a candidate.
            entries.append({item, pending.path, *title, pending.depth, key});
            // With a depth limit of 5, items at depths 0 to 4 are listed; one at depth 4 gives 4 +
            // 1 >= 5 and its submenu is not opened.
            if (pending.depth + 1 >= depthLimit || !menuChild(item))
                continue;
            // A plug-in's channel variants are no plug-ins to find ("Stéréo" would pass for "Stereo Spread").
            const bool enter =
                (categoryTitleKeys().contains(key) || openBuiltInSubmenus || !isNativePluginName(*title, key)) &&
                (openBuiltInSubmenus || !isPluginLeafItem(item));
            // The name tests stand before isPluginLeafItem in the condition because that one may
            // press the item; submenus of built-in plug-ins are turned away without being opened.
            if (!enter)
                continue;
            if (const auto submenu = pressForMenu(item)) {
                // Marks the entry appended just above for this item; walkAndMatch relies on the
                // mark to leave folders out of the candidates.
                entries.back().opened = true;
                QStringList path = pending.path;
                path.append(std::move(*title));
                queue.push_back({*submenu, std::move(path), pending.depth + 1});
            }
        }
    }
    return entries;
}

// "au" must be a whole word of the title, while "midi" may stand anywhere in its key, as in
// "aumidicontrolledeffects". The title found is reported to the language before the item is
// returned.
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
        // An index rather than a pointer, because appending to the queue may move its elements.
        qsizetype parent; // in the queue; -1 for the slot menu
        QString title;
    };
    struct Match {
        AXNode item;
        // Index in the queue of the menu that holds the item, from which the path is climbed.
        qsizetype menu;
        QString title;
    };
    QList<Queued> queue{{menu, -1, {}}};
    QList<Match> matches;
    // The bound is on menus read, not on menus queued or items matched; it also ends the search in
    // a very large tree.
    for (qsizetype position = 0; position < queue.size() && position < menuLimit; ++position) {
        // A copy, since the appends below may reallocate the queue while this menu's items are
        // being looped over.
        const AXNode current = queue[position].menu;
        for (const AXNode& item : menuItems(current)) {
            QString title = item.title().value_or(QString());
            if (hasKey(title, nameKey))
                matches.append({item, position, title});
            // The item is queued even when it matched, so a folder bearing the plug-in's name is
            // searched too. The title may be moved here because a match has already taken its
            // copy.
            if (const auto submenu = menuChild(item))
                queue.append({*submenu, position, std::move(title)});
        }
    }
    // Climbs from the menu holding the match towards the slot menu, which sits at index 0 with no
    // title and is left out. For a match in menu 7, whose parent is 2 under 0, the titles of 7 and
    // 2 are tested, then the name's own key for the item itself.
    const auto pathHolds = [&](const Match& match, const auto& accepts) {
        for (qsizetype at = match.menu; at > 0; at = queue[at].parent) {
            if (accepts(alphanumericKey(queue[at].title)))
                return true;
        }
        return accepts(nameKey);
    };
    // Points into the matches, which no longer change from here on.
    const Match* chosen = nullptr;
    // Skipped for an empty manufacturer key, which would otherwise equal the key of any untitled
    // submenu on the path.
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
    // The matches are in breadth-first order, so the first is one of the least deeply nested.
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

// The exact comparison goes through the whole alias list before any approximate one, so a loose
// match on the first alias cannot beat an exact match on a later one.
std::optional<AXNode> MenuSearch::matchKeyedAliases(const QStringList& aliases, const KeyedMenuItems& items,
                                                    bool approximate) {
    if (const auto item = exactKeyedMatch(aliases, items))
        return item;
    return approximate ? approximateKeyedMatch(aliases, wordsOf(aliases), items) : std::nullopt;
}

// The words must be parallel to the aliases, one list for each. The order of the aliases decides:
// the first with a match wins, even if a later one would match more closely.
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

std::optional<AXNode> MenuSearch::walkAndMatch(const QStringList& aliases, const AXNode& menu,
                                               const QStringList& startPath, const QSet<QString>& excludedKeys) {
    // At most five levels, stopping after the menu in which 500 entries are reached, with built-in
    // plug-ins' submenus left closed.
    const QList<MenuWalkEntry> entries = collectMenuItems(menu, startPath, excludedKeys, false, 500, 5);
    const QString scope = startPath.isEmpty()
                              ? QStringLiteral("tout le menu")
                              : QStringLiteral("tout le sous-menu « %1 »").arg(startPath.join(pathSeparator));
    // Both lists stay parallel to the entries, with empty strings in place of folders, so that a
    // matched index leads straight back to its entry.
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
    // A second loop rather than a second test in the first, so that each alias has its chance by
    // name before a loose match is accepted.
    for (const QString& alias : aliases) {
        if (const auto index = bestWordMatchIndex(alias, titles, keys)) {
            context_.log(LogLevel::info, QStringLiteral("Correspondance approchée en parcourant %1 : %2 pour « %3 »")
                                             .arg(scope, entries[*index].path().join(pathSeparator), alias));
            return entries[*index].item;
        }
    }
    // French takes the singular for 0 as well as 1, hence the test below 2.
    const qsizetype count = entries.size();
    context_.log(LogLevel::info, QStringLiteral("« %1 » absent de %2 (%3 %4).")
                                     .arg(aliases.isEmpty() ? QStringLiteral("?") : aliases.first(), scope,
                                          Plural::counted(count, QStringLiteral("élément")),
                                          count < 2 ? QStringLiteral("parcouru") : QStringLiteral("parcourus")));
    return std::nullopt;
}

void MenuSearch::dumpSubmenu(const AXNode& submenu, const QString& title) {
    constexpr qsizetype chunk = 40;
    // Built-in plug-ins' submenus are opened here, so channel variants appear in the journal too,
    // unlike in the walks that look for a plug-in.
    const QList<MenuWalkEntry> entries = collectMenuItems(submenu, {}, {}, true, 400, 4);
    context_.log(LogLevel::info, QStringLiteral("Contenu du sous-menu « %1 » (%2) :")
                                     .arg(title, Plural::counted(entries.size(), QStringLiteral("élément"))));
    QStringList lines;
    // Four spaces for depth 0, twelve for depth 2, which sets the items off from the heading line.
    for (const MenuWalkEntry& entry : entries)
        lines << QString(4 * (entry.depth + 1), u' ') + entry.title;
    // 95 lines make three journal entries of 40, 40 and 15, as mid() stops at the end of the list.
    for (qsizetype start = 0; start < lines.size(); start += chunk)
        context_.log(LogLevel::info, lines.mid(start, chunk).join(u'\n'));
}

// Returns the error instead of throwing it; the caller has to throw.
InsertionError MenuSearch::menuClosedDuringSearch(const QString& pluginName) {
    context_.log(
        LogLevel::warning,
        QStringLiteral("Le menu s'est fermé pendant la recherche de « %1 » : rien n'a été inséré.").arg(pluginName));
    return InsertionError(InsertionError::Case::menuDidNotOpen);
}

} // namespace orvane::logic
