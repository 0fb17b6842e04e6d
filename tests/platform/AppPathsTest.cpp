/*
 * Checks how folder paths are built from a root and a home, how environment variables choose them,
 * and how one test swaps the shared instance. The variables belong to the whole process, so the
 * test that sets them also clears them for those that run later in it.
 */
#include "platform/AppPaths.h"
#include "platform/SharedInstance.h"

#include <gtest/gtest.h>

using namespace orvane::platform;

namespace {

TEST(AppPathsTest, SystemAndHomePathsFollowTheirRoots) {
    AppPaths paths{"/data", "/home/u/Bureau", "/tmp/root", "/home/u"};
    EXPECT_EQ(paths.system("/Library/Audio/Plug-Ins/Components"), "/tmp/root/Library/Audio/Plug-Ins/Components");
    EXPECT_EQ(paths.inHome("~/Library/Audio"), "/home/u/Library/Audio");
    EXPECT_EQ(paths.inHome("Library/Audio"), "/home/u/Library/Audio");
    // With "/" as root the path must come back unchanged; plain joining would give
    // "//Applications".
    paths.systemRoot = "/";
    EXPECT_EQ(paths.system("/Applications"), "/Applications");
}

TEST(AppPathsTest, EnvironmentChoosesTheFolders) {
    qputenv("XDG_DATA_HOME", "/xdg/data");
    qputenv("ORVANE_SYSTEM_ROOT", "/sandbox/");
    AppPaths paths = AppPaths::fromEnvironment();
    EXPECT_EQ(paths.applicationSupport, "/xdg/data");
    EXPECT_EQ(paths.systemRoot, "/sandbox");

    // A relative XDG_DATA_HOME counts as unset, which brings the fallback under the home folder.
    qputenv("XDG_DATA_HOME", "relative/is/ignored");
    qunsetenv("ORVANE_SYSTEM_ROOT");
    paths = AppPaths::fromEnvironment();
    EXPECT_EQ(paths.applicationSupport, paths.home + "/.local/share");
    EXPECT_EQ(paths.systemRoot, "/");
    qunsetenv("XDG_DATA_HOME");
}

TEST(AppPathsTest, AFolderLeftOutIsRefusedToAWriter) {
    EXPECT_EQ(AppPaths::writable("/xdg/data", "applicationSupport"), "/xdg/data");
    for (const QString& folder : {QString(), QString("relative/data")}) {
        try {
            AppPaths::writable(folder, "applicationSupport");
            ADD_FAILURE() << "accepted \"" << folder.toStdString() << '"';
        } catch (const AppPaths::MissingFolder& error) {
            EXPECT_NE(std::string(error.what()).find("applicationSupport"), std::string::npos) << error.what();
        }
    }
}

TEST(AppPathsTest, ATestInstallsItsOwnSharedPathsForItsDuration) {
    const AppPaths original = AppPaths::shared();
    AppPaths mine{"/a", "/b", "/c", "/d"};
    {
        // The inner block ends the scope's life before the last check, which compares with a copy
        // taken beforehand.
        SharedInstance<AppPaths>::Scope scope(mine);
        EXPECT_EQ(AppPaths::shared(), mine);
    }
    EXPECT_EQ(AppPaths::shared(), original);
}

} // namespace
