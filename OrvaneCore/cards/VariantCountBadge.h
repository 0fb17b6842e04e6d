#pragma once
// The small capsule with the number of a family's variants, on cards and in the cover flow.

#include "OrvaneCore/cards/CapsuleLabel.h"

#include <QString>

namespace orvane {

struct VariantCountBadge {
    int count = 0;

    CapsuleLabel label() const;
    QString help() const;
};

} // namespace orvane
