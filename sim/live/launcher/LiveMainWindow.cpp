/*
 * Paints the whole window from a stored copy of the state. setState() replaces the copy and asks
 * for a repaint; paintEvent() computes the layout anew from that copy and the current size. It
 * paints from back to front: background, control bar, browser, tracks, Master column, then the
 * device zone with its placeholder or devices. Moves and resizes are passed on as frameChanged().
 */
#include "sim/live/launcher/LiveMainWindow.h"

#include "sim/live/launcher/NameColour.h"

#include <QPainter>

namespace orvane::sim::live {

namespace {

const QColor background(0x2b, 0x2b, 0x2b);
const QColor panel(0x36, 0x36, 0x36);
const QColor line(0x1e, 0x1e, 0x1e);
const QColor text(0xdc, 0xdc, 0xdc);
const QColor selection(0xff, 0xa5, 0x3c);
const QColor clipSlot(0x44, 0x44, 0x44);

void drawText(QPainter& painter, const QRect& frame, const QString& words, int flags = Qt::AlignLeft) {
    painter.setPen(text);
    // The margins of 6 and 4 make up the 10 taken off the width below, so the shortened text fits
    // the adjusted rectangle.
    painter.drawText(frame.adjusted(6, 0, -4, 0), int(flags) | Qt::AlignVCenter | Qt::TextSingleLine,
                     painter.fontMetrics().elidedText(words, Qt::ElideRight, frame.width() - 10));
}

void drawBrowser(QPainter& painter, const QRect& frame) {
    painter.fillRect(frame, panel);
    painter.fillRect(QRect(frame.right(), frame.top(), 1, frame.height()), line);
    static const QStringList sections{"Sounds",       "Drums",        "Instruments", "Audio Effects",
                                      "MIDI Effects", "Max for Live", "Plug-ins",    "Clips",
                                      "Samples",      "Grooves",      "Templates"};
    for (int i = 0; i < sections.size(); ++i)
        drawText(painter, QRect(frame.left(), frame.top() + 8 + i * 24, frame.width(), 24), sections[i]);
}

void drawTrack(QPainter& painter, const LiveLayout::Track& track, bool arrangement) {
    const QRect frame = track.frame;
    // The header is the left 160 pixels of a row in the Arrangement, and the top strip of a column
    // in the Session.
    const QRect header = arrangement ? QRect(frame.left(), frame.top(), 160, frame.height())
                                     : QRect(frame.left(), frame.top(), frame.width(), LiveLayout::trackHeaderHeight);
    painter.fillRect(header.adjusted(1, 1, -1, -1), track.selected ? selection : NameColour::of(track.track->name));
    drawText(painter, header, track.track->name);
    if (arrangement) {
        painter.fillRect(QRect(frame.left(), frame.bottom(), frame.width(), 1), line);
        return;
    }
    painter.fillRect(QRect(frame.right(), frame.top(), 1, frame.height()), line);
    // A slot is drawn only if it ends above the column's last pixel row. With header.bottom() at
    // 55 and frame.bottom() at 100, the slot at 61 ends by 81 and is drawn; the next, at 87, would
    // reach 107 and is not.
    for (int y = header.bottom() + 6; y + 20 < frame.bottom(); y += 26)
        painter.fillRect(QRect(frame.left() + 6, y, frame.width() - 12, 20), clipSlot);
}

void drawDevice(QPainter& painter, const LiveLayout::Device& box) {
    const QString& name = box.device->name;
    painter.fillRect(box.frame, NameColour::of(name));
    painter.fillRect(box.titleBar, NameColour::of(name).darker(150));
    painter.setPen(line);
    // A one pixel pen makes drawRect() cover one pixel more to the right and below than the
    // rectangle's size, so the frame is shrunk to keep the outline inside the box.
    painter.drawRect(box.frame.adjusted(0, 0, -1, -1));
    if (box.device->collapsed)
        return;
    drawText(painter, box.titleBar, name);
    for (int k = 0; k < box.controls.size(); ++k) {
        const QRect& control = box.controls[k].frame;
        painter.fillRect(control, NameColour::of(name, k + 1));
        // The label is wider than its control, so it is centred on it; its 18 pixels fit in the
        // bottom margin the layout leaves under the controls.
        drawText(painter, QRect(control.center().x() - 35, control.bottom() + 4, 70, 18), box.controls[k].title,
                 Qt::AlignHCenter);
    }
}

} // namespace

LiveMainWindow::LiveMainWindow(QWidget* parent) : QWidget(parent) {
    // Qt no longer clears the background before painting, so paintEvent() must cover every pixel
    // itself, which its first fillRect() does.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void LiveMainWindow::setState(const LiveState& state) {
    state_ = state;
    setWindowTitle(state_.windowTitle());
    update();
}

void LiveMainWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QFont font = painter.font();
    // A size in pixels, unlike one in points, does not depend on the screen's resolution setting,
    // and neither does where texts are cut.
    font.setPixelSize(12);
    painter.setFont(font);
    const LiveLayout layout = this->layout();
    painter.fillRect(layout.window, background);
    painter.fillRect(layout.controlBar, panel);
    drawText(painter, layout.controlBar, QStringLiteral("120.00   4 / 4   1. 1. 1"));
    if (layout.browser)
        drawBrowser(painter, *layout.browser);
    painter.save();
    // Keeps the tracks inside the main view, where a 160 pixel Arrangement header could stick out
    // of a narrow one. The restore() below lifts the clip for the device zone.
    painter.setClipRect(layout.mainView);
    for (const LiveLayout::Track& track : layout.tracks)
        drawTrack(painter, track, layout.arrangement);
    if (layout.master) {
        // The Master is not among the state's tracks, so a local one stands in for it; drawTrack()
        // takes a pointer to it, and it must live until that call returns.
        const LiveState::Track master{QStringLiteral("Master"), false, {}};
        // Track columns may run on beneath the Master's, so it is painted after them and its
        // background covers them first.
        painter.fillRect(*layout.master, background);
        drawTrack(painter, {&master, *layout.master, false}, false);
        painter.fillRect(QRect(layout.master->left(), layout.master->top(), 1, layout.master->height()), line);
    }
    painter.restore();
    if (!layout.deviceZone)
        return;
    painter.fillRect(*layout.deviceZone, panel);
    painter.fillRect(QRect(layout.deviceZone->left(), layout.deviceZone->top(), layout.deviceZone->width(), 1), line);
    // The hint alone, as Live writes it: a frame around it would stick out of a narrower device
    // loaded there, and the difference of two pictures would take it for the device's.
    if (layout.placeholder) {
        const LiveState::Track* track = state_.selectedTrack();
        drawText(painter, *layout.placeholder,
                 track && track->midi ? QStringLiteral("Drop an Instrument or Sample Here")
                                      : QStringLiteral("Drop Audio Effects Here"),
                 Qt::AlignHCenter);
    }
    for (const LiveLayout::Device& box : layout.devices)
        drawDevice(painter, box);
}

void LiveMainWindow::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    emit frameChanged();
}

void LiveMainWindow::resizeEvent(QResizeEvent* event) {
    // The widget already has its new geometry when Qt delivers this event, so a receiver of
    // frameChanged() can read it at once.
    QWidget::resizeEvent(event);
    emit frameChanged();
}

} // namespace orvane::sim::live
