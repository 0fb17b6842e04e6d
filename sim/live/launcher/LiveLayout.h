#pragma once
// Where Live's main window puts things, in points of the window (one point one pixel), for its
// picture and its accessibility tree alike: the control bar along the top, the browser at the
// left while shown, the Session (or Arrangement) view, and at the bottom, while the detail view
// shows the device chain, the selected track's devices side by side. A chain wider than the
// window goes on past its right border, where the picture cuts it.

#include "sim/live/launcher/LiveState.h"

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

namespace orvane::sim::live {

struct LiveLayout {
    static constexpr int controlBarHeight = 32;
    static constexpr int browserWidth = 220;
    static constexpr int deviceZoneHeight = 270;
    static constexpr int trackWidth = 124;
    static constexpr int trackHeaderHeight = 24;
    static constexpr int deviceMargin = 6;
    static constexpr int deviceGap = 4;
    static constexpr int deviceTitleHeight = 22;

    struct Control {
        QString title;
        QRect frame;
    };
    struct Device {
        const LiveState::Device* device = nullptr;
        QRect frame;
        QRect titleBar;
        QList<Control> controls;
    };
    struct Track {
        const LiveState::Track* track = nullptr;
        QRect frame;
        bool selected = false;
    };

    QRect window; // the whole content, at (0, 0)
    QRect controlBar;
    std::optional<QRect> browser;
    QRect mainView;              // the Session or the Arrangement
    bool arrangement = false;    // the Arrangement shows instead of the Session
    QList<Track> tracks;         // columns of the Session, rows of the Arrangement
    std::optional<QRect> master; // the Master track's column, at the Session's right
    std::optional<QRect> deviceZone;
    QList<Device> devices;            // the selected track's chain, in order
    std::optional<QRect> placeholder; // where the first device of an empty chain goes

    // The layout of `state` in a window of `size`; it points into `state`.
    static LiveLayout of(const LiveState& state, QSize size);
    // A device's width in the chain: Reverb 290 points, a folded device 28, any other 300.
    static int deviceWidth(const LiveState::Device& device);
    // The titles of the controls a device draws, from its name (two to five).
    static QStringList controlTitles(const QString& deviceName);
};

} // namespace orvane::sim::live
