/*
 * Checks how an application bundle on disk becomes an AppCopy and how that copy is labelled.
 * Reading cleans the URL, takes the identifier and versions from the bundle's property list,
 * compares the identifier with an optional expected set, and classifies the place where the bundle
 * lies. The fixture writes bundles below a temporary folder that plays both home and system root,
 * so the machine's own applications play no part.
 */
#include "family/AppCopy.h"
#include "platform/fakes/BundleFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane::family;
using orvane::platform::AppPaths;
using orvane::platform::BundleFixture;

namespace {

class AppCopyTest : public ::testing::Test {
protected:
    void SetUp() override {
        paths.home = dir.filePath("home");
        paths.systemRoot = dir.filePath("root");
    }
    // Goes through paths so that it follows the moved system root, not the real /Applications.
    QString applications() const { return paths.system("/Applications"); }

    QTemporaryDir dir;
    AppPaths paths;
};

TEST_F(AppCopyTest, ReadsTheBundleAndNamesItAfterTheUrlGiven) {
    QVariantMap info = BundleFixture::info("com.apple.logic10", "11.1", "6211");
    // The bundle calls itself "Logic" but its folder is "Logic Pro.app"; the copy must take the
    // folder's name.
    info.insert("CFBundleName", "Logic");
    ASSERT_TRUE(BundleFixture::write(applications() + "/Logic Pro.app", info, BundleFixture::Format::binary));

    // The URL is cleaned as text: "/./" goes, "Utilities/.." cancels out, and the final slash is
    // dropped, leaving "/Logic Pro.app". The test makes no Utilities folder, so the path could not
    // be followed step by step on disk.
    const auto copy = AppCopy::read(QUrl::fromLocalFile(applications() + "/./Utilities/../Logic Pro.app/"),
                                    QSet<QString>{"com.apple.logic10", "com.apple.mobilelogic"}, paths);
    ASSERT_TRUE(copy);
    EXPECT_EQ(*copy, (AppCopy{QUrl::fromLocalFile(applications() + "/Logic Pro.app"), "com.apple.logic10", "Logic Pro",
                              "11.1", "6211", AppLocation::applications}));
    EXPECT_EQ(copy->id(), applications() + "/Logic Pro.app");
    EXPECT_EQ(copy->shortLabel(), "Logic Pro 11.1");
}

TEST_F(AppCopyTest, MakesNoCopyOfAnUnreadableOrUnexpectedBundle) {
    // One reason to refuse per bundle: no identifier, an identifier that is a number, an
    // identifier outside the expected set, no property list, and no folder at all.
    const QString folder = dir.filePath("Apps");
    ASSERT_TRUE(BundleFixture::write(folder + "/NoId.app", {{"CFBundleName", "x"}}));
    ASSERT_TRUE(BundleFixture::write(folder + "/NumberId.app", {{"CFBundleIdentifier", 42}}));
    ASSERT_TRUE(BundleFixture::write(folder + "/Other.app", BundleFixture::info("com.example.other")));
    ASSERT_TRUE(QDir().mkpath(folder + "/Empty.app"));
    const QSet<QString> expected{"com.apple.logic10"};
    for (const char* name : {"NoId", "NumberId", "Other", "Empty", "Missing"})
        EXPECT_FALSE(AppCopy::read(QUrl::fromLocalFile(folder + "/" + name + ".app"), expected, paths)) << name;
    // Without an expected set any identifier will do; the match is exact.
    EXPECT_TRUE(AppCopy::read(QUrl::fromLocalFile(folder + "/Other.app"), std::nullopt, paths));
    // Differs from the bundle's identifier by one capital letter, which is enough to refuse it.
    EXPECT_FALSE(AppCopy::read(QUrl::fromLocalFile(folder + "/Other.app"), QSet<QString>{"com.example.Other"}, paths));
}

TEST_F(AppCopyTest, VersionsThatAreNotTextAreAbsent) {
    const QString path = dir.filePath("Apps/X.app");
    // A real number and a list stand where text belongs. They are dropped instead of being
    // converted to "2.5" or "1", and the copy is still made, since the identifier is valid.
    ASSERT_TRUE(BundleFixture::write(path, {{"CFBundleIdentifier", "com.example.x"},
                                            {"CFBundleShortVersionString", 2.5},
                                            {"CFBundleVersion", QVariantList{"1"}}}));
    const auto copy = AppCopy::read(QUrl::fromLocalFile(path), std::nullopt, paths);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->version, std::nullopt);
    EXPECT_EQ(copy->build, std::nullopt);
    // The Apps folder lies beside the home and the system root, not inside either, so no rule
    // matches.
    EXPECT_EQ(copy->location, AppLocation::other);
}

TEST_F(AppCopyTest, KeepsALinkInItsUrlButClassifiesWhereItLeads) {
    ASSERT_TRUE(BundleFixture::write(paths.home + "/Downloads/X.app", BundleFixture::info("com.example.x")));
    ASSERT_TRUE(QDir().mkpath(paths.home + "/Applications"));
    // The link makes a bundle in Downloads look installed in ~/Applications. The identity keeps
    // the path as given, while the location follows the link, so such a copy does not count as
    // installed.
    ASSERT_TRUE(QFile::link(paths.home + "/Downloads/X.app", paths.home + "/Applications/X.app"));
    const auto copy = AppCopy::read(QUrl::fromLocalFile(paths.home + "/Applications/X.app"), std::nullopt, paths);
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->id(), paths.home + "/Applications/X.app");
    EXPECT_EQ(copy->location, AppLocation::downloads);
}

TEST(AppCopyStandardizationTest, RemovesDotsAndExpandsTheTildeOnly) {
    EXPECT_EQ(AppCopy::standardized(QUrl::fromLocalFile("/Applications/./A/../Logic Pro.app"), "/Users/u"),
              QUrl::fromLocalFile("/Applications/Logic Pro.app"));
    EXPECT_EQ(AppCopy::standardized(QUrl::fromLocalFile("~/Applications/X.app"), "/Users/u"),
              QUrl::fromLocalFile("/Users/u/Applications/X.app"));
    // A tilde stands for the home only at the start of the path; further in, it is an ordinary
    // folder name.
    EXPECT_EQ(AppCopy::standardized(QUrl::fromLocalFile("/A/~/X.app"), "/Users/u"), QUrl::fromLocalFile("/A/~/X.app"));
}

// The build appears when it differs from the version or when there is no version. So 11.1 with
// 6211 gives "11.1 (build 6211)", 11.1 with 11.1 gives just "11.1", and 6211 alone gives "(build
// 6211)". The short label never shows it.
TEST(AppCopyLabelTest, TheLongLabelShowsABuildOnlyWhenItSaysMore) {
    const QUrl url = QUrl::fromLocalFile("/Applications/Logic Pro.app");
    const struct {
        std::optional<QString> version;
        std::optional<QString> build;
        const char* shortLabel;
        const char* longLabel;
    } cases[] = {
        {"11.1", "6211", "Logic Pro 11.1",
         "Logic Pro 11.1 (build 6211) — com.apple.logic10 — /Applications/Logic Pro.app (Applications)"},
        {"11.1", "11.1", "Logic Pro 11.1",
         "Logic Pro 11.1 — com.apple.logic10 — /Applications/Logic Pro.app (Applications)"},
        {std::nullopt, "6211", "Logic Pro",
         "Logic Pro (build 6211) — com.apple.logic10 — /Applications/Logic Pro.app (Applications)"},
        {std::nullopt, std::nullopt, "Logic Pro",
         "Logic Pro — com.apple.logic10 — /Applications/Logic Pro.app (Applications)"},
    };
    for (const auto& c : cases) {
        const AppCopy copy{url, "com.apple.logic10", "Logic Pro", c.version, c.build, AppLocation::applications};
        // The expected texts are UTF-8 literals with long dashes, so they are decoded explicitly.
        EXPECT_EQ(copy.shortLabel(), QString::fromUtf8(c.shortLabel));
        EXPECT_EQ(copy.longLabel(), QString::fromUtf8(c.longLabel));
    }
    const AppCopy trashed{
        QUrl::fromLocalFile("/Users/u/.Trash/X.app"), "x", "X", "2", std::nullopt, AppLocation::trash};
    EXPECT_EQ(trashed.longLabel(), QString::fromUtf8("X 2 — x — /Users/u/.Trash/X.app (Corbeille)"));
}

} // namespace
