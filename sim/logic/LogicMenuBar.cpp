/*
 * Turns a static table of menus into accessibility nodes, then answers presses, clicks, hit tests
 * and drawing from them. build() walks the table and, through buildMenu(), gives the items their
 * nodes and fills three maps keyed by handle: commands_ for leaves, items_ and frames_ for the
 * owners of a menu. press() and close() keep open_, the chain of open menus from the bar inwards,
 * which hitTest(), click() and appendTo() read. build() must run before refresh() or press(),
 * because both look nodes up by handle and use them at once.
 */
#include "sim/logic/LogicMenuBar.h"

#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "sim/app/ScreenLayout.h"
#include "sim/logic/LogicContext.h"
#include "sim/logic/LogicProject.h"
#include "sim/logic/LogicTree.h"

#include <chrono>
#include <utility>
#include <vector>

namespace orvane::sim::logic {

using namespace std::chrono_literals;
using platform::ax::Value;
using NodePtr = LogicTree::NodePtr;
using Text = LogicTexts::Text;

// Defined here alone, so the header can pass vectors of items by reference without exposing the
// table's layout.
struct LogicMenuBar::Item {
    QString id;
    // None: the item shows the project's name (the recent projects).
    std::optional<Text> text;
    // The shortcut's key and modifiers (0 is Command alone, 1 adds Shift); none without one.
    QString key;
    qint64 modifiers = 0;
    // When this is empty the item is a leaf and runs a command; otherwise pressing it opens these
    // items as a menu.
    std::vector<Item> submenu;
};

namespace {

constexpr double menuWidth = 280;
constexpr double itemHeight = 22;
// build() places the titles at multiples of this width and hitTest() divides by it, so both must
// use the same value.
constexpr double barItemWidth = 90;

// One title of the bar with its items. The id becomes the second part of the handles and the first
// part of the command names.
struct Menu {
    QString id;
    Text title;
    std::vector<LogicMenuBar::Item> items;
};

QString handleOf(const QString& owner, const QString& id) {
    return owner + u'/' + id;
}

// The menu bar's menus, in its order.
const std::vector<Menu>& menus(LogicMenuBar::Layout layout) {
    using Item = LogicMenuBar::Item;
    // The ids are more than labels: handles and commands are composed from them, and refresh()
    // looks for "menu/edit/undo" and "track/deleteTrack" by name. Renaming one here means changing
    // those places too.
    static const std::vector<Menu> bar = {
        {QStringLiteral("apple"), Text::appleMenu, {Item{QStringLiteral("about"), Text::aboutThisMac, {}, 0, {}}}},
        {QStringLiteral("logic"),
         Text::logicProMenu,
         {Item{QStringLiteral("about"), Text::aboutLogicPro, {}, 0, {}},
          Item{QStringLiteral("quit"), Text::quitLogicPro, QStringLiteral("Q"), 0, {}}}},
        {QStringLiteral("file"),
         Text::fileMenu,
         {Item{QStringLiteral("new"), Text::newProject, QStringLiteral("N"), 0, {}},
          Item{QStringLiteral("openRecent"), Text::openRecent, {}, 0, {Item{QStringLiteral("project"), {}, {}, 0, {}}}},
          Item{QStringLiteral("save"), Text::save, QStringLiteral("S"), 0, {}}}},
        {QStringLiteral("edit"),
         Text::editMenu,
         {Item{QStringLiteral("undo"), Text::undo, QStringLiteral("Z"), 0, {}},
          Item{QStringLiteral("redo"), Text::redo, QStringLiteral("Z"), 1, {}},
          Item{QStringLiteral("undoHistory"), Text::undoHistory, {}, 0, {}}}},
        {QStringLiteral("track"),
         Text::trackMenu,
         {Item{QStringLiteral("newSoftwareInstrumentTrack"), Text::newSoftwareInstrumentTrack, {}, 0, {}},
          Item{QStringLiteral("deleteTrack"), Text::deleteTrack, {}, 0, {}},
          Item{QStringLiteral("createTrackStack"), Text::createTrackStack, {}, 0, {}}}},
        {QStringLiteral("navigate"),
         Text::navigateMenu,
         {Item{QStringLiteral("goToBeginning"), Text::goToBeginning, {}, 0, {}}}},
        {QStringLiteral("record"), Text::recordMenu, {Item{QStringLiteral("record"), Text::recordItem, {}, 0, {}}}},
        {QStringLiteral("mix"), Text::mixMenu, {Item{QStringLiteral("showMixer"), Text::showMixer, {}, 0, {}}}},
        {QStringLiteral("view"), Text::viewMenu, {Item{QStringLiteral("showLibrary"), Text::showLibrary, {}, 0, {}}}},
        {QStringLiteral("window"),
         Text::windowMenu,
         {Item{QStringLiteral("openMainWindow"), Text::openMainWindow, {}, 0, {}},
          Item{QStringLiteral("openMixer"), Text::openMixer, {}, 0, {}}}},
        {QStringLiteral("help"), Text::helpMenu, {Item{QStringLiteral("help"), Text::logicProHelp, {}, 0, {}}}},
    };
    // Derived from a copy of the flat table, so a menu that is not rearranged below stays
    // identical in both layouts.
    static const std::vector<Menu> nested = [] {
        std::vector<Menu> nestedBar = bar;
        const auto in = [](const QString& id, Text text, std::vector<Item> items) {
            return Item{id, text, {}, 0, std::move(items)};
        };
        for (Menu& menu : nestedBar) {
            if (menu.id == QLatin1String("track")) {
                // Items are picked by their position in the flat table, so reordering the Track
                // menu there changes what is nested here.
                const Item newTrack = menu.items[0], deleteTrack = menu.items[1], stack = menu.items[2];
                menu.items = {in(QStringLiteral("more"), Text::moreCommands,
                                 {in(QStringLiteral("other"), Text::otherCommands, {deleteTrack})}),
                              in(QStringLiteral("other"), Text::otherCommands, {newTrack}), stack};
            } else if (menu.id == QLatin1String("window")) {
                const Item openMain = menu.items[0], openMixer = menu.items[1];
                menu.items = {in(QStringLiteral("more"), Text::moreCommands, {openMain}), openMixer};
            }
        }
        return nestedBar;
    }();
    // Both tables are function statics, so the returned reference stays valid for callers that
    // keep it while iterating.
    return layout == LogicMenuBar::Layout::nested ? nested : bar;
}

} // namespace

LogicMenuBar::LogicMenuBar(LogicContext& context, LogicTree& tree, const LogicProject& project,
                           std::function<void(const QString&)> run, std::function<bool()> blocked)
    : context_(context), tree_(tree), project_(project), run_(std::move(run)), blocked_(std::move(blocked)),
      delay_(300ms) {}

void LogicMenuBar::build() {
    const NodePtr bar = tree_.make(QStringLiteral("menuBar"), QStringLiteral("AXMenuBar"),
                                   QRectF(0, 0, ScreenLayout::screen.width(), height));
    context_.application()->root()->addChild(bar);
    context_.application()->root()->set(QStringLiteral("AXMenuBar"), bar->element());
    double x = 0;
    for (const Menu& menu : menus(layout_)) {
        // The title's handle doubles as the owner key of its menu in frames_, items_ and open_.
        const QString owner = QStringLiteral("menu/") + menu.id;
        const NodePtr item = tree_.make(owner, QStringLiteral("AXMenuBarItem"), QRectF(x, 0, barItemWidth, height));
        item->set(QStringLiteral("AXTitle"), text(menu.title))
            .set(QStringLiteral("AXSelected"), Value::boolean(false))
            .set(QStringLiteral("AXEnabled"), Value::boolean(true));
        tree_.addAction(owner, QStringLiteral("AXPress"), [this, owner] { press(owner); });
        tree_.addAction(owner, QStringLiteral("AXCancel"), [this] { close(0); });
        bar->addChild(item);
        // The height passed is 0 because buildMenu() works it out from the number of items.
        buildMenu(owner, menu.items, QRectF(x, height, menuWidth, 0));
        x += barItemWidth;
    }
    refresh();
}

void LogicMenuBar::buildMenu(const QString& owner, const std::vector<Item>& items, QRectF frame) {
    // Four points of padding above and below the rows: three items give 8 + 22 * 3 = 74.
    frame.setHeight(8 + itemHeight * double(items.size()));
    const QString menuHandle = owner + QStringLiteral("/menu");
    const NodePtr menu = tree_.make(menuHandle, QStringLiteral("AXMenu"), frame);
    tree_.value(owner)->addChild(menu);
    frames_.insert(owner, frame);
    QStringList handles;
    double y = frame.top() + 4;
    for (const Item& item : items) {
        const QString handle = handleOf(owner, item.id);
        const QRectF itemFrame(frame.left(), y, frame.width(), itemHeight);
        const NodePtr node = tree_.make(handle, QStringLiteral("AXMenuItem"), itemFrame);
        // The title is copied into the node now, so a later change of project name or language
        // shows only after the bar is built again; refresh() retitles Undo alone.
        node->set(QStringLiteral("AXTitle"), item.text ? text(*item.text) : project_.name)
            .set(QStringLiteral("AXEnabled"), Value::boolean(true))
            .set(QStringLiteral("AXSelected"), Value::boolean(false));
        if (!item.key.isEmpty())
            node->set(QStringLiteral("AXMenuItemCmdChar"), item.key)
                .set(QStringLiteral("AXMenuItemCmdModifiers"), Value::integer(item.modifiers));
        menu->addChild(node);
        if (item.submenu.empty()) {
            // "menu/edit/undo" runs "edit/undo", and so does an item of the Edit menu's submenus.
            commands_.insert(handle, owner.section(u'/', 1, 1) + u'/' + item.id);
            // The command is looked up when the press happens. A nested leaf keeps its flat name,
            // since only the menu's id and the item's id are joined:
            // "menu/track/more/other/deleteTrack" still runs "track/deleteTrack".
            tree_.addAction(handle, QStringLiteral("AXPress"), [this, handle] { run_(commands_.value(handle)); });
        } else {
            tree_.addAction(handle, QStringLiteral("AXPress"), [this, handle] { press(handle); });
            // The submenu starts at the right edge of its parent, raised by the 4 points of
            // padding, so that its first row lines up with the item that opens it.
            buildMenu(handle, item.submenu, QRectF(frame.right(), y - 4, menuWidth, 0));
        }
        handles.append(handle);
        y += itemHeight;
    }
    items_.insert(owner, handles);
}

void LogicMenuBar::setLayout(Layout layout) {
    // Closing comes first because close() clears AXSelected on the nodes of the open menus, which
    // must still be in the tree at that point.
    close(0);
    layout_ = layout;
    if (const NodePtr bar = tree_.take(QStringLiteral("menuBar")))
        bar->removeFromParent();
    // The handles go along with the nodes, and the three maps are emptied below, so no entry of
    // the former layout can answer a hit test or a click.
    tree_.removeUnder(QStringLiteral("menu/"));
    commands_.clear();
    frames_.clear();
    items_.clear();
    build();
}

void LogicMenuBar::refresh() {
    const NodePtr undo = tree_.value(QStringLiteral("menu/edit/undo"));
    // Only the latest entry names the Undo item. An entry with an empty action leaves the plain
    // title, yet the item is enabled because the history is not empty.
    const QString last = project_.undoHistory.isEmpty() ? QString() : project_.undoHistory.last().action;
    undo->set(QStringLiteral("AXTitle"), last.isEmpty() ? text(Text::undo) : text(Text::undo) + u' ' + last)
        .set(QStringLiteral("AXEnabled"), Value::boolean(!project_.undoHistory.isEmpty()));
    // Only a selected track can be deleted.
    for (auto command = commands_.constBegin(); command != commands_.constEnd(); ++command)
        if (command.value() == QLatin1String("track/deleteTrack"))
            tree_.value(command.key())->set(QStringLiteral("AXEnabled"), Value::boolean(project_.selected != 0));
    tree_.applyFaults();
}

LogicMenuBar::Duration LogicMenuBar::delay() const {
    return delay_;
}

void LogicMenuBar::setDelay(Duration delay) {
    delay_ = delay;
}

// Whether a dialog blocks the press is asked now, not when the menu opens. The delay is also taken
// now, so setDelay() leaves a press that is already waiting unchanged.
void LogicMenuBar::press(const QString& owner) {
    if (blocked_())
        return;
    context_.after(delay_, [this, owner] {
        // A second press made during the delay finds the menu already open and must not append its
        // owner twice.
        if (open_.contains(owner))
            return;
        // A bar item replaces whatever is open; a submenu opens over its own menu.
        const qsizetype parent = open_.indexOf(owner.section(u'/', 0, -2));
        // With "menu/track" and "menu/track/more" open, pressing "menu/track/other" finds its
        // parent at index 0 and keeps one menu, so the sibling closes first. For a bar item the
        // parent would be "menu", which is never in open_, and everything closes.
        close(parent < 0 ? 0 : parent + 1);
        open_.append(owner);
        tree_.value(owner)->set(QStringLiteral("AXSelected"), Value::boolean(true));
        context_.record(QStringLiteral("menu open %1").arg(owner));
    });
}

// Menus close from the innermost outwards, so the record shows a submenu closing before its
// parent. A `keep` at or above the number open changes nothing.
void LogicMenuBar::close(qsizetype keep) {
    while (open_.size() > keep) {
        const QString owner = open_.takeLast();
        tree_.value(owner)->set(QStringLiteral("AXSelected"), Value::boolean(false));
        context_.record(QStringLiteral("menu close %1").arg(owner));
    }
}

const QStringList& LogicMenuBar::open() const {
    return open_;
}

bool LogicMenuBar::anyOpen() const {
    return !open_.isEmpty();
}

std::optional<QString> LogicMenuBar::hitTest(QPointF point, bool frontmost) const {
    // Open menus first, innermost first.
    for (auto owner = open_.crbegin(); owner != open_.crend(); ++owner) {
        // Going innermost first lets a submenu win where its frame overlaps that of its parent.
        if (!frames_.value(*owner).contains(point))
            continue;
        // An item without a frame is compared with an empty rectangle, which contains no point, so
        // it cannot be hit.
        for (const QString& item : items_.value(*owner))
            if (tree_.frameOf(item).value_or(QRectF()).contains(point))
                return item;
        // The point is on the padding or on a row that has no frame. click() ignores this handle,
        // as it is neither a command nor an owner.
        return *owner + QStringLiteral("/menu");
    }
    if (QRectF(0, 0, ScreenLayout::screen.width(), height).contains(point)) {
        // With titles 90 wide, x = 395 gives index 4, the Track menu. Past the last title the
        // index exceeds the table and the bar is hit without an item.
        const auto index = qsizetype(point.x() / barItemWidth);
        if (frontmost && index < qsizetype(menus(layout_).size()))
            return QStringLiteral("menu/") + menus(layout_)[size_t(index)].id;
        // An empty string means the bar took the point but nothing there reacts. It differs from
        // the missing value at the end, which passes the point on to the windows.
        return open_.isEmpty() ? QString() : QStringLiteral("outside");
    }
    if (!open_.isEmpty())
        return QStringLiteral("outside");
    return std::nullopt;
}

// Leaves run at once, while titles and submenu items go through press() with its check for a
// dialog and its delay. Targets such as "outside" match no branch and do nothing.
void LogicMenuBar::click(const QString& target) {
    // A click on the title of the menu that is open closes it.
    if (!open_.isEmpty() && open_.first() == target)
        close(0);
    else if (commands_.contains(target))
        run_(commands_.value(target));
    else if (items_.contains(target))
        press(target);
}

// Titles, shortcuts and enabled states are read back from the nodes rather than the table, so the
// drawing shows what the accessibility tree reports.
void LogicMenuBar::appendTo(LogicScene& scene) const {
    // A missing attribute and one that is not a string both read as empty.
    const auto string = [](const NodePtr& node, const char* name) {
        const auto value = node->value(QLatin1String(name));
        return value && value->asString() ? *value->asString() : QString();
    };
    // Outermost first, so a submenu follows its parent in the scene.
    for (const QString& owner : open_) {
        LogicScene::Menu menu{frames_.value(owner), {}};
        for (const QString& handle : items_.value(owner)) {
            const NodePtr item = tree_.value(handle);
            if (!item || tree_.isHidden(handle))
                continue;
            QString shortcut = string(item, "AXMenuItemCmdChar");
            if (!shortcut.isEmpty()) {
                const auto modifiers = item->value(QStringLiteral("AXMenuItemCmdModifiers"));
                // Redo has key Z and modifiers 1, giving "⇧⌘Z"; Undo has 0 and gives "⌘Z".
                shortcut.prepend(modifiers && modifiers->asInteger() == 1 ? QStringLiteral("⇧⌘") : QStringLiteral("⌘"));
            }
            const auto frame = tree_.frameOf(handle).value_or(QRectF());
            // An item counts as disabled only when AXEnabled is explicitly false; without the
            // attribute it is drawn enabled. The last two values say whether it has a submenu and
            // whether that submenu is open.
            menu.items.append({frame, string(item, "AXTitle"), shortcut,
                               item->value(QStringLiteral("AXEnabled")) != Value::boolean(false),
                               items_.contains(handle), open_.contains(handle)});
        }
        scene.menus.append(menu);
    }
}

QString LogicMenuBar::text(Text text) const {
    return LogicTexts::text(text, project_.language);
}

} // namespace orvane::sim::logic
