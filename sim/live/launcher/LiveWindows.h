#pragma once
// Live's windows following the runner's state: the main window, placed once (at the
// description's frame, else at the DAW's place of the screen layout) and shown with the first
// state; a plug-in window opened for each plug-in device loaded since (unless the behaviour turns
// Live's auto-open off, and after its delay), renamed with its track and closed when the device or
// its track goes. The behaviour may also move the main window when a device loads. Each change
// rebuilds the accessibility tree.

#include "sim/live/launcher/LiveAccessibility.h"
#include "sim/live/launcher/LiveMainWindow.h"
#include "sim/live/launcher/PluginWindow.h"

#include <QObject>

#include <map>
#include <memory>
#include <set>

namespace orvane::sim::live {

class LiveWindows : public QObject {
    Q_OBJECT

public:
    explicit LiveWindows(LiveAccessibility& accessibility, QObject* parent = nullptr);
    ~LiveWindows() override;

    void apply(const LiveState& state);
    // Raises every window of Live, `window` last, when it is one of them.
    void raise(quint32 window);

    const LiveMainWindow& mainWindow() const { return *main_; }

private:
    void updateTree();

    LiveAccessibility& accessibility_;
    std::unique_ptr<LiveMainWindow> main_;
    bool shown_ = false;
    // Devices Live opens no window for: there before they could be loaded, or loaded while its
    // auto-open setting was off.
    std::set<qint64> windowless_;
    // Every device number met, to tell a load.
    std::set<qint64> seen_;
    std::map<qint64, std::unique_ptr<PluginWindow>> plugins_; // by device number
};

} // namespace orvane::sim::live
