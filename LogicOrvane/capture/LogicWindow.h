#pragma once
// One on-screen window of the running Logic Pro as the window list describes it, with the
// one-line summary that every journal line and error text about a window uses. Made by
// LogicWindowFinder from the list's entries.

#include "OrvaneCore/capture/WindowEntry.h"

#include <QRectF>
#include <QString>
#include <QtGlobal>

namespace orvane::logic {

struct LogicWindow {
    quint32 id = 0;
    QRectF frame;  // screen points, origin at the top left of the main display
    int layer = 0; // 0 is the level of document windows
    QString title; // empty when the list gives none

    static LogicWindow fromEntry(const WindowEntry& entry);

    // "n°5123, 820×540, niveau 3, « Channel EQ »"; without a title it ends after the layer.
    QString summary() const;

    bool operator==(const LogicWindow&) const = default;
};

} // namespace orvane::logic
