#pragma once
// Login records read from a utmpx database: the system's, or a file named for tests.

#include "platform/LoginRecords.h"

namespace orvane::platform {

class UtmpxLoginRecords : public LoginRecords {
public:
    // An empty file name reads the system's database.
    explicit UtmpxLoginRecords(QString file = {});

    std::vector<LoginRecord> userProcesses() const override;

private:
    QString file_;
};

} // namespace orvane::platform
