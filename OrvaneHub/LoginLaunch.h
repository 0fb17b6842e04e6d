#pragma once
// Telling a launch at login from any other: the login item is enabled and the user logged in
// less than three minutes ago, or the program was started with "--login-item" (what the
// autostart entry passes, standing for the system's login-item open event).

#include "platform/LoginItemStatus.h"
#include "platform/LoginRecords.h"

#include <QDateTime>
#include <QStringList>
#include <optional>

namespace orvane::hub {

class LoginLaunch {
public:
    LoginLaunch() = delete;

    static constexpr qint64 recentLoginSeconds = 180;

    // The latest login of `user` among the records (any line: Linux has no "console" line).
    static std::optional<QDateTime> lastConsoleLoginDate(const platform::LoginRecords& records, const QString& user);
    // Enabled, and a login less than 180 s before `now` (a login in the future counts as recent).
    static bool isLoginLaunch(platform::LoginItemStatus status, const std::optional<QDateTime>& lastLogin,
                              const QDateTime& now);
    static bool isLoginItemOpenEvent(const QStringList& arguments);
};

} // namespace orvane::hub
