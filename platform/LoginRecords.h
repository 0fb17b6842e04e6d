#pragma once
// The system's records of user logins (utmpx): the Hub tells a launch at login from the time the
// user last logged in. UtmpxLoginRecords reads the system's database, FakeLoginRecords is the tests'.

#include <QDateTime>
#include <QString>
#include <memory>
#include <vector>

namespace orvane::platform {

struct LoginRecord {
    QString user;
    QString line;
    QDateTime time;

    bool operator==(const LoginRecord&) const = default;
};

class LoginRecords {
public:
    virtual ~LoginRecords() = default;

    // The user-process records, in the database's order; none when it cannot be read.
    virtual std::vector<LoginRecord> userProcesses() const = 0;
    // The name of the user this process runs as.
    static QString currentUserName();

    static LoginRecords& shared();
    static std::unique_ptr<LoginRecords> makeShared();
};

} // namespace orvane::platform
