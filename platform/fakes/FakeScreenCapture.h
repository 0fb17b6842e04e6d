#pragma once
// A screen capture for tests: the windows on screen, the permission and a failure are scripted;
// permission requests and grabs are recorded.

#include "platform/ScreenCapture.h"

#include <QHash>
#include <QList>
#include <exception>

namespace orvane::platform {

class FakeScreenCapture : public ScreenCapture {
public:
    bool isGranted() const override { return granted; }
    bool request() override;
    std::optional<WindowImage> grab(quint32 windowNumber) override;

    bool granted = true;
    bool grantsOnRequest = false;        // what the user answers the system's prompt
    QHash<quint32, WindowImage> windows; // the windows on screen, by number
    std::exception_ptr grabError;        // thrown by every grab when set

    int requests = 0;
    QList<quint32> grabs;
};

} // namespace orvane::platform
