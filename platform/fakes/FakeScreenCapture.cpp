/*
 * Records each grab before choosing its outcome: a scripted exception wins over the window, and a
 * number not in the map gives nullopt.
 */
#include "platform/fakes/FakeScreenCapture.h"

namespace orvane::platform {

bool FakeScreenCapture::request() {
    ++requests;
    if (grantsOnRequest)
        granted = true;
    return granted;
}

std::optional<ScreenCapture::WindowImage> FakeScreenCapture::grab(quint32 windowNumber) {
    grabs.append(windowNumber);
    if (grabError)
        std::rethrow_exception(grabError);
    const auto it = windows.constFind(windowNumber);
    if (it == windows.constEnd())
        return std::nullopt;
    return *it;
}

} // namespace orvane::platform
