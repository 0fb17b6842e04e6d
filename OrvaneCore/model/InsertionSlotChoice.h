#pragma once
// One extra "insert into" entry a driver offers in a plug-in's context menu: its menu text and
// the slot kind the insertion is then forced into.

#include "OrvaneCore/model/InsertionSlot.h"

#include <QHashFunctions>
#include <QString>

namespace orvane {

struct InsertionSlotChoice {
    QString title{};
    InsertionSlot slot{};

    bool operator==(const InsertionSlotChoice&) const = default;
};

inline size_t qHash(const InsertionSlotChoice& choice, size_t seed = 0) {
    return qHashMulti(seed, choice.title, choice.slot);
}

} // namespace orvane
