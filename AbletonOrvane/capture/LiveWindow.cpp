/*
 * Turns a window-list entry into a LiveWindow, by way of the parser when it starts as a raw map,
 * and formats the line that describes it.
 */
#include "AbletonOrvane/capture/LiveWindow.h"

#include "family/French.h"

namespace orvane::live {

LiveWindow LiveWindow::fromEntry(const WindowEntry& entry) {
    LiveWindow window;
    window.id = entry.number;
    window.ownerPID = entry.ownerPID;
    window.ownerName = entry.ownerName.value_or(QStringLiteral("?"));
    window.frame = entry.bounds;
    window.layer = entry.layer;
    window.title = entry.title;
    return window;
}

std::optional<LiveWindow> LiveWindow::fromInfo(const QVariantMap& info) {
    const auto entry = WindowEntry::parse(info);
    return entry ? std::optional<LiveWindow>(fromEntry(*entry)) : std::nullopt;
}

QString LiveWindow::summary() const {
    // All values go into a single arg call, so a "%1" inside a title stays as text. Sizes lose
    // their fraction: 640.8 is shown as 640.
    return QStringLiteral("n°%1, %2 (pid %3), %4×%5, niveau %6, %7")
        .arg(QString::number(id), French::quoted(ownerName), QString::number(ownerPID),
             QString::number(qint64(frame.width())), QString::number(qint64(frame.height())), QString::number(layer),
             title.isEmpty() ? QStringLiteral("sans titre") : French::quoted(title));
}

} // namespace orvane::live
