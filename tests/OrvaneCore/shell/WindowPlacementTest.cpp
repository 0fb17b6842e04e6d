/*
 * Checks where a window opens relative to the library window and the screen, from a table of sizes
 * and rectangles. The right side is tried first, then the left, then the centre, and the result is
 * finally moved to fit the screen.
 */
#include "OrvaneCore/shell/WindowPlacement.h"

#include <QList>
#include <gtest/gtest.h>

using namespace orvane;

namespace {

TEST(WindowPlacement, BesideTheLibraryWhereThereIsRoomElseCentredOnItAlwaysOnTheScreen) {
    struct Case {
        const char* name;
        QSize size;
        std::optional<QRect> library;
        QRect screen;
        QPoint expected;
    };
    // Beside the library there is a gap of 12: 1100 + 12 = 1112 on the right, 1300 - 12 - 520 =
    // 768 on the left. In the last case the centred x of 190 is pulled back to 800 - 720 = 80, and
    // y stops at 0, the screen's top.
    const QRect fullHD(0, 0, 1920, 1080);
    const QList<Case> cases = {
        {"on its right", {720, 420}, QRect(0, 0, 1100, 750), fullHD, {1112, 0}},
        {"on its left", {520, 480}, QRect(1300, 100, 600, 700), fullHD, {768, 100}},
        {"centred on it when neither side has room", {720, 420}, QRect(400, 100, 1100, 750), fullHD, {590, 265}},
        {"kept above the screen's bottom", {520, 480}, QRect(0, 800, 1100, 250), fullHD, {1112, 600}},
        {"centred on the screen without a library", {520, 480}, std::nullopt, fullHD, {700, 300}},
        {"on a second screen", {720, 420}, QRect(1920, 0, 1100, 750), QRect(1920, 0, 1920, 1080), {3032, 0}},
        {"larger than the screen: its corner on it",
         {720, 680},
         QRect(0, 0, 1100, 720),
         QRect(0, 0, 800, 600),
         {80, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowPlacement::topLeft(c.size, c.library, c.screen), c.expected) << c.name;
}

} // namespace
