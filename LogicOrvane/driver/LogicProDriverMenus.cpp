// Logic's menus as the driver finds and presses them: items by name, menus opened by a press,
// the commands of the menu bar by their labels, a menu left open, and the floating windows that
// are closed after it.

#include "LogicOrvane/driver/LogicProDriver.h"
#include "LogicOrvane/driver/MenuItems.h"
#include "LogicOrvane/driver/Windows.h"
#include "OrvaneCore/model/TextNormalization.h"

#include <chrono>

namespace orvane::logic {

namespace {

using namespace std::chrono_literals;
using platform::ax::Error;

const QString pressAction = QStringLiteral("AXPress");

// The element's title key is one of the label's keys.
bool bears(const AXNode& element, LogicLabel label) {
    // Titles are compared as normalized keys. An untitled element has an empty key and is refused
    // before the lookup, so it cannot match by accident.
    const auto title = element.title();
    const QString key = title ? alphanumericKey(*title) : QString();
    return !key.isEmpty() && label.matchKeys().contains(key);
}

std::optional<AXNode> firstBearing(const QList<AXNode>& elements, LogicLabel label) {
    for (const AXNode& element : elements) {
        if (bears(element, label))
            return element;
    }
    return std::nullopt;
}

// Untitled elements keep their place as empty strings here; reportLabelNotFound drops them when it
// writes the list.
QStringList titlesOf(const QList<AXNode>& elements) {
    QStringList titles;
    for (const AXNode& element : elements)
        titles << element.title().value_or(QString());
    return titles;
}

std::optional<QString> nonEmptyTitle(const AXNode& element) {
    const auto title = element.title();
    if (title && !title->isEmpty())
        return title;
    return std::nullopt;
}

// The menu bar's items; none when the bar cannot be read.
std::optional<QList<AXNode>> menuBarItems(const AXNode& app) {
    // An unreadable bar gives no list at all, which callers tell apart from a bar that was read
    // and has no items.
    const auto bar = app.attribute(QStringLiteral("AXMenuBar"));
    const auto element = bar ? bar->asElement() : std::nullopt;
    if (!element)
        return std::nullopt;
    return AXNode(*element).children();
}

} // namespace

// The title is tried first. When no item bears a known Track title, the fifth item of the bar is
// taken by its position and its title is journalled as unlisted, so that a wrong guess can be
// traced. A bar with fewer than five items gives nothing.
std::optional<AXNode> LogicProDriver::trackMenuBarItem() {
    const auto bar = menuBarItems(app);
    if (!bar)
        return std::nullopt;
    const QList<AXNode>& items = *bar;
    if (const auto labelled = firstBearing(items, LogicLabel::trackMenu))
        return labelled;
    if (items.size() < 5)
        return std::nullopt;
    labels_.reportUnlistedLabel(LogicLabel::trackMenu, items[4].title());
    return items[4];
}

// Looks through the Track menu's own items first, then one level down in their submenus, in menu
// order. A direct item therefore wins over one of the same name in a submenu, and anything nested
// deeper is not found. The submenus are read without being opened by a press.
std::optional<AXNode> LogicProDriver::trackMenuItem(LogicLabel label) {
    const auto barItem = trackMenuBarItem();
    const auto menu = barItem ? menuChild(*barItem) : std::nullopt;
    if (!menu) {
        labels_.reportLabelNotFound(QStringLiteral("Track"), {});
        return std::nullopt;
    }
    const QList<AXNode> items = menuItems(*menu);
    if (const auto item = firstBearing(items, label))
        return item;
    for (const AXNode& item : items) {
        const auto submenu = menuChild(item);
        if (!submenu)
            continue;
        if (const auto found = firstBearing(menuItems(*submenu), label))
            return found;
    }
    labels_.reportLabelNotFound(label.primaryText(), titlesOf(items));
    return std::nullopt;
}

// Returns nothing on success and otherwise the message to show. The item's own title is preferred
// in messages and in the journal, so that they name what the user sees in Logic.
std::optional<QString> LogicProDriver::pressTrackMenuItem(LogicLabel label) {
    const auto item = trackMenuItem(label);
    if (!item)
        return QStringLiteral("« %1 » introuvable dans le menu Track").arg(label.primaryText());
    const QString name = nonEmptyTitle(*item).value_or(label.primaryText());
    if (auto failed =
            pressMenuCommand(*item, name, QStringLiteral("« %1 » est désactivé dans le menu Piste").arg(name)))
        return failed;
    log(LogLevel::info, QStringLiteral("Menu Piste › « %1 ».").arg(name));
    return std::nullopt;
}

// Follows the same convention as pressTrackMenuItem: no value means the command was pressed. The
// search is stricter, though: the menu must be found by its label, with no fallback on position,
// and the item must stand directly in that menu, since submenus are not searched.
std::optional<QString> LogicProDriver::pressMenuBarItem(LogicLabel menuLabel, LogicLabel itemLabel) {
    const auto bar = menuBarItems(app);
    if (!bar)
        return QStringLiteral("barre des menus de Logic illisible");
    const QList<AXNode>& barItems = *bar;
    const auto barItem = firstBearing(barItems, menuLabel);
    const auto menu = barItem ? menuChild(*barItem) : std::nullopt;
    if (!menu) {
        // The journal gets the titles really seen in the bar, which shows whether the label table
        // lacks this language's wording.
        labels_.reportLabelNotFound(menuLabel.primaryText(), titlesOf(barItems));
        return QStringLiteral("menu « %1 » introuvable").arg(labels_.localizedLabel(menuLabel));
    }
    const QString menuName = nonEmptyTitle(*barItem).value_or(labels_.localizedLabel(menuLabel));
    const QList<AXNode> items = menuItems(*menu);
    const auto item = firstBearing(items, itemLabel);
    if (!item) {
        labels_.reportLabelNotFound(itemLabel.primaryText(), titlesOf(items));
        return QStringLiteral("« %1 » introuvable dans le menu « %2 »")
            .arg(labels_.localizedLabel(itemLabel), menuName);
    }
    const QString name = nonEmptyTitle(*item).value_or(labels_.localizedLabel(itemLabel));
    if (auto failed = pressMenuCommand(*item, name, QStringLiteral("« %1 » est désactivé").arg(name)))
        return failed;
    log(LogLevel::info, QStringLiteral("Menu %1 › « %2 ».").arg(menuName, name));
    return std::nullopt;
}

// An open menu is looked for in two places: among the application's direct children, where an
// AXMenu without children is passed over, then around the focused element, for a menu attached
// elsewhere in the tree.
std::optional<AXNode> LogicProDriver::openMenu() const {
    for (const AXNode& child : app.children()) {
        if (child.role() == QStringLiteral("AXMenu") && !child.children().isEmpty())
            return child;
    }
    const auto focused = app.attribute(QStringLiteral("AXFocusedUIElement"));
    std::optional<AXNode> element;
    if (const auto node = focused ? focused->asElement() : std::nullopt)
        element = AXNode(*node);
    // Levels 0 to 5 test the focused element itself and up to five of its ancestors, which bounds
    // the climb.
    for (int level = 0; element && level <= 5; ++level) {
        if (element->role() == QStringLiteral("AXMenu"))
            return element;
        element = element->parent();
    }
    return std::nullopt;
}

// Gives Escape up to two goes, because sendEscape returns even when the menu is still open. The
// floating windows are closed in either case, and their count is the result.
int LogicProDriver::closeOpenMenu() {
    if (openMenu()) {
        log(LogLevel::info, QStringLiteral("Menu de Logic resté ouvert : fermeture (Échap)."));
        sendEscape();
        services_.clock.sleep(150ms);
        if (openMenu()) {
            sendEscape();
            services_.clock.sleep(150ms);
        }
    }
    return closePluginWindows();
}

// Closes windows other than the project's and returns how many close buttons were pressed,
// whatever the presses answered.
int LogicProDriver::closePluginWindows() {
    const auto project = projectWindow(app);
    int closed = 0;
    for (const AXNode& window : elementList(app.attribute(QStringLiteral("AXWindows")))) {
        if (window == project)
            continue;
        // Keeps other open projects, whose standard windows carry the .logicx name. It also
        // protects the project when projectWindow found none, since the comparison above then
        // matches nothing.
        if (isStandardWindow(window) && window.title().value_or(QString()).contains(QLatin1String(".logicx")))
            continue;
        // The driver never answers Logic's questions for the user.
        if (isLogicQuestion(window))
            continue;
        // A window without a close button is left open and not counted.
        const auto button = window.attribute(QStringLiteral("AXCloseButton"));
        if (const auto element = button ? button->asElement() : std::nullopt) {
            AXNode(*element).perform(pressAction);
            ++closed;
        }
    }
    return closed;
}

} // namespace orvane::logic
