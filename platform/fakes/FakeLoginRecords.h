#pragma once
// Login records for tests: a list the test fills.

#include "platform/LoginRecords.h"

namespace orvane::platform {

class FakeLoginRecords : public LoginRecords {
public:
    std::vector<LoginRecord> userProcesses() const override { return records; }

    std::vector<LoginRecord> records;
};

} // namespace orvane::platform
