/*
 * Keeps the windows on screen in step with the latest state. apply() gives the state to the main
 * window, picks out the device numbers not met before, then closes, opens or retitles plug-in
 * windows by device number. It ends in updateTree(), which describes the visible windows to the
 * accessibility object, as does a frameChanged from the main window. raise() changes only the
 * stacking order.
 */
#include "sim/live/launcher/LiveWindows.h"

#include "sim/app/ScreenLayout.h"

#include <QTimer>
#include <QWindow>

namespace orvane::sim::live {

namespace {

// Plug-in windows open over the main window's Session view, each a little lower and to the right
// of the one before, never over the device chain, whose picture Live's device capture takes.
constexpr QPoint pluginOffset{260, 90};
constexpr int pluginCascade = 24;

} // namespace

LiveWindows::LiveWindows(LiveAccessibility& accessibility, QObject* parent)
    : QObject(parent), accessibility_(accessibility), main_(std::make_unique<LiveMainWindow>()) {
    connect(main_.get(), &LiveMainWindow::frameChanged, this, &LiveWindows::updateTree);
}

LiveWindows::~LiveWindows() = default;

void LiveWindows::apply(const LiveState& state) {
    main_->setState(state);
    const LiveState::Behaviour& behaviour = state.behaviour;
    // insert() stands to the left of || so that it runs for each device, even after a new one has
    // been found. The other way round, the second of two devices loaded together would count as a
    // fresh load at the next state.
    bool loaded = false;
    for (const LiveState::Track& track : state.tracks)
        for (const LiveState::Device& device : track.devices)
            loaded = seen_.insert(device.id).second || loaded;
    // Devices in the first state were there before Live was shown, so they go into windowless_,
    // and windowOnLoad is not applied for them.
    if (!shown_) {
        main_->setGeometry(state.window.value_or(ScreenLayout::dawMainWindow));
        main_->show();
        shown_ = true;
        windowless_ = seen_;
    } else if (loaded && behaviour.windowOnLoad) {
        main_->setGeometry(*behaviour.windowOnLoad);
    }

    std::map<qint64, QString> wanted; // device number -> track name
    std::map<qint64, QString> names;
    for (const LiveState::Track& track : state.tracks)
        for (const LiveState::Device& device : track.devices)
            if (device.isPlugin() && !windowless_.contains(device.id)) {
                wanted.emplace(device.id, track.name);
                names.emplace(device.id, device.name);
            }
    // Dropping the entry destroys its window, so a device that is gone, or whose track is, loses
    // its window here.
    std::erase_if(plugins_, [&](const auto& entry) { return !wanted.contains(entry.first); });
    for (const auto& [id, track] : wanted) {
        auto found = plugins_.find(id);
        if (found == plugins_.end()) {
            // With Live's setting off, a plug-in loaded opens no window, now or later.
            if (!behaviour.autoOpenPluginWindows) {
                windowless_.insert(id);
                continue;
            }
            auto window = std::make_unique<PluginWindow>(names.at(id));
            // Windows still waiting for their delay count too. With two held, the third opens 260
            // + 48 = 308 to the right and 90 + 48 = 138 below the main window's corner.
            const int cascade = int(plugins_.size()) * pluginCascade;
            window->move(main_->geometry().topLeft() + pluginOffset + QPoint(cascade, cascade));
            window->setTrack(track);
            PluginWindow* opening = window.get();
            plugins_.emplace(id, std::move(window));
            if (behaviour.pluginWindowDelayMilliseconds > 0) {
                // Gone with its window when the device goes first.
                QTimer::singleShot(behaviour.pluginWindowDelayMilliseconds, opening, [this, opening] {
                    opening->show();
                    updateTree();
                });
            } else {
                opening->show();
            }
        } else {
            found->second->setTrack(track);
        }
    }
    updateTree();
}

void LiveWindows::raise(quint32 window) {
    QWidget* named = nullptr;
    QList<QWidget*> windows{main_.get()};
    for (const auto& [id, plugin] : plugins_)
        if (plugin->isVisible())
            windows.append(plugin.get());
    // windowHandle() is null until a native window exists, so it is tested before its number is
    // read.
    for (QWidget* widget : windows)
        if (widget->windowHandle() && quint32(widget->windowHandle()->winId()) == window)
            named = widget;
    if (!named)
        return;
    // Raised in list order, the last one ends on top.
    windows.removeOne(named);
    windows.append(named);
    for (QWidget* widget : windows) {
        widget->raise();
        widget->activateWindow();
    }
}

void LiveWindows::updateTree() {
    if (!shown_)
        return;
    QList<LiveAccessibility::Window> plugins;
    // A window waiting for its delay stays out of the tree; its timer calls updateTree() again
    // after show().
    for (const auto& [id, plugin] : plugins_)
        if (plugin->isVisible())
            plugins.append({plugin->windowTitle(), plugin->geometry()});
    accessibility_.update({main_->windowTitle(), main_->geometry()}, main_->layout(), plugins,
                          main_->state().behaviour);
}

} // namespace orvane::sim::live
