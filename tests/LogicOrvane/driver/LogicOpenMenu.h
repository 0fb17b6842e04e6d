#pragma once
// Slot menus written by hand for the driver's menu walks: trees of titles made into menu
// elements, plain or with their presses, and the one shown as Logic's open menu (the application's focused element),
// which Escape posted to the application and a pressed leaf close.

#include "platform/InputReceiver.h"
#include "platform/InputSynth.h"
#include "platform/MacKeyCodes.h"
#include "platform/ax/Application.h"
#include "platform/ax/Node.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace orvane::logic::testing {

// A menu item and, when it has items, its submenu.
struct MenuTree {
    MenuTree(const char* title, std::vector<MenuTree> items = {})
        : title(QString::fromUtf8(title)), items(std::move(items)) {}
    QString title;
    std::vector<MenuTree> items;
};

using MenuNodePtr = std::shared_ptr<platform::ax::Node>;
// What a menu built here gives each item made: its node, its tree and the title of the item whose
// submenu holds it (empty at the top).
using MenuItemMade = std::function<void(const MenuNodePtr& node, const MenuTree& item, const QString& owner)>;

// The menu of `items` under `parent`, not shown: each item titled (an empty title left out) and
// handed to `made`, its items in its submenu.
inline MenuNodePtr addMenuTree(const MenuNodePtr& parent, const std::vector<MenuTree>& items,
                               const MenuItemMade& made = {}, const QString& owner = {}) {
    const MenuNodePtr menu = parent->addChild(platform::ax::Node::make("AXMenu"));
    for (const MenuTree& item : items) {
        const MenuNodePtr node = menu->addChild(platform::ax::Node::make("AXMenuItem"));
        if (!item.title.isEmpty())
            node->set("AXTitle", item.title);
        if (made)
            made(node, item, owner);
        if (!item.items.empty())
            addMenuTree(node, item.items, made, item.title);
    }
    return menu;
}

class LogicOpenMenu : public platform::InputReceiver {
public:
    using NodePtr = std::shared_ptr<platform::ax::Node>;

    LogicOpenMenu(platform::ax::Application& app, platform::InputSynth& input, qint32 pid) : input_(input), pid_(pid) {
        app.root()->setGetter("AXFocusedUIElement",
                              [this](const platform::ax::Node&) -> std::optional<platform::ax::Value> {
                                  if (open)
                                      return platform::ax::Value(open->element());
                                  return std::nullopt;
                              });
        input_.addReceiver(pid_, *this);
    }
    ~LogicOpenMenu() override { input_.removeReceiver(pid_); }
    LogicOpenMenu(const LogicOpenMenu&) = delete;
    LogicOpenMenu& operator=(const LogicOpenMenu&) = delete;

    // The menu of `items` under `parent`, not shown. Every press is recorded in `pressed`; a
    // leaf's closes the menu and calls `onLeaf` with its title and its owner's (the title of the
    // item whose submenu holds it).
    NodePtr add(const NodePtr& parent, const std::vector<MenuTree>& items, const QString& owner = {}) {
        return addMenuTree(
            parent, items,
            [this](const NodePtr& node, const MenuTree& item, const QString& itemOwner) {
                node->addAction("AXPress",
                                [this, title = item.title, itemOwner, leaf = item.items.empty()](platform::ax::Node&) {
                                    pressed << title;
                                    if (leaf) {
                                        open.reset();
                                        if (onLeaf)
                                            onLeaf(title, itemOwner);
                                    }
                                    return platform::ax::Error::Success;
                                });
            },
            owner);
    }

    void receiveKey(quint16 keyCode, quint64, bool down) override {
        if (down && keyCode == platform::MacKeyCodes::escape)
            open.reset();
    }
    bool offerMouse(Mouse, QPointF, bool) override { return false; }

    // The menu shown, none when closed.
    NodePtr open;
    QStringList pressed;
    std::function<void(const QString& title, const QString& owner)> onLeaf;

private:
    platform::InputSynth& input_;
    qint32 pid_;
};

} // namespace orvane::logic::testing
