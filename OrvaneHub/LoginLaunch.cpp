/*
 * Finds a user's newest login among the system's records and judges whether it is recent; a
 * separate test looks for the command-line flag. The functions share no state.
 */
#include "OrvaneHub/LoginLaunch.h"

namespace orvane::hub {

std::optional<QDateTime> LoginLaunch::lastConsoleLoginDate(const platform::LoginRecords& records, const QString& user) {
    std::optional<QDateTime> latest;
    for (const platform::LoginRecord& record : records.userProcesses()) {
        if (record.user == user && (!latest || record.time > *latest))
            latest = record.time;
    }
    return latest;
}

bool LoginLaunch::isLoginLaunch(platform::LoginItemStatus status, const std::optional<QDateTime>& lastLogin,
                                const QDateTime& now) {
    if (status != platform::LoginItemStatus::enabled || !lastLogin)
        return false;
    // Compared in milliseconds: 100 s gives 100000 < 180000, so true, while exactly 180 s gives
    // false.
    return lastLogin->msecsTo(now) < recentLoginSeconds * 1000;
}

bool LoginLaunch::isLoginItemOpenEvent(const QStringList& arguments) {
    return arguments.contains(QStringLiteral("--login-item"));
}

} // namespace orvane::hub
