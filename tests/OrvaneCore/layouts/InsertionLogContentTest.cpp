/*
 * Checks the texts around the insertion log and the decision whether its list scrolls to the end.
 * The functions take plain values and return their result directly; the export message also
 * depends on the shared AppPaths, which its test replaces while it runs.
 */
#include "OrvaneCore/layouts/InsertionLogContent.h"

#include "platform/AppPaths.h"
#include "platform/SharedInstance.h"

#include <gtest/gtest.h>

using namespace orvane;

TEST(InsertionLogContent, TheNoticeCountsTheEntriesBeyondTheShownOnes) {
    // The list shows up to 2000 entries. Exactly 2000 gives no notice, 2001 leaves 1 out and takes
    // the singular, 2005 leaves 5 out and takes the plural.
    const struct {
        qsizetype entries;
        std::optional<QString> notice;
    } cases[] = {
        {0, std::nullopt},
        {2000, std::nullopt},
        {2001, QString::fromUtf8("… 1 entrée plus ancienne non affichée — « Exporter le journal » les inclut toutes.")},
        {2005,
         QString::fromUtf8("… 5 entrées plus anciennes non affichées — « Exporter le journal » les inclut toutes.")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InsertionLogContent::notice(c.entries), c.notice) << c.entries;
}

TEST(InsertionLogContent, TheEmptyStateNamesTheDAW) {
    EXPECT_EQ(InsertionLogContent::emptyDescription("Logic Pro"),
              QString::fromUtf8("Les insertions dans Logic Pro apparaîtront ici."));
}

TEST(InsertionLogContent, TheBannerTakesItsWordsFromTheFileNameAndNamesThePlace) {
    platform::AppPaths paths{"/home/u", "/home/u/Desktop", "/", "/home/u"};
    // Makes /home/u/Desktop the desktop for this test on whatever machine it runs. Declared after
    // the paths, the scope ends before they are destroyed.
    platform::SharedInstance<platform::AppPaths>::Scope scope{paths};

    // The folder decides between "sur le Bureau" and the quoted folder name, after "." and ".."
    // are resolved. The wording comes from the file name: "diagnostic-AX" changes it, "diagnostic"
    // followed by a date does not.
    const struct {
        const char* file;
        const char* banner;
    } cases[] = {
        {"/home/u/Desktop/j.txt", "Journal exporté sur le Bureau : j.txt"},
        // Any other report, whatever it holds, is announced as the journal.
        {"/home/u/Desktop/./sub/../r.txt", "Journal exporté sur le Bureau : r.txt"},
        {"/home/u/Desktop/Live-diagnostic-2026-12-27-101500.txt",
         "Journal exporté sur le Bureau : Live-diagnostic-2026-12-27-101500.txt"},
        {"/home/u/Documents/diagnostic-AX.txt", "Diagnostic AX exporté dans « Documents » : diagnostic-AX.txt"},
        // The search is case-sensitive.
        {"/home/u/Documents/Diagnostic-ax.txt", "Journal exporté dans « Documents » : Diagnostic-ax.txt"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(InsertionLogContent::exportMessage(QUrl::fromLocalFile(QString::fromUtf8(c.file))),
                  QString::fromUtf8(c.banner))
            << c.file;
}

TEST(InsertionLogContent, TheListFollowsOnlyANewLastEntry) {
    // The first argument is the last entry before a change, the second the one after it. A first
    // entry in an empty log is followed; an unchanged last entry or a log that has become empty is
    // not.
    const QUuid a = QUuid::createUuid();
    const QUuid b = QUuid::createUuid();
    EXPECT_TRUE(InsertionLogContent::followsEnd(a, b));
    EXPECT_TRUE(InsertionLogContent::followsEnd(std::nullopt, a));
    EXPECT_FALSE(InsertionLogContent::followsEnd(a, a));
    EXPECT_FALSE(InsertionLogContent::followsEnd(a, std::nullopt));
}
