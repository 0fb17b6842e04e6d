#pragma once
// A login item for tests: the status is a field, register and unregister can fail on demand, and
// every call is counted.

#include "platform/LoginItemService.h"

namespace orvane::platform {

class FakeLoginItemService : public LoginItemService {
public:
    LoginItemStatus status() const override { return currentStatus; }
    std::optional<FileWriteError> registerItem() override {
        ++registrations;
        if (!registerError)
            currentStatus = statusAfterRegister;
        return registerError;
    }
    std::optional<FileWriteError> unregisterItem() override {
        ++unregistrations;
        if (!unregisterError)
            currentStatus = LoginItemStatus::notRegistered;
        return unregisterError;
    }
    void openSystemSettings() override { ++settingsOpened; }

    LoginItemStatus currentStatus = LoginItemStatus::notRegistered;
    LoginItemStatus statusAfterRegister = LoginItemStatus::enabled;
    std::optional<FileWriteError> registerError;
    std::optional<FileWriteError> unregisterError;
    int registrations = 0;
    int unregistrations = 0;
    int settingsOpened = 0;
};

} // namespace orvane::platform
