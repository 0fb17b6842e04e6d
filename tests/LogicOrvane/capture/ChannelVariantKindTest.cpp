// The channel variant kind read from the end of a plug-in name.

#include "LogicOrvane/capture/ChannelVariantKind.h"

#include <gtest/gtest.h>

using namespace orvane::logic;

namespace {

TEST(ChannelVariantKind, ReadsTheVariantSuffixOfTheName) {
    // The suffix has to close the name, apart from trailing spaces, and follow some text. A target
    // of 3 or more channels is surround, so (1->3) counts while (1->2) and (2->2) do not. The
    // single codes (s) and (m) give none: a variant is reported for a change from mono to stereo
    // or for surround, not for plain mono or stereo.
    const struct {
        const char* name;
        ChannelVariantKind kind;
    } cases[] = {
        {"Tape Delay (m->s)", ChannelVariantKind::monoToStereo},
        {"Tape Delay (m->s)  ", ChannelVariantKind::monoToStereo},
        {"Space Designer (5->6)", ChannelVariantKind::surround},
        {"Space Designer (1->3)", ChannelVariantKind::surround},
        {"Tape Delay (2->2)", ChannelVariantKind::none},
        {"Tape Delay (1->2)", ChannelVariantKind::none},
        {"Tape Delay (s)", ChannelVariantKind::none},
        {"Tape Delay (m)", ChannelVariantKind::none},
        {"Tape Delay", ChannelVariantKind::none},
        {"(m->s)", ChannelVariantKind::none},            // nothing before the suffix: no variant
        {"Tape Delay (M->S)", ChannelVariantKind::none}, // codes are case-sensitive
        {"Tape Delay (m->s) Pro", ChannelVariantKind::none},
    };
    for (const auto& c : cases)
        EXPECT_EQ(channelVariantKind(QString::fromUtf8(c.name)), c.kind) << c.name;
}

} // namespace
