// Logic's menus as the driver finds and presses them: items by name, menus opened by a press,
// the commands of the menu bar by their labels, a menu left open, and the floating windows that
// are closed after it.

#include "LogicOrvane/driver/LogicProDriver.h"
#include "OrvaneCore/model/TextNormalization.h"

#include <chrono>

namespace orvane::logic {

namespace {

using namespace std::chrono_literals;
using platform::ax::Error;

const QString pressAction = QStringLiteral("AXPress");

std::optional<AXNode> populatedMenuChild(const AXNode& element) {
    const auto menu = LogicProDriver::menuChild(element);
    if (menu && !menu->children().isEmpty())
        return menu;
    return std::nullopt;
}

// The element's title key is one of the label's keys.
bool bears(const AXNode& element, LogicLabel label) {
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
    const auto bar = app.attribute(QStringLiteral("AXMenuBar"));
    const auto element = bar ? bar->asElement() : std::nullopt;
    if (!element)
        return std::nullopt;
    return AXNode(*element).children();
}

} // namespace

std::optional<QString> LogicProDriver::pressMenuCommand(const AXNode& item, const QString& name,
                                                        const QString& disabled) {
    if (!item.isEnabled())
        return disabled;
    item.setMessagingTimeout(1.0f);
    const Error error = item.perform(pressAction);
    if (error == Error::Success || error == Error::CannotComplete)
        return std::nullopt;
    return QStringLiteral("AXPress refusé sur « %1 » (erreur %2)").arg(name).arg(platform::ax::code(error));
}

std::optional<AXNode> LogicProDriver::menuChild(const AXNode& element) {
    for (const AXNode& child : element.children()) {
        if (child.role() == QStringLiteral("AXMenu"))
            return child;
    }
    return std::nullopt;
}

QList<AXNode> LogicProDriver::menuItems(const AXNode& menu) {
    // The list of children is this call's own: the items stay in it.
    QList<AXNode> items = menu.children();
    qsizetype kept = 0;
    for (qsizetype index = 0; index < items.size(); ++index) {
        if (items[index].role() != QStringLiteral("AXMenuItem"))
            continue;
        if (kept != index)
            items[kept] = std::move(items[index]);
        ++kept;
    }
    items.remove(kept, items.size() - kept);
    return items;
}

std::optional<AXNode> LogicProDriver::findMenuItem(const QString& name, const QList<AXNode>& items) {
    const QString wanted = alphanumericKey(name);
    if (wanted.isEmpty())
        return std::nullopt;
    QList<std::pair<AXNode, QString>> titled;
    for (const AXNode& item : items) {
        if (const auto title = item.title())
            titled.append({item, alphanumericKey(*title)});
    }
    for (const auto& [item, key] : titled) {
        if (key == wanted)
            return item;
    }
    for (const auto& [item, key] : titled) {
        if (!key.isEmpty() && (key.startsWith(wanted) || wanted.startsWith(key)))
            return item;
    }
    for (const auto& [item, key] : titled) {
        if (key.contains(wanted))
            return item;
    }
    return std::nullopt;
}

std::optional<AXNode> LogicProDriver::pressForMenu(const AXNode& element) {
    if (const auto loaded = populatedMenuChild(element))
        return loaded;
    element.setMessagingTimeout(0.5f);
    element.perform(pressAction);
    const auto deadline = services_.clock.now() + 600ms;
    do {
        if (const auto menu = populatedMenuChild(element))
            return menu;
        services_.clock.sleep(50ms);
    } while (services_.clock.now() < deadline);
    return std::nullopt;
}

Error LogicProDriver::pressWithShortTimeout(const AXNode& listButton) {
    listButton.setMessagingTimeout(0.5f);
    return listButton.perform(pressAction);
}

Error LogicProDriver::showMenu(const AXNode& slot) {
    return slot.perform(QStringLiteral("AXShowMenu"));
}

Error LogicProDriver::pressMenuButton(const AXNode& menuButton) {
    return menuButton.perform(pressAction);
}

std::optional<AXNode> LogicProDriver::slotMenuButton(const Slot& slot) {
    const QRectF zone = slot.frame.adjusted(-2, -2, 2, 2);
    const QList<AXNode> children = slot.node.children();
    QList<AXNode> candidates = children;
    for (const AXNode& child : children)
        candidates.append(child.children());
    if (const auto parent = slot.node.parent())
        candidates.append(parent->children());
    for (const AXNode& candidate : candidates) {
        const AXNode::Snapshot snapshot = candidate.snapshot();
        if (!snapshot.frame || !zone.contains(*snapshot.frame) ||
            !(snapshot.frame->width() < 0.4 * slot.frame.width()) ||
            !(snapshot.frame->center().x() > slot.frame.center().x()) || candidate == slot.node)
            continue;
        if (snapshot.role == QStringLiteral("AXMenuButton") || snapshot.role == QStringLiteral("AXPopUpButton") ||
            LogicLabel(LogicLabel::menuArrow).isWord(snapshot.summary()))
            return candidate;
    }
    return std::nullopt;
}

std::optional<QString> LogicProDriver::legacyMenuActionName(const AXNode& element) {
    QStringList custom;
    for (const QString& action : element.actionNames()) {
        if (!action.startsWith(QLatin1String("AX")))
            custom << action;
    }
    const QStringList& keys = LogicLabel(LogicLabel::legacyMenuAction).matchKeys();
    for (const QString& action : custom) {
        const QString key = alphanumericKey(action.section(u'\n', 0, 0));
        if (key.isEmpty())
            continue;
        for (const QString& legacy : keys) {
            if (key.contains(legacy))
                return action;
        }
    }
    if (custom.size() == 1)
        return custom.first();
    return std::nullopt;
}

std::optional<AXNode> LogicProDriver::trackMenuBarItem() {
    const auto bar = menuBarItems(app);
    if (!bar)
        return std::nullopt;
    const QList<AXNode>& items = *bar;
    if (const auto labelled = firstBearing(items, LogicLabel::trackMenu))
        return labelled;
    if (items.size() < 5)
        return std::nullopt;
    reportUnlistedLabel(LogicLabel::trackMenu, items[4].title());
    return items[4];
}

std::optional<AXNode> LogicProDriver::trackMenuItem(LogicLabel label) {
    const auto barItem = trackMenuBarItem();
    const auto menu = barItem ? menuChild(*barItem) : std::nullopt;
    if (!menu) {
        reportLabelNotFound(QStringLiteral("Track"), {});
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
    reportLabelNotFound(label.primaryText(), titlesOf(items));
    return std::nullopt;
}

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

std::optional<QString> LogicProDriver::pressMenuBarItem(LogicLabel menuLabel, LogicLabel itemLabel) {
    const auto bar = menuBarItems(app);
    if (!bar)
        return QStringLiteral("barre des menus de Logic illisible");
    const QList<AXNode>& barItems = *bar;
    const auto barItem = firstBearing(barItems, menuLabel);
    const auto menu = barItem ? menuChild(*barItem) : std::nullopt;
    if (!menu) {
        reportLabelNotFound(menuLabel.primaryText(), titlesOf(barItems));
        return QStringLiteral("menu « %1 » introuvable").arg(localizedLabel(menuLabel));
    }
    const QString menuName = nonEmptyTitle(*barItem).value_or(localizedLabel(menuLabel));
    const QList<AXNode> items = menuItems(*menu);
    const auto item = firstBearing(items, itemLabel);
    if (!item) {
        reportLabelNotFound(itemLabel.primaryText(), titlesOf(items));
        return QStringLiteral("« %1 » introuvable dans le menu « %2 »").arg(localizedLabel(itemLabel), menuName);
    }
    const QString name = nonEmptyTitle(*item).value_or(localizedLabel(itemLabel));
    if (auto failed = pressMenuCommand(*item, name, QStringLiteral("« %1 » est désactivé").arg(name)))
        return failed;
    log(LogLevel::info, QStringLiteral("Menu %1 › « %2 ».").arg(menuName, name));
    return std::nullopt;
}

std::optional<AXNode> LogicProDriver::openMenu() const {
    for (const AXNode& child : app.children()) {
        if (child.role() == QStringLiteral("AXMenu") && !child.children().isEmpty())
            return child;
    }
    const auto focused = app.attribute(QStringLiteral("AXFocusedUIElement"));
    std::optional<AXNode> element;
    if (const auto node = focused ? focused->asElement() : std::nullopt)
        element = AXNode(*node);
    for (int level = 0; element && level <= 5; ++level) {
        if (element->role() == QStringLiteral("AXMenu"))
            return element;
        element = element->parent();
    }
    return std::nullopt;
}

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

bool LogicProDriver::isLogicQuestion(const AXNode& window) {
    for (const char* button : {"AXDefaultButton", "AXCancelButton"}) {
        const auto value = window.attribute(QLatin1String(button));
        if (value && value->asElement())
            return true;
    }
    if (window.stringAttribute(QStringLiteral("AXSubrole")) == QStringLiteral("AXSystemDialog"))
        return true;
    for (const AXNode& child : window.children()) {
        if (child.role() == QStringLiteral("AXSheet"))
            return true;
    }
    return false;
}

int LogicProDriver::closePluginWindows() {
    const auto project = projectWindow();
    int closed = 0;
    for (const AXNode& window : elementList(app.attribute(QStringLiteral("AXWindows")))) {
        if (window == project)
            continue;
        if (isStandardWindow(window) && window.title().value_or(QString()).contains(QLatin1String(".logicx")))
            continue;
        // The driver never answers Logic's questions for the user.
        if (isLogicQuestion(window))
            continue;
        const auto button = window.attribute(QStringLiteral("AXCloseButton"));
        if (const auto element = button ? button->asElement() : std::nullopt) {
            AXNode(*element).perform(pressAction);
            ++closed;
        }
    }
    return closed;
}

} // namespace orvane::logic
