#pragma once
// Logic's menus as element lists: a menu's items, an item found by its name or its key, a
// submenu looked at without pressing, the single presses of a menu item or of a slot's menu
// controls, and the menu paths to a utility instrument. Pure functions of the elements they are
// given; any thread.

#include "OrvaneCore/insertion/AXNode.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::logic {

// A menu's children of role "AXMenuItem", in order.
QList<AXNode> menuItems(const AXNode& menu);
// The item whose title key equals the name's key, else the first whose key begins the name's key
// or begins with it, else the first whose key contains it; none for an empty key.
std::optional<AXNode> findMenuItem(const QString& name, const QList<AXNode>& items);
// The element's first child of role "AXMenu" (its submenu, looked at without pressing).
std::optional<AXNode> menuChild(const AXNode& element);
// The titled item found by bestNameMatchIndex among the items' titles.
std::optional<AXNode> menuItemMatchingName(const QString& name, const QList<AXNode>& items);
// The loose name comparison accepts the text against one of the names.
bool matchesAnyName(const QString& text, const QStringList& names);
// The title key of Logic's Legacy submenu, in any language.
bool isLegacyTitleKey(const QString& key);
// Presses a menu command unless it is disabled (then `disabled` is the answer); a busy Logic
// (-25204) took the press all the same. None once pressed, else why not.
std::optional<QString> pressMenuCommand(const AXNode& item, const QString& name, const QString& disabled);
// A press of a menu entry; Logic often closes the menu before it answers (-25204), which counts
// as pressed. Throws pressFailed otherwise.
void pressMenuEntry(const AXNode& entry);
// The single menu-opening actions of a slot, each answering the action's code: a press of its
// list button with a 0.5 s time-out, "AXShowMenu" on the slot, a press of its menu button.
platform::ax::Error pressWithShortTimeout(const AXNode& listButton);
platform::ax::Error showMenu(const AXNode& slot);
platform::ax::Error pressMenuButton(const AXNode& menuButton);
// Menu paths to a utility, from the top of the Instrument slot's menu, built once per process: for
// Stéréo, Utility › Gain under every language's name first, then External Instrument under
// Utility, then at the top; for Mono, External Instrument first, Gain last.
const QList<QStringList>& stereoUtilityPaths();
const QList<QStringList>& monoUtilityPaths();

} // namespace orvane::logic
