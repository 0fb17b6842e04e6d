/*
 * Checks a small store of unavailable plugin keys and one pending note. The listener is called
 * when the set of keys really changes and stays quiet when the same content comes again, while the
 * note is handed out once and then gone.
 */
#include "OrvaneCore/capture/DAWCaptureMarks.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

TEST(DAWCaptureMarksTest, TheKeysNotifyOnlyWhenTheyChange) {
    int changed = 0;
    DAWCaptureMarks marks([&] { ++changed; });
    marks.markNativeUnavailable("a");
    marks.markNativeUnavailable("a");
    EXPECT_EQ(changed, 1);
    // An equal set counts as no change, so the count stays at 1; adding b in the next call raises
    // it to 2.
    marks.setUnavailableNativeKeys({"a"});
    EXPECT_EQ(changed, 1);
    marks.setUnavailableNativeKeys({"a", "b"});
    EXPECT_EQ(marks.unavailableNativeKeys(), (QSet<QString>{"a", "b"}));
    EXPECT_EQ(changed, 2);

    marks.clearUnavailableMarks();
    marks.clearUnavailableMarks();
    EXPECT_TRUE(marks.unavailableNativeKeys().isEmpty());
    EXPECT_EQ(changed, 3);
}

TEST(DAWCaptureMarksTest, TheHiddenNoteIsTakenOnce) {
    DAWCaptureMarks marks({});
    EXPECT_EQ(marks.takePendingHiddenNote(), std::nullopt);
    marks.setPendingHiddenNote(QStringLiteral("N"));
    marks.setPendingHiddenNote(QStringLiteral("M"));
    EXPECT_EQ(marks.takePendingHiddenNote(), "M");
    EXPECT_EQ(marks.takePendingHiddenNote(), std::nullopt);
    marks.markNativeUnavailable("a");
    EXPECT_EQ(marks.unavailableNativeKeys(), QSet<QString>{"a"}) << "a piece without a listener still keeps its keys";
}

} // namespace
} // namespace orvane
