#pragma once
// In-memory user defaults for tests, counting the writes a store makes.

#include "platform/UserDefaults.h"

#include <atomic>

namespace orvane::platform {

class FakeUserDefaults : public UserDefaults {
public:
    int writes() const { return writes_.load(); }

protected:
    void persist(const QVariantMap&) override { ++writes_; }

private:
    std::atomic<int> writes_ = 0;
};

} // namespace orvane::platform
