#pragma once
// A group of the DAW's own devices that the user can show or hide apart from the other native
// devices (Live's Max for Live devices). Listed by the native catalogue; a native record belongs
// to it when its nativeCategory equals `id`, which also keys the user's choice.

#include <QHashFunctions>
#include <QString>

namespace orvane {

struct NativeOptionalCategory {
    QString id{};
    QString title{}; // next to the switch and in the insertion start line
    QString symbolName{};
    QString help{}; // the switch's explanation
    bool shownByDefault = false;

    bool operator==(const NativeOptionalCategory&) const = default;
};

inline size_t qHash(const NativeOptionalCategory& c, size_t seed = 0) {
    return qHashMulti(seed, c.id, c.title, c.symbolName, c.help, c.shownByDefault);
}

} // namespace orvane
