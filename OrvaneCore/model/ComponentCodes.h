#pragma once
// The three registry codes of an Audio Unit (type, subtype, manufacturer), each a
// four-character code. The identity by which the system's registry knows a component.

#include <QHashFunctions>
#include <QString>
#include <QtGlobal>

namespace orvane {

struct ComponentCodes {
    quint32 type = 0;
    quint32 subtype = 0;
    quint32 manufacturer = 0;

    // "aufx/abcd/Manu".
    QString displayText() const;

    bool operator==(const ComponentCodes&) const = default;
};

inline size_t qHash(const ComponentCodes& codes, size_t seed = 0) {
    return qHashMulti(seed, codes.type, codes.subtype, codes.manufacturer);
}

} // namespace orvane
