/*
 * Checks byte counts written as French text in units of 1024, with rounding and plural.
 */
#include "platform/text/ByteCountText.h"

#include <gtest/gtest.h>

namespace orvane::platform {
namespace {

TEST(ByteCountTextTest, MemoryStyle) {
    // Decimals grow with the unit: 1536 bytes are 1.5 Ko, shown as 2, while Mo keeps one decimal
    // and Go two, without trailing zeros.
    const struct {
        quint64 bytes;
        const char* text;
    } cases[] = {
        {0, "0 octet"},
        {1, "1 octet"},
        {1023, "1023 octets"},
        {1024, "1 Ko"},
        {1536, "2 Ko"},
        {1048064, "1 Mo"}, // 1 023,5 Ko rounds up into the next unit
        {1572864, "1,5 Mo"},
        {10 * 1048576ull, "10 Mo"},
        {1288490189ull, "1,2 Go"},
        {1325606257ull, "1,23 Go"},
        {5ull << 40, "5 To"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ByteCountText::memory(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
}

} // namespace
} // namespace orvane::platform
