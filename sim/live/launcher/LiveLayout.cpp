/*
 * Computes the rectangles of the main window from a state and a size, without any widget. of()
 * cuts the browser off the left and the device zone off the bottom, gives the rest to the main
 * view, then places the tracks in that view and the selected track's devices in the zone. The
 * result points to the state's tracks and devices, so it must not outlive them or a change to
 * their lists.
 */
#include "sim/live/launcher/LiveLayout.h"

#include "sim/live/launcher/NameColour.h"

namespace orvane::sim::live {

namespace {

constexpr int foldedWidth = 28;
constexpr int controlWidth = 26;
constexpr int controlTop = 40;
constexpr int controlBottomMargin = 30;

} // namespace

int LiveLayout::deviceWidth(const LiveState::Device& device) {
    if (device.collapsed)
        return foldedWidth;
    return device.name == QLatin1String("Reverb") ? 290 : 300;
}

QStringList LiveLayout::controlTitles(const QString& deviceName) {
    static const QStringList titles{QStringLiteral("Amount"), QStringLiteral("Tone"), QStringLiteral("Time"),
                                    QStringLiteral("Drive"), QStringLiteral("Dry/Wet")};
    // The remainder is 0 to 3, so the count is 2 to 5; a remainder of 1 gives Amount, Tone and
    // Time.
    const int count = 2 + int(NameColour::hash(deviceName) % 4u);
    return titles.mid(0, count);
}

LiveLayout LiveLayout::of(const LiveState& state, QSize size) {
    LiveLayout layout;
    layout.window = QRect(QPoint(0, 0), size);
    layout.controlBar = QRect(0, 0, size.width(), controlBarHeight);
    const int top = controlBarHeight;
    int left = 0;
    if (state.isVisible(QStringLiteral("Browser"))) {
        layout.browser = QRect(0, top, browserWidth, size.height() - top);
        left = browserWidth;
    }
    int bottom = size.height();
    if (state.isVisible(QStringLiteral("Detail")) && state.isVisible(QStringLiteral("Detail/DeviceChain"))) {
        layout.deviceZone = QRect(left, size.height() - deviceZoneHeight, size.width() - left, deviceZoneHeight);
        bottom = layout.deviceZone->top();
    }
    layout.mainView = QRect(left, top, size.width() - left, bottom - top);
    // The Session wins when both views are visible, and also when neither is.
    layout.arrangement = state.isVisible(QStringLiteral("Arranger")) && !state.isVisible(QStringLiteral("Session"));

    for (qsizetype i = 0; i < state.tracks.size(); ++i) {
        const int offset = int(i);
        const QRect frame = layout.arrangement
                                ? QRect(left, top + offset * 60, layout.mainView.width(), 60)
                                : QRect(left + offset * trackWidth, top, trackWidth, layout.mainView.height());
        // A track wholly outside the main view keeps its entry with an empty frame, so the list
        // matches state.tracks index by index.
        layout.tracks.append({&state.tracks[i], frame.intersected(layout.mainView), state.selected == offset});
    }

    // QRect::right() is the last pixel inside, hence the + 1: a view at 220 and 780 wide has
    // right() 999, and the column starts at 876.
    if (!layout.arrangement && layout.mainView.width() > trackWidth)
        layout.master = QRect(layout.mainView.right() + 1 - trackWidth, top, trackWidth, layout.mainView.height());

    const LiveState::Track* selected = state.selectedTrack();
    if (!layout.deviceZone || !selected)
        return layout;
    const QRect zone = *layout.deviceZone;
    int x = zone.left() + deviceMargin;
    const int y = zone.top() + deviceMargin;
    const int height = zone.height() - 2 * deviceMargin;
    if (selected->devices.isEmpty()) {
        layout.placeholder = QRect(x, y, 300, height);
        return layout;
    }
    for (const LiveState::Device& device : selected->devices) {
        Device box{
            &device, QRect(x, y, deviceWidth(device), height), QRect(x, y, deviceWidth(device), deviceTitleHeight), {}};
        if (!device.collapsed) {
            const QStringList titles = controlTitles(device.name);
            // Controls are centred in equal steps. A device 300 wide with two controls has steps
            // of (300 - 12) / 2 = 144, so they start 6 + 59 = 65 and 209 from its left.
            const int step = (box.frame.width() - 2 * deviceMargin) / int(titles.size());
            for (int k = 0; k < titles.size(); ++k)
                box.controls.append(
                    {titles[k], QRect(x + deviceMargin + k * step + (step - controlWidth) / 2, y + controlTop,
                                      controlWidth, height - controlTop - controlBottomMargin)});
        }
        layout.devices.append(box);
        x += box.frame.width() + deviceGap;
    }
    return layout;
}

} // namespace orvane::sim::live
