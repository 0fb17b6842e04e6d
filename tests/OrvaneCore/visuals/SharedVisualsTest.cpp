/*
 * Checks where the pictures shared by the editions lie, how the folders of the editions are
 * recognised and named in a phrase, and which plug-in keys count as native. The fixture points
 * application support at a path in a temporary directory through the AppPaths scope, so the
 * results depend just on what a test puts there. The tables install the running edition and the
 * fake driver anew for each case.
 */
#include "OrvaneCore/visuals/SharedVisuals.h"
#include "OrvaneCore/model/Orvane.h"
#include "platform/AppPaths.h"
#include "platform/SharedInstance.h"
#include "tests/support/core/FakeDAWDriver.h"
#include "tests/support/core/FakeNativeCatalog.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane;
using platform::AppPaths;
using platform::SharedInstance;

namespace {

class SharedVisualsTest : public ::testing::Test {
protected:
    // "data" is a path and not yet a folder, which lets a test see whether the code under test
    // creates it.
    SharedVisualsTest() { paths.applicationSupport = dir.filePath("data"); }

    QTemporaryDir dir;
    AppPaths paths;
    SharedInstance<AppPaths>::Scope pathsScope{paths};
    std::shared_ptr<orvane::testing::FakeDAWDriver> driver = std::make_shared<orvane::testing::FakeDAWDriver>();
};

TEST_F(SharedVisualsTest, FoldersLieUnderApplicationSupport) {
    const QString root = dir.filePath("data/OrvaneShared/");
    EXPECT_EQ(SharedVisuals::rootDirectory(), root);
    EXPECT_EQ(SharedVisuals::thumbnailsDirectory(), root + "Thumbnails/");
    EXPECT_EQ(SharedVisuals::conflictsDirectory(), root + "Conflits-fusion/");
    EXPECT_EQ(SharedVisuals::manifestURL(), root + "fusion.json");
    EXPECT_EQ(SharedVisuals::lockURL(), root + ".fusion.lock");
    // Asking for the paths must leave the disk untouched.
    EXPECT_FALSE(QFileInfo::exists(root));
}

TEST_F(SharedVisualsTest, EditionFoldersAndTheOtherEditionsPhrase) {
    struct Case {
        QStringList folders;
        QStringList files;
        QString running;
        QStringList editions;
        QString phrase;
    };
    // The shared folder, the hub and names without the ending are left out, while a plain "Orvane"
    // counts. So does a file with a fitting name, as "BOrvane" shows. Sorting puts capitals before
    // small letters, hence "aOrvane" last. With no other edition, the phrase falls back to a
    // general one.
    const QList<Case> cases = {
        {{"LogicOrvane", "AbletonOrvane", "OrvaneShared", "OrvaneHub", "Autre"},
         {},
         "LogicOrvane",
         {"AbletonOrvane", "LogicOrvane"},
         "AbletonOrvane"},
        {{"LogicOrvane"}, {}, "LogicOrvane", {"LogicOrvane"}, "les autres apps Orvane"},
        {{"COrvane", "AOrvane", "LogicOrvane"},
         {"BOrvane"},
         "LogicOrvane",
         {"AOrvane", "BOrvane", "COrvane", "LogicOrvane"},
         "AOrvane, BOrvane et COrvane"},
        {{"BOrvane", "aOrvane", "Orvane"}, {}, "Orvane", {"BOrvane", "Orvane", "aOrvane"}, "BOrvane et aOrvane"},
        {{}, {}, "LogicOrvane", {}, "les autres apps Orvane"},
    };
    for (const Case& c : cases) {
        // Clears what the case before left. The last case creates nothing, so it runs without an
        // application support folder at all.
        QDir(paths.applicationSupport).removeRecursively();
        for (const QString& folder : c.folders)
            ASSERT_TRUE(QDir().mkpath(paths.applicationSupport + "/" + folder));
        for (const QString& file : c.files) {
            QFile plain(paths.applicationSupport + "/" + file);
            ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
        }
        // The running edition stays in the list of folders but is left out of the phrase about the
        // others.
        Orvane::ConfigurationScope configuration(c.running, driver);
        QStringList names;
        for (const SharedVisuals::EditionFolder& folder : SharedVisuals::editionFolders()) {
            names << folder.name;
            EXPECT_EQ(folder.directory, paths.applicationSupport + "/" + folder.name + "/Thumbnails/");
        }
        EXPECT_EQ(names, c.editions) << c.phrase.toStdString();
        EXPECT_EQ(SharedVisuals::otherAppsDescription(), c.phrase);
    }
}

TEST_F(SharedVisualsTest, NativeKeysByPrefix) {
    auto catalog = std::make_shared<orvane::testing::FakeNativeCatalog>();
    struct Case {
        QString catalogPrefix; // empty: a driver without catalogue
        QString key;
        bool native;
    };
    // The driver's catalogue adds its prefix to the fixed ones and replaces none: "logic-x" stays
    // native beside a "live-" catalogue. Case counts, so "Logic-x" is not native.
    const QList<Case> cases = {
        {"", "logic-Chroma", true}, {"", "native-eq", true},   {"", "luna-x", true},
        {"", "Logic-x", false},     {"", "fake-x", false},     {"", "aufx-logi-Appl", false},
        {"fake-", "fake-x", true},  {"live-", "live-x", true}, {"live-", "logic-x", true},
    };
    for (const Case& c : cases) {
        catalog->answers.keyPrefix = c.catalogPrefix;
        driver->answers.nativeCatalog = c.catalogPrefix.isEmpty() ? nullptr : catalog;
        Orvane::ConfigurationScope configuration("LogicOrvane", driver);
        EXPECT_EQ(SharedVisuals::isNativeKey(c.key), c.native) << c.key.toStdString();
        // Four prefixes are fixed and "live-" is among them, so a catalogue that brings it again
        // adds nothing. "fake-" is new and makes five.
        const qsizetype expected = c.catalogPrefix == "fake-" ? 5 : 4;
        EXPECT_EQ(SharedVisuals::nativeKeyPrefixes().size(), expected);
    }
}

} // namespace
