// The process-wide records the Logic capture shares with the driver: the test track, the
// once-per-run diagnostics and the legacy menu dump.

#include "LogicOrvane/capture/CaptureTestTrack.h"
#include "LogicOrvane/capture/LegacyMenuDumpOnce.h"
#include "LogicOrvane/driver/OncePerProcess.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

using namespace orvane::logic;

namespace {

// "Instrument 3" is recognised although the track was stored as "Inst 3" and has since been
// renamed: earlier names stay valid, and the two spellings count as one, as they do for
// sameTrackName in the name rules.
TEST(CaptureTestTrack, RecognisesEveryNameTheTestTrackHasBorneUntilReset) {
    CaptureTestTrack track;
    track.setValue(QStringLiteral("Inst 3"));
    track.setValue(QStringLiteral("Capture 1"));
    EXPECT_EQ(track.value(), "Capture 1");
    EXPECT_TRUE(track.isTestTrackName("Instrument 3"));
    EXPECT_TRUE(track.isTestTrackName("Capture 1"));
    EXPECT_FALSE(track.isTestTrackName("Audio 3"));

    // The current value is already "Capture 1", so this shows that noteForeign checks the earlier
    // names too and drops one the track has borne.
    track.noteForeign("Instrument 3");
    EXPECT_EQ(track.foreign(), std::nullopt);
    track.noteForeign("Basse");
    EXPECT_EQ(track.foreign(), "Basse");

    // A layout and a start are stored as well, so that reset has something to clear in each record
    // read below.
    track.setLayout(CaptureTestTrack::Layout{"Basse", 1, 4, 5, 0});
    track.setStart(CaptureTestTrack::Start{"Basse", 1, 4, {"Basse", "Batterie"}});
    track.reset();
    EXPECT_EQ(track.value(), std::nullopt);
    EXPECT_EQ(track.foreign(), std::nullopt);
    EXPECT_TRUE(track.seen().isEmpty());
    EXPECT_EQ(track.layout(), std::nullopt);
    EXPECT_EQ(track.start(), std::nullopt);
    EXPECT_FALSE(track.isTestTrackName("Inst 3"));
}

TEST(CaptureTestTrack, AStoredLayoutGivesTwoReselections) {
    CaptureTestTrack track;
    EXPECT_EQ(track.takeReselection(), std::nullopt);
    track.setLayout(CaptureTestTrack::Layout{"Basse", 1, 4, 5, 0});
    // The layout passed in holds no 2: storing it is what grants the two reselections.
    EXPECT_EQ(track.layout()->reselectionsLeft, 2);
    EXPECT_EQ(track.takeReselection(), 1);
    EXPECT_EQ(track.takeReselection(), 2);
    EXPECT_EQ(track.takeReselection(), std::nullopt);
    EXPECT_EQ(track.layout()->reselectionsLeft, 0);
    // The layout read back has 0 left, yet storing it again starts the count over at 1.
    track.setLayout(track.layout());
    EXPECT_EQ(track.takeReselection(), 1);
}

TEST(LegacyMenuDumpOnce, OneOfManyThreadsDumpsUntilTheNextBatch) {
    LegacyMenuDumpOnce dump;
    std::atomic<int> dumps = 0;
    std::vector<std::thread> threads;
    for (int index = 0; index < 8; ++index)
        threads.emplace_back([&] {
            // Eight threads race for the mark and one may get true. The lambdas hold references to
            // dump and dumps, so the joins must come before the count is read.
            if (dump.markDone())
                ++dumps;
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(dumps, 1);
    EXPECT_TRUE(dump.isDone());
    dump.reset();
    EXPECT_TRUE(dump.markDone());
    EXPECT_FALSE(dump.markDone());
}

TEST(OncePerProcess, AKeyIsNewOnce) {
    OncePerProcess once;
    EXPECT_TRUE(once.insert("label|pistes"));
    EXPECT_FALSE(once.insert("label|pistes"));
    EXPECT_TRUE(once.contains("label|pistes"));
    // "label|piste" begins the stored "label|pistes" and is still new: keys are compared whole.
    EXPECT_TRUE(once.insert("label|piste"));
}

} // namespace
