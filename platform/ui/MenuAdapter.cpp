/*
 * Walks a tree of MenuItem and creates the matching QAction and QMenu objects. fill() empties the
 * menu and hands the list to addItems(), which calls addItem() per entry; sections and submenus
 * lead back to addItems(), and decorate() adds what the actions have in common. attach() and
 * popup() are two ways into fill(), one for a menu that stays, one for a menu used once.
 */
#include "platform/ui/MenuAdapter.h"

#include "platform/ui/SymbolIcons.h"

#include <QActionGroup>
#include <QKeySequence>
#include <QMenu>

namespace orvane::platform {

namespace {

void addItems(QMenu& menu, const QList<MenuItem>& items);

void decorate(QAction& action, const MenuItem& item, const QMenu& menu) {
    action.setEnabled(item.enabled);
    if (!item.help.isEmpty())
        action.setToolTip(item.help);
    if (!item.shortcuts.isEmpty()) {
        QList<QKeySequence> sequences;
        for (const QString& shortcut : item.shortcuts)
            sequences.append(QKeySequence(shortcut, QKeySequence::PortableText));
        action.setShortcuts(sequences);
    }
    if (!item.symbol.isEmpty()) {
        const QColor color = item.destructive ? QColor(0xff, 0x45, 0x3a) : menu.palette().color(QPalette::Text);
        const QPixmap pixmap = SymbolIcons::pixmap(item.symbol, 16, color, menu.devicePixelRatioF());
        if (!pixmap.isNull())
            action.setIcon(QIcon(pixmap));
    }
    // The callable is copied into the connection, since the item list may be gone when the action
    // fires. With the menu as context, the connection ends with it.
    if (item.action)
        QObject::connect(&action, &QAction::triggered, &menu, [run = item.action] { run(); });
}

void addItem(QMenu& menu, const MenuItem& item) {
    switch (item.kind) {
    case MenuItem::Kind::separator:
        menu.addSeparator();
        return;
    case MenuItem::Kind::section:
        // A section's children go into the same menu, below its heading, not into a submenu.
        menu.addSection(item.title);
        addItems(menu, item.children);
        return;
    case MenuItem::Kind::submenu:
    case MenuItem::Kind::picker: {
        QMenu* sub = menu.addMenu(item.title);
        sub->setEnabled(item.enabled);
        sub->setToolTipsVisible(true);
        if (item.kind == MenuItem::Kind::submenu) {
            addItems(*sub, item.children);
            return;
        }
        // The exclusive group unchecks the previous option when another is chosen. Its parent is
        // the submenu, so both go together.
        auto* group = new QActionGroup(sub);
        group->setExclusive(true);
        for (const MenuItem& option : item.children) {
            QAction* action = sub->addAction(option.title);
            action->setCheckable(true);
            action->setChecked(option.checked);
            group->addAction(action);
            decorate(*action, option, *sub);
        }
        return;
    }
    case MenuItem::Kind::text: {
        QAction* action = menu.addAction(item.title);
        decorate(*action, item, menu);
        // Comes after decorate(), which sets the item's own enabled state: a text line cannot be
        // chosen.
        action->setEnabled(false);
        return;
    }
    case MenuItem::Kind::toggle:
    case MenuItem::Kind::button: {
        QAction* action = menu.addAction(item.title);
        if (item.kind == MenuItem::Kind::toggle) {
            action->setCheckable(true);
            action->setChecked(item.checked);
        }
        decorate(*action, item, menu);
        return;
    }
    }
}

void addItems(QMenu& menu, const QList<MenuItem>& items) {
    for (const MenuItem& item : items)
        addItem(menu, item);
}

} // namespace

// Direct children are enough, as deeper submenus belong to these and are deleted with them.
void MenuAdapter::fill(QMenu& menu, const QList<MenuItem>& items) {
    // clear() leaves the submenus, which the menu owns as children.
    for (QMenu* sub : menu.findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        sub->deleteLater();
    menu.clear();
    menu.setToolTipsVisible(true);
    addItems(menu, items);
}

void MenuAdapter::attach(QMenu& menu, Builder build) {
    fill(menu, build());
    // The builder has been called once above before it is moved into the connection. The menu can
    // be captured by reference because it is also the context, so the call ends with it.
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu, build = std::move(build)] { fill(menu, build()); });
}

void MenuAdapter::popup(const QList<MenuItem>& items, const QPoint& global, QWidget* parent) {
    auto* menu = new QMenu(parent);
    // Without a parent, this attribute is what frees the menu.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    fill(*menu, items);
    menu->popup(global);
}

} // namespace orvane::platform
