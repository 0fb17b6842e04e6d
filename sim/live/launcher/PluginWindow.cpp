/*
 * Draws a stand-alone window whose size, colours and text all derive from the device name, while
 * its title also follows the track.
 */
#include "sim/live/launcher/PluginWindow.h"

#include "sim/live/launcher/NameColour.h"

#include <QPainter>

namespace orvane::sim::live {

PluginWindow::PluginWindow(const QString& device, QWidget* parent) : QWidget(parent, Qt::Window), device_(device) {
    // Qt skips erasing the background, so paintEvent() has to fill the whole rectangle.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFixedSize(sizeFor(device));
}

// The height uses the quotient the width leaves over: a hash of 1000 gives 400 + 198 = 598 by 300
// + 2 = 302.
QSize PluginWindow::sizeFor(const QString& device) {
    const quint32 hash = NameColour::hash(device);
    return {400 + int(hash % 401u), 300 + int((hash / 401u) % 261u)};
}

void PluginWindow::setTrack(const QString& track) {
    setWindowTitle(device_ + QLatin1Char('/') + track);
}

void PluginWindow::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect all = rect();
    painter.fillRect(all, NameColour::of(device_));
    const QRect panel = all.adjusted(24, 24, -24, -24);
    painter.fillRect(panel, NameColour::of(device_, 1));
    QFont font = painter.font();
    font.setPixelSize(28);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(NameColour::of(device_).darker(200));
    painter.drawText(panel, Qt::AlignCenter | Qt::TextSingleLine, device_);
}

} // namespace orvane::sim::live
