/*
 * Binds the process interface to its Linux implementation outside the header, whose users depend
 * on neither.
 */
#include "platform/ProcessTable.h"

#include "platform/LinuxProcessTable.h"
#include "platform/SharedInstance.h"

namespace orvane::platform {

ProcessTable& ProcessTable::shared() {
    return SharedInstance<ProcessTable>::get();
}

// The caller owns the new table.
std::unique_ptr<ProcessTable> ProcessTable::makeShared() {
    return std::make_unique<LinuxProcessTable>();
}

} // namespace orvane::platform
