#pragma once
// Room freed in a row of capsules that does not fit: the ends of their texts are cut, in the
// order given, each down to its first letter and "…". The card's badge row and the list's name
// cell give way so, the version and the name staying readable.

#include "OrvaneCore/cards/CapsuleLabel.h"

#include <QList>

namespace orvane {

class CapsuleShortening {
public:
    CapsuleShortening() = delete;

    // Shortens `labels` by up to `excess` in all; answers what is still missing, 0 or more.
    static qreal shorten(const QList<CapsuleLabel*>& labels, qreal excess);
};

} // namespace orvane
