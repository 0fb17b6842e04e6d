#pragma once
// The failure of a DAW session call as it leaves the insertion task, whatever the edition's
// error type: the insertion centre reports `error`, the capture passes it on.

#include "OrvaneCore/model/DAWInsertionError.h"

#include <exception>
#include <memory>

namespace orvane {

class DAWDriver;

struct InsertionFailure {
    std::shared_ptr<const DAWInsertionError> error;

    // The failure of a call that threw `raised`: the thrown DAWInsertionError itself, unchanged,
    // else the driver's insertionError() for it.
    static InsertionFailure from(std::exception_ptr raised, const DAWDriver& driver);
};

} // namespace orvane
