#pragma once
// Numeric comparison of application version strings, used to put the newest copy first.

#include <QString>
#include <compare>
#include <optional>

namespace orvane::family {

class AppVersion {
public:
    // Runs of ASCII digits compare by value (then the shorter run first, so "7" < "07"); every
    // other character compares as text, case-sensitively. An absent version counts as `absent`
    // ("0" for the family's copies, the empty text where a missing version must sort last).
    static std::strong_ordering compare(const std::optional<QString>& a, const std::optional<QString>& b,
                                        QStringView absent = u"0");
};

} // namespace orvane::family
