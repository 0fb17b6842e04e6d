#pragma once
// Opening a program at login (the main-application login item on macOS): its status, register,
// unregister and the system's settings for it. XdgAutostartLoginItem is the Linux one, an entry
// in the desktop's autostart folder; FakeLoginItemService the tests'.

#include "platform/FileWriteError.h"
#include "platform/LoginItemStatus.h"

#include <memory>
#include <optional>

namespace orvane::platform {

class LoginItemService {
public:
    virtual ~LoginItemService() = default;

    virtual LoginItemStatus status() const = 0;
    virtual std::optional<FileWriteError> registerItem() = 0;
    virtual std::optional<FileWriteError> unregisterItem() = 0;
    // Shows where the user allows or refuses login items.
    virtual void openSystemSettings() = 0;

    static LoginItemService& shared();
    static std::unique_ptr<LoginItemService> makeShared();
};

} // namespace orvane::platform
