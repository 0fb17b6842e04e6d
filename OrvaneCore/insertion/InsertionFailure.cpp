#include "OrvaneCore/insertion/InsertionFailure.h"

#include "OrvaneCore/model/DAWDriver.h"

namespace orvane {

InsertionFailure InsertionFailure::from(std::exception_ptr raised, const DAWDriver& driver) {
    try {
        std::rethrow_exception(raised);
    } catch (const DAWInsertionError& thrown) {
        // The thrown object lives as long as `raised`; the pointer keeps it alive.
        auto keeper = std::make_shared<std::exception_ptr>(raised);
        return {std::shared_ptr<const DAWInsertionError>(keeper, &thrown)};
    } catch (...) {
        return {driver.insertionError(raised)};
    }
}

} // namespace orvane
