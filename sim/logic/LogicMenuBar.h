#pragma once
// The simulated Logic's menu bar: its menus (flat, as Logic ships, or with some commands nested
// deeper), the menus open, and each leaf's command, run by whoever owns the commands. Handles:
// "menuBar"; "menu/<menu>" (a bar item), "menu/<menu>/menu", "menu/<menu>/<item>",
// "menu/<menu>/<item>/menu" and "menu/<menu>/<item>/<sub>" for a submenu (and so on down). A
// pressed menu opens after the menu delay. Its callers hold the context's lock.

#include "platform/Clock.h"
#include "sim/logic/LogicScene.h"
#include "sim/logic/LogicTexts.h"

#include <QHash>
#include <QPointF>
#include <QRectF>
#include <QStringList>

#include <functional>
#include <optional>

namespace orvane::sim::logic {

class LogicContext;
class LogicProject;
class LogicTree;

class LogicMenuBar {
public:
    using Duration = platform::Clock::Duration;

    static constexpr double height = 24;

    // Where the menus keep their commands: each at the top of its menu, or nested, with Track ›
    // Other › New Software Instrument Track, Track › More › Other › Delete Track and Window › More ›
    // Open Main Window.
    enum class Layout { flat, nested };

    // `run` runs a leaf's command ("edit/undo"); `blocked` says when a modal dialog takes the presses.
    LogicMenuBar(LogicContext& context, LogicTree& tree, const LogicProject& project,
                 std::function<void(const QString& command)> run, std::function<bool()> blocked);

    // Builds the bar and its menus in the application's element.
    void build();
    // Closes the menus and builds the bar anew in `layout`.
    void setLayout(Layout layout);
    // The Undo item's title, and which commands are enabled, as the project now is.
    void refresh();
    Duration delay() const;
    void setDelay(Duration delay);

    // Opens the menu of a bar item or of a submenu's item once the delay has passed.
    void press(const QString& owner);
    // Closes the open menus but the `keep` outermost.
    void close(qsizetype keep);
    // The owners of the open menus, outermost first.
    const QStringList& open() const;
    bool anyOpen() const;

    // What a point falls on in the open menus or on the bar: an item or a menu ("…/menu"), a bar
    // item (when the application is `frontmost`), "outside" when a menu is open and the point is
    // in none, empty when no menu is open and the point is off the bar; none when the menus leave
    // the point to the windows below.
    std::optional<QString> hitTest(QPointF point, bool frontmost) const;
    // A click on a bar item or a menu item ("menu/…").
    void click(const QString& target);
    // The open menus as drawn.
    void appendTo(LogicScene& scene) const;

    LogicMenuBar(const LogicMenuBar&) = delete;
    LogicMenuBar& operator=(const LogicMenuBar&) = delete;

    // An item of the menus' table.
    struct Item;

private:
    void buildMenu(const QString& owner, const std::vector<Item>& items, QRectF frame);
    QString text(LogicTexts::Text text) const;

    LogicContext& context_;
    LogicTree& tree_;
    const LogicProject& project_;
    std::function<void(const QString&)> run_;
    std::function<bool()> blocked_;
    Layout layout_ = Layout::flat;
    Duration delay_;
    // Commands of the menu items, by handle; the submenus' items, by their owner's handle.
    QHash<QString, QString> commands_;
    QHash<QString, QRectF> frames_;
    QHash<QString, QStringList> items_;
    QStringList open_;
};

} // namespace orvane::sim::logic
