/*
 * Checks a log journal that limits its own length, offers a short view and a text form of itself,
 * and carries a status beside it. The fixture counts both change signals, so the tests check how
 * often a change is announced as well as its result. Time comes from a virtual clock that the
 * tests set and advance, which makes dates exact. The counters keep adding up within a test, so
 * tests that look at a single step set them back to zero just before it.
 */
#include "OrvaneCore/insertion/InsertionCenter.h"
#include "tests/support/core/InsertionCenterHarness.h"

#include <QTimeZone>
#include <gtest/gtest.h>

using namespace orvane;
using namespace orvane::platform;
using namespace std::chrono_literals;
using Status = InsertionCenter::Status;

namespace {

class InsertionCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Connected before the test body runs, so the first log or status change of a test is
        // already counted.
        QObject::connect(&center, &InsertionCenter::entriesChanged, [this] { ++entriesNotifications; });
        QObject::connect(&center, &InsertionCenter::statusChanged, [this] { ++statusNotifications; });
    }

    // Messages are the loop index from 0, so after a trim the first message left tells how many
    // entries were dropped.
    void logNumbered(int count) {
        for (int i = 0; i < count; ++i)
            center.log(LogLevel::info, QString::number(i));
    }

    orvane::testing::InsertionCenterHarness harness;
    // Both references point into harness, which must stay declared above them because members are
    // initialised in declaration order.
    VirtualClock& clock = harness.clock;
    InsertionCenter& center = harness.center;
    int entriesNotifications = 0;
    int statusNotifications = 0;
};

TEST_F(InsertionCenterTest, AnEntryKeepsItsLevelAndTextAsGivenAndIsDatedNow) {
    clock.setDate(QDateTime(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC));
    center.log(LogLevel::warning, "");
    clock.advance(1s);
    center.log(LogLevel::error, QString::fromUtf8("Échec « X »\n  suite"));

    ASSERT_EQ(center.entries().size(), 2u);
    const InsertionLogEntry& first = center.entries()[0];
    const InsertionLogEntry& second = center.entries()[1];
    EXPECT_EQ(first.level, LogLevel::warning);
    EXPECT_EQ(first.message, "");
    EXPECT_EQ(first.date, QDateTime(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC));
    // The accents, quotes, line break and leading blanks come back untouched: one call stays one
    // entry, even when its message spans two lines.
    EXPECT_EQ(second.message, QString::fromUtf8("Échec « X »\n  suite"));
    EXPECT_EQ(second.date, first.date.addSecs(1));
    EXPECT_FALSE(first.id.isNull());
    EXPECT_NE(first.id, second.id);
    EXPECT_EQ(entriesNotifications, 2);
    EXPECT_EQ(statusNotifications, 0);
}

TEST_F(InsertionCenterTest, TheJournalOvershootsByAThousandThenTrimsToTheLimitInOneStep) {
    // The journal may hold 1000 entries beyond its limit of 100000, so at 101000 nothing has been
    // dropped and "0" is still first.
    logNumbered(101000);
    ASSERT_EQ(center.entries().size(), 101000u);
    EXPECT_EQ(center.entries().front().message, "0");

    entriesNotifications = 0;
    center.log(LogLevel::success, "new");
    ASSERT_EQ(center.entries().size(), std::size_t(InsertionCenter::maxEntries));
    // With "new", 101001 entries were logged. Dropping the oldest 1001, "0" to "1000", leaves
    // "1001" in front and exactly 100000 entries.
    EXPECT_EQ(center.entries().front().message, "1001");
    EXPECT_EQ(center.entries().back().message, "new");
    EXPECT_EQ(entriesNotifications, 2); // the append, then the trim

    // The next trim comes 1001 appends later.
    logNumbered(1000);
    // 100000 + 1000 reaches the tolerated 101000 again without a trim; the next append makes
    // 101001 and cuts back to 100000.
    EXPECT_EQ(center.entries().size(), 101000u);
    center.log(LogLevel::info, "again");
    EXPECT_EQ(center.entries().size(), std::size_t(InsertionCenter::maxEntries));
    EXPECT_EQ(center.entries().back().message, "again");
}

TEST_F(InsertionCenterTest, VisibleEntriesAreTheLastTwoThousandWhileTheTextHoldsThemAll) {
    struct Case {
        int count;
        std::size_t visible;
        QString firstVisible;
    };
    // The last case crosses the limit: 2001 entries, "0" to "2000", show 2000, so "0" drops out of
    // view and "1" comes first.
    const Case cases[] = {{0, 0, {}}, {1999, 1999, "0"}, {2000, 2000, "0"}, {2001, 2000, "1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        center.clearLog();
        logNumbered(c.count);
        const auto visible = center.visibleEntries();
        ASSERT_EQ(visible.size(), c.visible);
        // front() and back() are undefined on an empty range, so the empty case stops here.
        if (c.visible == 0)
            continue;
        EXPECT_EQ(visible.front().message, c.firstVisible);
        EXPECT_EQ(visible.back().message, QString::number(c.count - 1));
        EXPECT_EQ(&visible.back(), &center.entries().back()); // a view of the journal, not a copy
        // The text covers the whole journal, not the visible part: 2001 entries give 2000 line
        // breaks, since breaks stand between entries and none follows the last.
        EXPECT_EQ(center.logText().count(QLatin1Char('\n')), c.count - 1);
    }
}

TEST_F(InsertionCenterTest, TheTextHasOneLineAnEntryInParisTimeWithTheLevelInCapitals) {
    EXPECT_EQ(center.logText(), "");

    // Mid-March is still winter time in Paris, one hour ahead of UTC; a summer date would shift
    // the expected hour by one more.
    clock.setDate(QDateTime(QDate(2025, 3, 14), QTime(13, 3, 27), Qt::UTC)); // 14:03:27 in Paris
    center.log(LogLevel::warning, QString::fromUtf8("Piste « Basse » en Mono"));
    EXPECT_EQ(center.logText(), QString::fromUtf8("[14:03:27] WARNING Piste « Basse » en Mono"));

    clock.advance(61s);
    // An empty message still gets its line, and the space after the level stays, hence "INFO "
    // with a trailing blank in the expected text.
    center.log(LogLevel::info, "");
    center.log(LogLevel::success, "ok");
    center.log(LogLevel::error, "non");
    EXPECT_EQ(center.logText(), QString::fromUtf8("[14:03:27] WARNING Piste « Basse » en Mono\n"
                                                  "[14:04:28] INFO \n"
                                                  "[14:04:28] SUCCESS ok\n"
                                                  "[14:04:28] ERROR non"));
}

TEST_F(InsertionCenterTest, ClearingEmptiesTheJournalAndForgetsAFinishedOutcomeButNotARunningOne) {
    struct Case {
        Status before;
        Status after;
        int statusNotifications;
    };
    // A finished outcome goes back to idle with one notification; idle and running statuses stay
    // as they are and announce nothing.
    const Case cases[] = {
        {Status::idle(), Status::idle(), 0},
        {Status::success("Inséré"), Status::idle(), 1},
        {Status::failure("Échec"), Status::idle(), 1},
        {Status::running(QString::fromUtf8("Insertion de « EQ »…")),
         Status::running(QString::fromUtf8("Insertion de « EQ »…")), 0},
    };
    const QUrl exported = QUrl::fromLocalFile("/home/u/Desktop/journal.txt");
    center.setLastExport(exported);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.text().toStdString());
        center.setStatus(c.before);
        center.log(LogLevel::info, "ligne");
        // setStatus and log above have already raised the counters, so they restart here to
        // measure clearLog alone.
        entriesNotifications = 0;
        statusNotifications = 0;

        center.clearLog();
        EXPECT_TRUE(center.entries().empty());
        EXPECT_EQ(entriesNotifications, 1);
        EXPECT_EQ(center.status(), c.after);
        EXPECT_EQ(statusNotifications, c.statusNotifications);
        EXPECT_EQ(center.isBusy(), c.after.isRunning());
        // The last export is independent of the journal: it was set once before the loop and
        // survives each clear.
        EXPECT_EQ(center.lastExport(), exported);
    }
    entriesNotifications = 0;
    center.clearLog();
    EXPECT_EQ(entriesNotifications, 0); // already empty
}

TEST_F(InsertionCenterTest, TheStatusNotifiesOnlyWhenItsCaseOrTextChanges) {
    struct Step {
        Status status;
        int notifications;
    };
    // The counts are running totals. Going from running "b" to success "b" notifies although the
    // text is the same, because the case differs; repeating running "a" or failure "b" adds
    // nothing.
    const Step steps[] = {
        {Status::idle(), 0},       {Status::running("a"), 1}, {Status::running("a"), 1}, {Status::running("b"), 2},
        {Status::success("b"), 3}, {Status::failure("b"), 4}, {Status::failure("b"), 4}, {Status::idle(), 5},
    };
    for (const Step& step : steps) {
        center.setStatus(step.status);
        EXPECT_EQ(center.status(), step.status);
        EXPECT_EQ(statusNotifications, step.notifications);
    }
    EXPECT_TRUE(Status().text().isEmpty());
    EXPECT_EQ(Status(), Status::idle());
}

} // namespace
