#pragma once
// The automatic reselections of an insertion's new track after Logic went back to the start
// track: two an insertion at most.

#include <optional>

namespace orvane::logic {

class NewTrackReselections {
public:
    int count() const { return count_; }

    // A new insertion: none taken.
    void start() { count_ = 0; }
    // The number of this reselection (1, then 2); none once both are taken.
    std::optional<int> take() {
        if (count_ > 1)
            return std::nullopt;
        return ++count_;
    }

private:
    int count_ = 0;
};

} // namespace orvane::logic
