#pragma once
// Live's accessibility tree, served under the launcher's pid: the application's "AXWindows" are
// the main window and the plug-in windows (AXWindow, title, frame). The main window holds the
// Session (or Arrangement) view, identified "SessionView" (or "ArrangementView"), and while the
// device chain shows, "TrackView" with a group per device titled like it and identified
// "TrackView.Device[n]", holding a slider titled like the device and one per control. Frames are
// global, in the window list's space. The window's behaviour may leave the devices' titles or
// identifiers out, the zone's identifier, or every window (Live refused), and slow every
// request down. Rebuilt on the GUI thread at each change; read by the server's threads. Input is
// taken for a point inside one of its windows and has no effect.

#include "platform/InputReceiver.h"
#include "platform/ax/Application.h"
#include "sim/live/launcher/LiveLayout.h"

#include <QList>
#include <QRect>
#include <QString>

#include <memory>
#include <mutex>

namespace orvane::sim::live {

class LiveAccessibility : public platform::InputReceiver {
public:
    struct Window {
        QString title;
        QRect frame; // global
    };

    explicit LiveAccessibility(qint32 pid);

    std::shared_ptr<platform::ax::Application> application() const { return application_; }
    // The tree of the main window (laid out by `layout`) and the plug-in windows, front first.
    void update(const Window& main, const LiveLayout& layout, const QList<Window>& plugins,
                const LiveState::Behaviour& behaviour = {});

    void receiveKey(quint16 keyCode, quint64 flags, bool down) override;
    bool offerMouse(Mouse kind, QPointF point, bool frontmostOnly) override;

private:
    std::shared_ptr<platform::ax::Application> application_;
    std::mutex framesMutex_;
    QList<QRect> frames_;
};

} // namespace orvane::sim::live
