/*
 * Pins the fixed French date styles and the time zone they are written in. The moments are built
 * in Europe/Paris, then formatted for a zone passed in or, when none is given, for the system's.
 */
#include "OrvaneCore/model/FrenchDate.h"

#include <gtest/gtest.h>

using orvane::FrenchDate;

namespace {

const QTimeZone paris("Europe/Paris");

QDateTime parisTime(int month, int day, int hour, int minute, int second) {
    return QDateTime(QDate(2025, month, day), QTime(hour, minute, second), paris);
}

TEST(FrenchDateTest, FixedStylesInTheFrenchLocale) {
    const QDateTime date = parisTime(3, 14, 9, 5, 27);
    EXPECT_EQ(FrenchDate::longDateTime(date, paris), QString::fromUtf8("14 mars 2025 à 09:05"));
    EXPECT_EQ(FrenchDate::abbreviatedDateTime(parisTime(1, 4, 21, 0, 0), paris), "4 janv. 2025, 21:00");
    EXPECT_EQ(FrenchDate::time(date, paris), "09:05:27");
    EXPECT_EQ(FrenchDate::numeric(date, true, paris), "14/03/2025 09:05:27");
    EXPECT_EQ(FrenchDate::numeric(date, false, paris), "14/03/2025 09:05");
    EXPECT_EQ(FrenchDate::format(date, FrenchDate::DateStyle::long_, FrenchDate::TimeStyle::omitted, paris),
              "14 mars 2025");
    // With both parts omitted nothing is written, not even a separator.
    EXPECT_EQ(FrenchDate::format(date, FrenchDate::DateStyle::omitted, FrenchDate::TimeStyle::omitted, paris), "");
}

TEST(FrenchDateTest, WritesTheDateInTheGivenTimeZone) {
    const QDateTime lateInParis = parisTime(12, 31, 23, 30, 0);
    // Paris is one hour ahead of UTC in December, so 23:30 there is 22:30 UTC, while Tokyo, nine
    // hours ahead of UTC, is already at 07:30 on 1 January 2026.
    EXPECT_EQ(FrenchDate::numeric(lateInParis, false, QTimeZone::utc()), "31/12/2025 22:30");
    EXPECT_EQ(FrenchDate::numeric(lateInParis, false, QTimeZone("Asia/Tokyo")), "01/01/2026 07:30");
    // Without a zone, the system's (the tests run in Europe/Paris).
    EXPECT_EQ(FrenchDate::time(lateInParis.toUTC()), "23:30:00");
}

} // namespace
