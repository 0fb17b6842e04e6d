/*
 * Pins down how a path is sorted into one AppLocation and what each location means for the rest of
 * the program. The string form of classify() works on the text alone, with the home and an
 * optional system root passed in, while the constructor taking a file URL resolves links first.
 * The last table fixes raw values, ranks, flags and labels together.
 */
#include "family/AppLocation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane::family;
using orvane::platform::AppPaths;

namespace {

// Several rules can fit one path, and the order decides. Trash, translocation and build products
// win over Applications: "/Applications/.Trashes/X.app" is trash and
// "/Users/user/Applications/Build/Products/X.app" is derivedData. Names must match whole and in
// case, so "Desktops", "desktop" and the home of "username" all end as other. The Trash under
// .local/share counts only in the given home, while "/media/disk/.Trash-1000" counts outside it.
TEST(AppLocationTest, ClassifiesPathsByTheirFirstMatchingRule) {
    const struct {
        const char* path;
        AppLocation expected;
    } cases[] = {
        {"/Applications/Logic Pro.app", AppLocation::applications},
        {"/Applications", AppLocation::applications},
        {"/Applications/Utilities/X.app", AppLocation::applications},
        {"/Users/user/Applications/Logic Pro.app", AppLocation::userApplications},
        {"/Volumes/Data/Applications/X.app", AppLocation::other},
        {"/Volumes/Data/.Trashes/501/X.app", AppLocation::trash},
        {"/Users/user/.Trash/X.app", AppLocation::trash},
        {"/Applications/.Trashes/X.app", AppLocation::trash},
        {"/home/u/.local/share/Trash/files/X.app", AppLocation::other}, // another user's home
        {"/Users/user/.local/share/Trash/files/X.app", AppLocation::trash},
        {"/media/disk/.Trash-1000/files/X.app", AppLocation::trash},
        {"/private/var/folders/xy/T/AppTranslocation/ABC/d/X.app", AppLocation::translocated},
        {"/Applications/AppTranslocation/X.app", AppLocation::translocated},
        {"/Users/user/Library/Developer/Xcode/DerivedData/P/Build/Products/Debug/X.app", AppLocation::derivedData},
        {"/Users/user/Applications/Build/Products/X.app", AppLocation::derivedData},
        {"/Users/user/Desktop/X.app", AppLocation::desktop},
        {"/Users/user/Downloads/sub/X.app", AppLocation::downloads},
        {"/Users/user/Desktops/X.app", AppLocation::other},
        {"/Users/user/desktop/X.app", AppLocation::other},
        {"/Users/username/Desktop/X.app", AppLocation::other},
        {"/Users/user/Music/X.app", AppLocation::other},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(AppLocation::classify(c.path, "/Users/user"), c.expected) << c.path;
        // A final slash on the home must change nothing, so the whole table runs a second time
        // with it.
        EXPECT_EQ(AppLocation::classify(c.path, "/Users/user/"), c.expected) << c.path << " (home with a slash)";
    }
}

TEST(AppLocationTest, AMovedSystemRootHoldsTheSystemApplicationsFolder) {
    EXPECT_EQ(AppLocation::classify("/sandbox/Applications/X.app", "/home/u", "/sandbox"), AppLocation::applications);
    EXPECT_EQ(AppLocation::classify("/sandbox/Applications/X.app", "/home/u", "/sandbox/"), AppLocation::applications);
    // Once the root is moved, the plain /Applications is just another folder.
    EXPECT_EQ(AppLocation::classify("/Applications/X.app", "/home/u", "/sandbox"), AppLocation::other);
}

// The rows follow the order of allCases, which is compared by index. Ranks rise from the
// Applications folders (0 and 1) through other (2) to the refused places (3) and the trash (4).
// The location other is the one case that is neither an Applications folder nor refused.
TEST(AppLocationTest, EachCaseHasItsRawValueRankAndLabel) {
    const struct {
        AppLocation location;
        const char* raw;
        int rank;
        bool applications;
        bool refused;
        const char* label;
    } table[] = {
        {AppLocation::applications, "applications", 0, true, false, "Applications"},
        {AppLocation::userApplications, "userApplications", 1, true, false, "Applications (dossier personnel)"},
        {AppLocation::desktop, "desktop", 3, false, true, "Bureau"},
        {AppLocation::downloads, "downloads", 3, false, true, "Téléchargements"},
        {AppLocation::derivedData, "derivedData", 3, false, true, "DerivedData (build Xcode)"},
        {AppLocation::translocated, "translocated", 3, false, true, "copie isolée par Gatekeeper"},
        {AppLocation::trash, "trash", 4, false, true, "Corbeille"},
        {AppLocation::other, "other", 2, false, false, "autre dossier"},
    };
    // ASSERT, because the loop indexes allCases by the table's size.
    ASSERT_EQ(AppLocation::allCases.size(), std::size(table));
    for (size_t i = 0; i < std::size(table); ++i) {
        const auto& row = table[i];
        EXPECT_EQ(AppLocation::allCases[i], row.location);
        EXPECT_EQ(row.location.rawValue(), row.raw);
        EXPECT_EQ(AppLocation::fromRaw(QString::fromLatin1(row.raw)), row.location);
        EXPECT_EQ(row.location.sortRank(), row.rank) << row.raw;
        EXPECT_EQ(row.location.isApplications(), row.applications) << row.raw;
        EXPECT_EQ(row.location.isRefused(), row.refused) << row.raw;
        EXPECT_EQ(row.location.label(), QString::fromUtf8(row.label));
    }
    // Raw values are matched with their case: "Applications" is the label, not the raw value
    // "applications", and gives nothing.
    EXPECT_EQ(AppLocation::fromRaw(u"Applications"), std::nullopt);
    EXPECT_EQ(AppLocation::fromRaw(u""), std::nullopt);
}

// Both sides need resolving. The bundle's path leads to real-home/Downloads/X.app, and the home is
// itself a link to real-home; comparing the resolved bundle with the unresolved home would find no
// common prefix and give other.
TEST(AppLocationTest, AFileUrlIsClassifiedWithItsLinksAndTheHomesResolved) {
    QTemporaryDir dir;
    const QString realHome = dir.filePath("real-home");
    ASSERT_TRUE(QDir().mkpath(realHome + "/Downloads/X.app"));
    ASSERT_TRUE(QDir().mkpath(realHome + "/Applications"));
    ASSERT_TRUE(QFile::link(realHome, dir.filePath("home")));
    ASSERT_TRUE(QFile::link(realHome + "/Downloads/X.app", realHome + "/Applications/X.app"));

    AppPaths paths;
    paths.home = dir.filePath("home");
    paths.systemRoot = dir.filePath("root");
    // Reached through ~/Applications, the bundle really lies in ~/Downloads.
    EXPECT_EQ(AppLocation(QUrl::fromLocalFile(paths.home + "/Applications/X.app"), paths), AppLocation::downloads);
    // Nothing exists at this path, so there is nothing to resolve, and the result is other even
    // though the text names the Desktop.
    EXPECT_EQ(AppLocation(QUrl::fromLocalFile(paths.home + "/Desktop/Gone.app"), paths), AppLocation::other);
}

} // namespace
