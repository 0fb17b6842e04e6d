/*
 * Builds an accessibility tree from a LiveLayout and tells whether a point falls in one of the
 * windows. update() assembles the main window's subtree first, then empties the root, attaches the
 * new windows and last replaces the list of frames under its mutex. The root's window attributes
 * are getters over its children, so they follow a rebuild without being set again. offerMouse()
 * reads the frames, not the tree.
 */
#include "sim/live/launcher/LiveAccessibility.h"

#include "platform/ax/Node.h"

#include <chrono>

namespace orvane::sim::live {

namespace ax = platform::ax;
using ax::Node;
using ax::Value;

namespace {

using NodePtr = std::shared_ptr<Node>;

// `frame` is relative to `origin`, the window's top left corner, and the sum is global: a frame at
// (220, 32) in a window at (100, 50) gets the position (320, 82).
NodePtr node(const QString& role, const QRect& frame, const QPoint& origin) {
    NodePtr made = Node::make(role);
    made->set(QStringLiteral("AXPosition"), Value::point(QPointF(frame.topLeft() + origin)))
        .set(QStringLiteral("AXSize"), Value::size(QSizeF(frame.size())));
    return made;
}

NodePtr window(const LiveAccessibility::Window& window, bool main) {
    // The rectangle starts at (0, 0) because the origin already carries the window's place;
    // passing window.frame itself would add it twice.
    NodePtr made = node(QStringLiteral("AXWindow"), QRect(QPoint(), window.frame.size()), window.frame.topLeft());
    made->set(QStringLiteral("AXTitle"), window.title)
        .set(QStringLiteral("AXSubrole"), "AXStandardWindow")
        .set(QStringLiteral("AXMain"), Value::boolean(main));
    return made;
}

NodePtr slider(const QString& title, const QRect& frame, const QPoint& origin) {
    NodePtr made = node(QStringLiteral("AXSlider"), frame, origin);
    made->set(QStringLiteral("AXTitle"), title).set(QStringLiteral("AXValue"), Value::real(0.5));
    return made;
}

} // namespace

LiveAccessibility::LiveAccessibility(qint32 pid) : application_(ax::Application::make(pid)) {
    const NodePtr root = application_->root();
    root->set(QStringLiteral("AXTitle"), "Live");
    const auto windows = [](const Node& root) -> std::optional<Value> {
        Value::List list;
        for (const NodePtr& child : root.children())
            list.emplace_back(child->element());
        return Value(std::move(list));
    };
    root->setGetter(QStringLiteral("AXWindows"), windows);
    // The first child answers for both the main and the focused window, so update() must attach
    // the main window before the plug-ins. Without children there is no value.
    const auto main = [](const Node& root) -> std::optional<Value> {
        const auto children = root.children();
        if (children.isEmpty())
            return std::nullopt;
        return Value(children.front()->element());
    };
    root->setGetter(QStringLiteral("AXMainWindow"), main);
    root->setGetter(QStringLiteral("AXFocusedWindow"), main);
}

void LiveAccessibility::update(const Window& main, const LiveLayout& layout, const QList<Window>& plugins,
                               const LiveState::Behaviour& behaviour) {
    application_->setResponseTime(std::chrono::milliseconds(behaviour.responseMilliseconds));
    const QPoint origin = main.frame.topLeft();
    const NodePtr mainWindow = window(main, true);
    if (layout.browser)
        mainWindow->addChild(node(QStringLiteral("AXGroup"), *layout.browser, origin))
            ->set(QStringLiteral("AXIdentifier"), "Browser");
    const NodePtr view = mainWindow->addChild(node(QStringLiteral("AXGroup"), layout.mainView, origin));
    view->set(QStringLiteral("AXIdentifier"), layout.arrangement ? "ArrangementView" : "SessionView");
    // The layout points into the state it was made from, so that state must still exist during
    // this call.
    for (const LiveLayout::Track& track : layout.tracks)
        view->addChild(node(QStringLiteral("AXGroup"), track.frame, origin))
            ->set(QStringLiteral("AXTitle"), track.track->name)
            .set(QStringLiteral("AXSelected"), Value::boolean(track.selected));
    if (layout.deviceZone) {
        const NodePtr zone = mainWindow->addChild(node(QStringLiteral("AXGroup"), *layout.deviceZone, origin));
        if (behaviour.zoneIdentifier)
            zone->set(QStringLiteral("AXIdentifier"), "TrackView");
        for (qsizetype n = 0; n < layout.devices.size(); ++n) {
            const LiveLayout::Device& box = layout.devices[n];
            const NodePtr device = zone->addChild(node(QStringLiteral("AXGroup"), box.frame, origin));
            if (behaviour.deviceTitles)
                device->set(QStringLiteral("AXTitle"), box.device->name);
            // The index is the place in the chain, from 0, so a device's identifier changes when
            // one before it is removed.
            if (behaviour.deviceIdentifiers)
                device->set(QStringLiteral("AXIdentifier"), QStringLiteral("TrackView.Device[%1]").arg(n));
            // This slider carries the device's name even when deviceTitles is off, as that flag
            // governs only the group's title.
            device->addChild(slider(box.device->name, box.titleBar, origin));
            for (const LiveLayout::Control& control : box.controls)
                device->addChild(slider(control.title, control.frame, origin));
        }
    }

    const NodePtr root = application_->root();
    root->removeAllChildren();
    // The frames are collected even when behaviour.windows is false: the tree then has no window,
    // yet offerMouse() still takes points inside them.
    QList<QRect> frames{main.frame};
    if (behaviour.windows)
        root->addChild(mainWindow);
    for (const Window& plugin : plugins) {
        if (behaviour.windows)
            root->addChild(window(plugin, false));
        frames.append(plugin.frame);
    }
    std::lock_guard lock(framesMutex_);
    frames_ = frames;
}

void LiveAccessibility::receiveKey(quint16, quint64, bool) {}

bool LiveAccessibility::offerMouse(Mouse kind, QPointF point, bool) {
    if (!known(kind))
        return false;
    std::lock_guard lock(framesMutex_);
    // QRectF counts its edges as inside, so a frame at x 100 and 200 wide takes points from 100 to
    // 300, both included.
    for (const QRect& frame : frames_)
        if (QRectF(frame).contains(point))
            return true;
    return false;
}

} // namespace orvane::sim::live
