#include "OrvaneCore/capture/ScreenCapturePermission.h"

#include <QUrl>

namespace orvane {

ScreenCapturePermission::ScreenCapturePermission(platform::ScreenCapture& capture, platform::Workspace& workspace)
    : capture_(capture), workspace_(workspace) {}

void ScreenCapturePermission::openSettings() {
    const QUrl first(settingsAddresses.at(0));
    if (first.isValid() && workspace_.open(first))
        return;
    // What the workspace answers for the second address changes nothing.
    const QUrl second(settingsAddresses.at(1));
    if (second.isValid())
        workspace_.open(second);
}

} // namespace orvane
