/*
 * Builds, raises, draws and removes the simulated windows beside the main one, holding each both
 * as accessibility nodes and as an entry of open_, whose order is front to back. openPlugin (for a
 * plug-in not yet open) and show end in open, which makes the nodes under "window/<n>", hangs them
 * on the application and puts the entry first. Pressing a window's close button leads to close,
 * which takes away nodes and entry together. appendTo finds the parts of a plug-in's window again
 * by handle, so the handles it asks for must match those made at opening.
 */
#include "sim/logic/LogicExtraWindows.h"

#include "platform/ax/Application.h"
#include "platform/ax/Node.h"
#include "sim/logic/LogicContext.h"
#include "sim/logic/LogicProject.h"
#include "sim/logic/LogicTexts.h"
#include "sim/logic/LogicTree.h"

#include <algorithm>
#include <utility>

namespace orvane::sim::logic {

// Context, tree and project are held by reference and must outlive this object.
LogicExtraWindows::LogicExtraWindows(LogicContext& context, LogicTree& tree, const LogicProject& project,
                                     std::function<void(const QString&, const QRectF&, const NodePtr&)> buildMixer)
    : context_(context), tree_(tree), project_(project), buildMixer_(std::move(buildMixer)) {}

// Tests the start of the name, so a longer name with this beginning counts too. An empty name does
// not, which keeps Logic's own windows out.
bool LogicExtraWindows::isDrumMachineDesigner(const QString& plugin) {
    return plugin.startsWith(QLatin1String("Drum Machine Designer"));
}

// Replaces any earlier look. A window already open keeps the copy stored in its entry, so the
// change shows only at the next opening.
void LogicExtraWindows::setLook(const QString& plugin, const LogicPluginLook& look) {
    looks_.insert(plugin, look);
}

LogicPluginLook LogicExtraWindows::look(const QString& plugin) const {
    return looks_.value(plugin);
}

// The look is asked before the open windows, so a plug-in now set to open none is not raised
// either, even if its window is still there.
void LogicExtraWindows::openPlugin(const QString& plugin) {
    if (look(plugin).opening == LogicPluginLook::Opening::never) {
        context_.record(QStringLiteral("no window %1").arg(plugin));
        return;
    }
    // Searching first keeps a plug-in to one window. Logic's own windows carry an empty plug-in
    // name, so a real name passes them by.
    const auto shown =
        std::find_if(open_.begin(), open_.end(), [&](const Open& window) { return window.plugin == plugin; });
    if (shown == open_.end()) {
        // The kind is only a filler here: wherever a plug-in name is present, frame, subrole,
        // title and drawing go by the name and ignore the kind.
        open(plugin, Kind::palette, look(plugin));
        return;
    }
    // Moves the found window to the front and keeps the order of the others: A, B, C, D with C
    // raised becomes C, A, B, D. Number, frame and opening time stay, so a view that has loaded
    // does not turn black again.
    std::rotate(open_.begin(), shown, shown + 1);
    context_.record(QStringLiteral("raise %1").arg(plugin));
}

// The empty name marks a window of Logic's own. Unlike openPlugin, each call opens another window,
// even of a kind already shown.
void LogicExtraWindows::show(Kind kind) {
    open({}, kind, {});
}

void LogicExtraWindows::open(const QString& plugin, Kind kind, const LogicPluginLook& look) {
    const QRectF main = project_.mainWindow;
    // Each new window a little lower and to the right of the one before.
    const double shift = 28.0 * double(open_.size());
    // Placed from the main window's top left corner. With two windows open the shift is 56, so a
    // plug-in's window begins 276 to the right of that corner and 196 below it.
    QRectF frame;
    if (!plugin.isEmpty())
        frame = QRectF(QPointF(main.left() + 220 + shift, main.top() + 140 + shift), look.size);
    else if (kind == Kind::secondProject)
        frame = QRectF(main.left() + 120 + shift, main.top() + 80 + shift, 1000, 640);
    else if (kind == Kind::mixer)
        frame = QRectF(main.left() + 60 + shift, main.top() + 420 + shift, 1300, 520);
    else if (kind == Kind::palette)
        frame = QRectF(main.left() + 300 + shift, main.top() + 300 + shift, 140, 90);
    else
        frame = QRectF(main.left() + 500 + shift, main.top() + 200 + shift, 400, 300);

    // The counter only grows, so a closed window's number and handle are not given out again, and
    // a press meant for it cannot reach a later window.
    const quint32 number = nextNumber_++;
    const QString handle = QStringLiteral("window/%1").arg(number);
    const NodePtr window = tree_.make(handle, QStringLiteral("AXWindow"), frame);
    // Logic's plug-in windows are standard windows to the accessibility tree, though they float.
    const bool floating =
        plugin.isEmpty() && (kind == Kind::palette || kind == Kind::transparent || kind == Kind::untitled);
    window->set(QStringLiteral("AXSubrole"), isDrumMachineDesigner(plugin) ? "AXDialog"
                                             : floating                    ? "AXFloatingWindow"
                                                                           : "AXStandardWindow");
    if (kind != Kind::untitled || !plugin.isEmpty())
        window->set(QStringLiteral("AXTitle"), title(plugin, kind));
    // buildMixer_ is called without a check and must be set before a Mixer is shown. The window
    // node exists by now but does not hang on the application yet.
    if (plugin.isEmpty() && kind == Kind::mixer)
        buildMixer_(handle + QStringLiteral("/strip"), frame, window);
    if (isDrumMachineDesigner(plugin)) {
        buildDrumMachineDesigner(handle, frame);
    } else if (!plugin.isEmpty()) {
        // The view takes what the two bands leave: in a window 300 high with a footer it begins 40
        // below the top and is 236 high. A look's height must therefore exceed the bands, 64 with
        // a footer.
        constexpr double headerBand = 40;
        constexpr double footerBand = 24;
        const double footer = look.footer ? footerBand : 0;
        window->addChild(tree_.make(handle + QStringLiteral("/header"), QStringLiteral("AXGroup"),
                                    QRectF(frame.left(), frame.top(), frame.width(), headerBand)));
        window
            ->addChild(tree_.make(
                handle + QStringLiteral("/view"), QStringLiteral("AXGroup"),
                QRectF(frame.left(), frame.top() + headerBand, frame.width(), frame.height() - headerBand - footer)))
            ->set(QStringLiteral("AXDescription"), plugin);
        if (look.footer)
            window->addChild(tree_.make(handle + QStringLiteral("/footer"), QStringLiteral("AXGroup"),
                                        QRectF(frame.left(), frame.bottom() - footerBand, frame.width(), footerBand)));
    }
    if (kind != Kind::untitled || !plugin.isEmpty()) {
        const QString closeHandle = handle + QStringLiteral("/close");
        const NodePtr button = tree_.make(closeHandle, QStringLiteral("AXButton"),
                                          QRectF(frame.topLeft() + QPointF(8, 6), QSizeF(14, 14)));
        button->set(QStringLiteral("AXSubrole"), "AXCloseButton");
        // Captures the number rather than the entry, because open_ moves its entries as windows
        // open, come to the front and close. close looks the number up afresh.
        tree_.addAction(closeHandle, QStringLiteral("AXPress"), [this, number] { close(number); });
        window->addChild(button);
        // The button is a child of the window and also the value of its AXCloseButton attribute,
        // the two ways an accessibility client can reach it.
        window->set(QStringLiteral("AXCloseButton"), button->element());
    }
    // Joined to the application last, once its children and attributes are in place.
    context_.application()->root()->addChild(window);
    // Goes in at the front. The shift was taken from the size of open_ before this, so the first
    // window has none.
    open_.insert(open_.begin(), Open{number, plugin, kind, look, frame, context_.now()});
    // Drawn again once its view has loaded.
    if (look.blackFor && *look.blackFor != LogicPluginLook::always)
        context_.after(*look.blackFor, [this] { context_.touch(); });
    context_.record(plugin.isEmpty() ? QStringLiteral("show window %1").arg(number)
                                     : QStringLiteral("open %1").arg(plugin));
}

// appendTo asks again at each drawing, so the drawn title follows a renamed stack. The first stack
// whose instrument equals the whole plug-in name gives the title; without one, the plug-in's own
// name serves.
QString LogicExtraWindows::title(const QString& plugin, Kind kind) const {
    // Drum Machine Designer's window bears its stack's name.
    if (isDrumMachineDesigner(plugin))
        for (const LogicProject::Track& track : project_.tracks)
            if (track.kind == LogicProject::Kind::stack && track.strip.instrument == plugin)
                return track.name;
    if (!plugin.isEmpty())
        return plugin;
    switch (kind) {
    case Kind::secondProject:
        return QStringLiteral("Autre.logicx - ") + LogicTexts::text(LogicTexts::Text::tracks, project_.language);
    case Kind::mixer:
        return project_.name + QStringLiteral(" - Mixer");
    case Kind::palette:
        return QStringLiteral("Palette");
    case Kind::transparent:
        return QStringLiteral("Transparente");
    case Kind::untitled:
        break;
    }
    return {};
}

// A number no longer open is ignored, so a second press on the same close button does nothing.
void LogicExtraWindows::close(quint32 number) {
    const auto shown =
        std::find_if(open_.begin(), open_.end(), [number](const Open& window) { return window.number == number; });
    if (shown == open_.end())
        return;
    const QString handle = QStringLiteral("window/%1").arg(number);
    // The node is fetched by its handle, so it must leave its parent before the tree forgets that
    // handle. The slash in the last call keeps "window/100/" from also matching
    // "window/1000/close".
    tree_.value(handle)->removeFromParent();
    tree_.remove(handle);
    tree_.removeUnder(handle + u'/');
    // Recorded before the erase, which invalidates `shown` and the name it holds.
    context_.record(shown->plugin.isEmpty() ? QStringLiteral("close window %1").arg(number)
                                            : QStringLiteral("close %1").arg(shown->plugin));
    open_.erase(shown);
}

QStringList LogicExtraWindows::handles() const {
    QStringList handles;
    for (const Open& open : open_)
        handles << QStringLiteral("window/%1").arg(open.number);
    return handles;
}

void LogicExtraWindows::appendTo(LogicScene& scene) const {
    // A handle without a frame in the tree gives an empty rectangle, so drawing goes on.
    const auto frame = [this](const QString& handle) { return tree_.frameOf(handle).value_or(QRectF()); };
    for (const Open& open : open_) {
        const bool ownLook = open.plugin.isEmpty();
        // The values are positional and must stay in the order LogicScene::Window takes them.
        LogicScene::Window window{open.number, open.frame, {}, true, 1, open.plugin, false, {}, {}, {}, false};
        window.title = title(open.plugin, open.kind);
        const QString prefix = QStringLiteral("window/%1/").arg(open.number);
        if (isDrumMachineDesigner(open.plugin)) {
            // Under Logic's title bar, its pads for a view.
            window.titleBar = true;
            window.header = frame(prefix + QStringLiteral("titleBar"));
            window.view = frame(prefix + QStringLiteral("pads"));
        } else if (!ownLook) {
            window.header = frame(prefix + QStringLiteral("header"));
            window.view = frame(prefix + QStringLiteral("view"));
            if (open.look.footer)
                window.footer = frame(prefix + QStringLiteral("footer"));
            // With blackFor at 500 ms the view is black at 499 ms and no longer at 500, so the
            // redraw that open schedules for that very delay finds it loaded. Without blackFor it
            // is not black at all.
            window.black = open.look.blackFor && context_.now() - open.opened < *open.look.blackFor;
        } else if (open.kind == Kind::secondProject || open.kind == Kind::mixer) {
            window.utility = false;
        } else if (open.kind == Kind::transparent) {
            // The window stays in the scene, in its place among the others, though nothing of it
            // is seen.
            window.opacity = 0;
        }
        scene.windows.append(window);
    }
}

// Needs the window's node in the tree under `handle`, so open makes that first. The look's footer
// plays no part in this window.
void LogicExtraWindows::buildDrumMachineDesigner(const QString& handle, const QRectF& frame) {
    // Logic's title bar, then the pads, sixteen to a row, in a scroll area below it.
    constexpr double titleBar = 28;
    tree_.value(handle)->addChild(tree_.make(handle + QStringLiteral("/titleBar"), QStringLiteral("AXGroup"),
                                             QRectF(frame.topLeft(), QSizeF(frame.width(), titleBar))));
    const QRectF area = frame.adjusted(0, titleBar, 0, 0);
    const NodePtr pads = tree_.make(handle + QStringLiteral("/pads"), QStringLiteral("AXScrollArea"), area);
    const NodePtr grid = tree_.make(handle + QStringLiteral("/pads/grid"), QStringLiteral("AXGroup"), area);
    // Column and row come from the remainder and quotient by 4, with 56-wide buttons 60 apart.
    // Index 5 lies in the second column and row, 68 right of and below the area's corner, and is
    // described as "Pad 6". Handles leave out the grid, as in "/pads/5", though the grid is the
    // parent.
    for (int pad = 0; pad < 16; ++pad)
        grid->addChild(tree_.make(handle + QStringLiteral("/pads/%1").arg(pad), QStringLiteral("AXButton"),
                                  QRectF(area.left() + 8 + 60 * (pad % 4), area.top() + 8 + 60 * (pad / 4), 56, 56)))
            ->set(QStringLiteral("AXDescription"), QStringLiteral("Pad %1").arg(pad + 1));
    pads->addChild(grid);
    tree_.value(handle)->addChild(pads);
}

} // namespace orvane::sim::logic
