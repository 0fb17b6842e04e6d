/*
 * Checks the order in which AUHost tries channel layouts, written as input and output counts.
 * Stereo, mono and mono to stereo are present in each result; the name or the declared
 * capabilities only decide what comes first, or add an output-only layout.
 */
#include "OrvaneCore/capture/AUHost.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

using Layouts = QList<ChannelConfiguration>;

TEST(AUHostTest, ChannelConfigurations) {
    const struct {
        const char* name;
        // A flat list of input and output pairs. An unpaired last number is ignored: {1, 2, 0}
        // reads as 1→2 alone. Absent means nothing was declared, and the name decides.
        std::optional<QList<int>> capabilities;
        Layouts expected;
    } cases[] = {
        {"Channel EQ (m->s)", std::nullopt, {{1, 2}, {2, 2}, {1, 1}}},
        {"Compressor Mono", std::nullopt, {{1, 1}, {2, 2}, {1, 2}}},
        {"Stereo Delay", std::nullopt, {{2, 2}, {1, 1}, {1, 2}}},
        {"Plain", QList<int>{-1, -1}, {{2, 2}, {1, 1}, {1, 2}}},
        {"Plain", QList<int>{0, 2}, {{0, 2}, {2, 2}, {1, 1}, {1, 2}}},
        {"Plain", QList<int>{6, 6, 1, 6}, {{2, 2}, {1, 1}, {1, 2}}},
        {"Plain", QList<int>{-1, 1, 2, -1}, {{1, 1}, {2, 2}, {1, 2}}},
        {"Plain", QList<int>{1, 2, 0}, {{1, 2}, {2, 2}, {1, 1}}},
        {"Plain", QList<int>{-3, 2}, {{2, 2}, {1, 1}, {1, 2}}},
        {"Plain", QList<int>{}, {{2, 2}, {1, 1}, {1, 2}}},
        {"Plain", std::nullopt, {{2, 2}, {1, 1}, {1, 2}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AUHost::channelConfigurations(c.capabilities, QString::fromUtf8(c.name)), c.expected)
            << c.name << " " << (c.capabilities ? c.capabilities->size() : -1);
}

} // namespace
} // namespace orvane
