#pragma once
// The screen-recording permission that window photographs need: the silent check, the system's
// request, and the way to the System Settings pane where the user grants it. The captures and
// the capture service's checks use it.

#include "platform/ScreenCapture.h"
#include "platform/Workspace.h"

#include <QStringList>

namespace orvane {

class ScreenCapturePermission {
public:
    // The Screen Recording pane, tried in this order.
    static inline const QStringList settingsAddresses = {
        QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_ScreenCapture"),
        QStringLiteral("x-apple.systempreferences:com.apple.settings.PrivacySecurity.extension?Privacy_ScreenCapture")};

    explicit ScreenCapturePermission(platform::ScreenCapture& capture = platform::ScreenCapture::shared(),
                                     platform::Workspace& workspace = platform::Workspace::shared());

    // Never asks the user.
    bool isGranted() const { return capture_.isGranted(); }
    // May show the system's prompt.
    bool request() { return capture_.request(); }
    // True when granted; else asks (the system's prompt, the first time) and answers false: the
    // photograph that needed it fails, and a later one finds the user's answer.
    bool grantedOrAsk() {
        if (isGranted())
            return true;
        request();
        return false;
    }
    void openSettings();

private:
    platform::ScreenCapture& capture_;
    platform::Workspace& workspace_;
};

} // namespace orvane
