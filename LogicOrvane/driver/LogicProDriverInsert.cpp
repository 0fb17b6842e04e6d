// The session's insertion: the insertion road run for the request, an unexpected error journalled.

#include "LogicOrvane/driver/InsertionRoad.h"
#include "LogicOrvane/driver/LogicProDriver.h"

namespace orvane::logic {

QString LogicProDriver::insert(const InsertionRequest& request) {
    return journaled([&] { return InsertionRoad(*this).insert(request); });
}

} // namespace orvane::logic
