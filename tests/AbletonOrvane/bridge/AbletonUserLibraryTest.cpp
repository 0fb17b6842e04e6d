/*
 * Checks how Live's User Library folder is located. Library.cfg files are written into versioned
 * preference folders of a temporary home; the newest one that names a library decides, and the
 * default folder serves when none does. The location then adds whether the folder exists, or
 * whether the volume that holds it is absent. Each layer is tested separately: the text of one
 * file, the choice among versions, and the final location.
 */
#include "AbletonOrvane/bridge/AbletonUserLibrary.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane::live;
using Kind = AbletonUserLibrary::Location::Kind;
using Location = AbletonUserLibrary::Location;

namespace {

// Builds a small Library.cfg. The values are inserted as they are, without escaping, so a case can
// pass XML entities itself. A null name leaves the ProjectName element out, while an empty one
// writes it with an empty value.
QString config(const QString& path, const QString& name = {}) {
    QString block = "<ProjectPath Value=\"" + path + "\" />";
    if (!name.isNull())
        block += "<ProjectName Value=\"" + name + "\" />";
    return "<?xml version=\"1.0\"?>\n<Ableton>\n  <UserLibrary>\n    <LibraryProject>" + block +
           "</LibraryProject>\n  </UserLibrary>\n</Ableton>\n";
}

class AbletonUserLibraryTest : public ::testing::Test {
protected:
    void SetUp() override {
        paths.home = dir.filePath("home");
        paths.systemRoot = dir.filePath("root");
    }
    // Replaces the file if that version already has one, which lets a test change the
    // configuration in steps. A failed ASSERT here leaves only this helper, not the test that
    // called it.
    void write(const QString& version, const QString& text) {
        const QString folder = AbletonUserLibrary::preferencesFolder(paths) + "/" + version;
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile file(folder + "/Library.cfg");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }
    std::optional<AbletonUserLibrary::Configured> configured() const {
        return AbletonUserLibrary::configuredLibrary(paths);
    }

    QTemporaryDir dir;
    orvane::platform::AppPaths paths;
};

TEST_F(AbletonUserLibraryTest, TheFoldersOfLivesHome) {
    EXPECT_EQ(AbletonUserLibrary::preferencesFolder(paths), dir.filePath("home/Library/Preferences/Ableton"));
    EXPECT_EQ(AbletonUserLibrary::defaultPath(paths), dir.filePath("home/Music/Ableton/User Library"));
}

TEST_F(AbletonUserLibraryTest, ReadsTheUserLibraryElementAsPlainText) {
    // A usable path is required, the name is optional: a broken or empty name leaves the path
    // alone, whereas a broken, empty or misplaced path gives nothing. In the escape case
    // "&amp;lt;" must become "&lt;"; decoding the ampersand first would turn it into "<".
    const struct {
        const char* label;
        QString text;
        std::optional<QString> path;
    } cases[] = {
        {"path and name", config("/Users/x/Music/Ableton", "User Library"), "/Users/x/Music/Ableton/User Library"},
        {"path alone", config("/Users/x/Lib"), "/Users/x/Lib"},
        {"empty name", config("/Users/x/Lib", ""), "/Users/x/Lib"},
        {"escapes, the ampersand last", config("/A &amp; B/&quot;q&quot; &apos;s&apos; &lt;&gt;", "&amp;lt;"),
         "/A & B/\"q\" 's' <>/&lt;"},
        {"empty path", config("", "User Library"), std::nullopt},
        {"name without closing quote",
         "<UserLibrary><ProjectPath Value=\"/Lib\"/><ProjectName Value=\"Open</UserLibrary>", "/Lib"},
        {"path without closing quote", "<UserLibrary><ProjectPath Value=\"/Lib</UserLibrary>", std::nullopt},
        {"no closing element", "<UserLibrary><ProjectPath Value=\"/Lib\"/>", std::nullopt},
        {"path outside the element", "<ProjectPath Value=\"/Lib\"/><UserLibrary></UserLibrary>", std::nullopt},
        {"other attribute spelling", "<UserLibrary><ProjectPath Value='/Lib'/></UserLibrary>", std::nullopt},
        {"first of two, other elements ignored",
         "<UserLibrary><Other Value=\"x\"/><ProjectPath Value=\"/One\"/><ProjectPath Value=\"/Two\"/></UserLibrary>",
         "/One"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(AbletonUserLibrary::libraryPath(c.text), c.path);
    }
}

// A higher version number wins only if its file names a library, otherwise the search goes on to
// the next lower one.
TEST_F(AbletonUserLibraryTest, TheNewestLiveThatNamesALibraryWins) {
    write("Live 11.3.13", config("/Lib/11"));
    write("Live 12.0.5", config("/Lib/12", "User Library"));
    write("Live 9", "<Ableton/>");
    write("Live", config("/Lib/bare"));
    // 13 would beat 12.0.5 if the folder's name were accepted, so this shows that the lower-case
    // spelling is not taken for a Live version.
    write("live 13", config("/Lib/lower"));
    EXPECT_EQ(configured(), (AbletonUserLibrary::Configured{"/Lib/12/User Library", "Library.cfg de Live 12.0.5"}));

    // The newest file still exists but names no library, so 11.3.13 takes over. An empty path,
    // written next, has the same effect.
    write("Live 12.0.5", "<Ableton><UserLibrary></UserLibrary></Ableton>");
    EXPECT_EQ(configured(), (AbletonUserLibrary::Configured{"/Lib/11", "Library.cfg de Live 11.3.13"}));
    write("Live 12.0.5", config(""));
    EXPECT_EQ(configured()->path, "/Lib/11");

    write("Live 12.1.9", config("/Lib/12.1.9"));
    // Compared as numbers, 12.1.10 is newer than 12.1.9; compared as text it would lose.
    write("Live 12.1.10", config("/Lib/12.1.10"));
    EXPECT_EQ(configured()->path, "/Lib/12.1.10");

    // A Library.cfg that is not a regular file is passed over.
    ASSERT_TRUE(QFile::remove(AbletonUserLibrary::preferencesFolder(paths) + "/Live 12.1.10/Library.cfg"));
    // A folder now bears the file's name. It must not end the search, which falls back to 12.1.9.
    ASSERT_TRUE(QDir().mkpath(AbletonUserLibrary::preferencesFolder(paths) + "/Live 12.1.10/Library.cfg"));
    EXPECT_EQ(configured()->path, "/Lib/12.1.9");
}

TEST_F(AbletonUserLibraryTest, LocationCases) {
    const QString fallback = AbletonUserLibrary::defaultPath(paths);
    // With neither a configuration nor the default folder, the result is a default-constructed
    // Location.
    EXPECT_EQ(AbletonUserLibrary::location(paths), Location());
    ASSERT_TRUE(QDir().mkpath(fallback));
    // Nothing is configured yet, so the default folder is used as soon as it exists, and the
    // source says so.
    EXPECT_EQ(AbletonUserLibrary::location(paths), (Location{Kind::found, fallback, {}, "dossier par défaut"}));

    const QString mine = dir.filePath("Studio/User Library");
    write("Live 12.1.5", config(mine));
    const QString source = "Library.cfg de Live 12.1.5";
    // Configured but absent: reported, the default is not tried.
    EXPECT_EQ(AbletonUserLibrary::location(paths), (Location{Kind::missing, mine, {}, source}));
    ASSERT_TRUE(QDir().mkpath(mine));
    EXPECT_EQ(AbletonUserLibrary::location(paths), (Location{Kind::found, mine, {}, source}));

    const QString onVolume = "/Volumes/Music SSD/Ableton/User Library";
    // The volume's name is the part of the path right after /Volumes, here "Music SSD", and is
    // reported so that the user can be told which disk to connect.
    write("Live 12.1.5", config("/Volumes/Music SSD/Ableton", "User Library"));
    EXPECT_EQ(AbletonUserLibrary::location(paths), (Location{Kind::volumeNotMounted, onVolume, "Music SSD", source}));
    // Stands for mounting the disk. Existence is checked under the fake system root, while the
    // reported path stays the configured one. With the volume present but the library still absent
    // from it, the kind changes to missing.
    ASSERT_TRUE(QDir().mkpath(paths.system("/Volumes/Music SSD")));
    EXPECT_EQ(AbletonUserLibrary::location(paths), (Location{Kind::missing, onVolume, {}, source}));

    // This path has no volume name after /Volumes, so it counts as an ordinary missing folder and
    // not as an unmounted disk.
    write("Live 12.1.5", config("/Volumes"));
    EXPECT_EQ(AbletonUserLibrary::location(paths).kind, Kind::missing);
}

} // namespace
