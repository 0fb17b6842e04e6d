/*
 * Holds the guard and the announced strip of one insertion; `end` clears both, so later reads find
 * no guard, strip or name.
 */
#include "LogicOrvane/driver/InsertionUnderWay.h"

namespace orvane::logic {

std::optional<QString> InsertionUnderWay::announcedName() const {
    return announced_ ? std::optional<QString>(announced_->name) : std::nullopt;
}

std::optional<AXNode> InsertionUnderWay::announcedStrip() const {
    return announced_ ? std::optional<AXNode>(announced_->strip) : std::nullopt;
}

void InsertionUnderWay::end() {
    guard_ = nullptr;
    announced_.reset();
}

} // namespace orvane::logic
