/*
 * Keeps the description's UTF-8 bytes as a member, because what() returns a pointer that must
 * outlive the call.
 */
#include "platform/ScreenCaptureError.h"

namespace orvane::platform {

// description_ is declared before what_, so it is already set when its bytes are taken.
ScreenCaptureError::ScreenCaptureError(QString description)
    : description_(std::move(description)), what_(description_.toUtf8()) {}

} // namespace orvane::platform
