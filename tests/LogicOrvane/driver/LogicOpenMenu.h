#pragma once
// Slot menus written by hand for the driver's menu walks: trees of titles made into menu
// elements, and the one shown as Logic's open menu (the application's focused element), which
// Escape posted to the application and a pressed leaf close.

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
        const NodePtr made = parent->addChild(platform::ax::Node::make("AXMenu"));
        for (const MenuTree& item : items) {
            const NodePtr node = made->addChild(platform::ax::Node::make("AXMenuItem"));
            node->set("AXTitle", item.title);
            const bool leaf = item.items.empty();
            node->addAction("AXPress", [this, title = item.title, owner, leaf](platform::ax::Node&) {
                pressed << title;
                if (leaf) {
                    open.reset();
                    if (onLeaf)
                        onLeaf(title, owner);
                }
                return platform::ax::Error::Success;
            });
            if (!leaf)
                add(node, item.items, item.title);
        }
        return made;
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
