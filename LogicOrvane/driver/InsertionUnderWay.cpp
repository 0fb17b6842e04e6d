#include "LogicOrvane/driver/InsertionUnderWay.h"

#include "LogicOrvane/driver/LogicNames.h"

namespace orvane::logic {

std::optional<QString> InsertionUnderWay::announcedName() const {
    return announced_ ? std::optional<QString>(announced_->name) : std::nullopt;
}

bool InsertionUnderWay::announcedStripShowsItsTrack() const {
    if (!announced_)
        return false;
    const std::optional<QString> shown = announced_->strip.stringAttribute(QStringLiteral("AXDescription"));
    return shown && sameTrackName(*shown, announced_->name);
}

void InsertionUnderWay::end() {
    guard_ = nullptr;
    announced_.reset();
}

} // namespace orvane::logic
