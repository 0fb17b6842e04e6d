/*
 * Formats a double with std::to_chars, which ignores the locale.
 */
#include "AbletonOrvane/bridge/CDecimal.h"

#include <array>
#include <charconv>
#include <cmath>

namespace orvane::live {

QString CDecimal::fixed(double value, int decimals) {
    if (!std::isfinite(value))
        return QString::number(value);
    // The largest double has 309 digits before the point; with sign and point, 89 of the 400
    // places remain for decimals.
    std::array<char, 400> buffer{};
    const auto result =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, std::chars_format::fixed, decimals);
    if (result.ec != std::errc())
        return QString::number(value, 'f', decimals);
    return QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
}

} // namespace orvane::live
