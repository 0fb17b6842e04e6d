#pragma once
// One entry of the on-screen window list, read as outside input: a value of the wrong type counts
// as absent, whole numbers out of range saturate, and an entry without a 32-bit number, an integer
// owner or finite bounds of no negative extent, or all but transparent, is no window at all. Both
// editions' window finders read the list through it.

#include <QRectF>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>
#include <optional>

namespace orvane {

struct WindowEntry {
    // An entry at this alpha or below is invisible.
    static constexpr double invisibleAlpha = 0.01;

    quint32 number = 0;
    qint32 ownerPID = 0;
    std::optional<QString> ownerName;
    QRectF bounds; // screen points, origin at the top left of the main display
    int layer = 0; // 0 when absent
    QString title; // empty when absent

    // None for an entry that gives no window.
    static std::optional<WindowEntry> parse(const QVariantMap& entry);

    bool operator==(const WindowEntry&) const = default;
};

} // namespace orvane
