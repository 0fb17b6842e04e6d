#pragma once
// One on-screen window as the Live capture sees it, with the one-line summary that every journal
// line and error text about a window uses. Made by LiveWindows from the window list's entries.

#include "OrvaneCore/capture/WindowEntry.h"

#include <QRectF>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>
#include <optional>

namespace orvane::live {

struct LiveWindow {
    quint32 id = 0;
    qint32 ownerPID = 0;
    QString ownerName = QStringLiteral("?");
    QRectF frame; // screen points, the space of Accessibility frames
    int layer = 0;
    QString title; // empty without the screen-recording permission

    static LiveWindow fromEntry(const WindowEntry& entry);
    // None for an entry that gives no window.
    static std::optional<LiveWindow> fromInfo(const QVariantMap& info);

    // "n°8121, « Live » (pid 4310), 640×420, niveau 0, « Synth A/Audio 1 »", or ", sans titre".
    QString summary() const;

    bool operator==(const LiveWindow&) const = default;
};

} // namespace orvane::live
