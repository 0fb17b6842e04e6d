/*
 * Derives a program's bundle and resource folder from its executable path, then looks resources up
 * in that folder. The tests build real directories in a temporary place for each case: a full
 * bundle, one without its info, and a program outside any bundle. The lookup test sets the
 * resource folder by hand, so it doesn't depend on how the path was derived.
 */
#include "platform/MainBundle.h"
#include "platform/fakes/BundleFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane::platform;

namespace {

// Creates an empty file with its parent folders. An ASSERT needs a void function and leaves only
// this one when it fails; the calling test runs on.
void touch(const QString& path) {
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).path()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

class MainBundleTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QTemporaryDir dir;
};

TEST_F(MainBundleTest, AProgramInABundleReadsItsInfoAndContentsResources) {
    const QString bundle = dir.filePath("LogicOrvane.app");
    ASSERT_TRUE(BundleFixture::write(bundle, BundleFixture::info("org.orvane.LogicOrvane", "2.1", "77")));

    const MainBundle main = MainBundle::forExecutable(bundle + "/Contents/MacOS/LogicOrvane");

    EXPECT_EQ(main.bundle.string("CFBundleShortVersionString"), "2.1");
    EXPECT_EQ(main.bundle.string("CFBundleVersion"), "77");
    EXPECT_EQ(main.resourcesPath, bundle + "/Contents/Resources");
}

TEST_F(MainBundleTest, WithoutABundleOrItsInfoThereIsNoInfoButResourcesStillHaveAPlace) {
    const QString bare = dir.filePath("Bare.app");
    ASSERT_TRUE(QDir().mkpath(bare + "/Contents/MacOS"));

    // Only the folder exists, not the program, so the resource path comes from the shape of the
    // executable's path.
    const MainBundle withoutInfo = MainBundle::forExecutable(bare + "/Contents/MacOS/Bare");
    EXPECT_TRUE(withoutInfo.bundle.info.isEmpty());
    EXPECT_EQ(withoutInfo.resourcesPath, bare + "/Contents/Resources");

    // Outside a bundle the resources sit beside the program: build/LogicOrvane gives
    // build/Resources.
    const MainBundle built = MainBundle::forExecutable(dir.filePath("build/LogicOrvane"));
    EXPECT_TRUE(built.bundle.path.isEmpty());
    EXPECT_TRUE(built.bundle.info.isEmpty());
    EXPECT_EQ(built.resourcesPath, dir.filePath("build/Resources"));
}

TEST_F(MainBundleTest, AResourceIsARegularFileInItsFolderOrAtTheTop) {
    MainBundle main;
    main.resourcesPath = dir.filePath("Resources");
    touch(main.resourcesPath + "/Aide/Guide.pdf");
    touch(main.resourcesPath + "/Top.pdf");
    ASSERT_TRUE(QDir().mkpath(main.resourcesPath + "/Dossier.pdf"));
    // This file really exists one level above Resources, so the two lookups through ".." fail
    // because they leave the folder, not because nothing is there.
    touch(dir.filePath("Outside.pdf"));

    EXPECT_EQ(main.resourcePath("Guide", "pdf", "Aide"), main.resourcesPath + "/Aide/Guide.pdf");
    // Subfolders are not searched: without "Aide" the guide is not found.
    EXPECT_EQ(main.resourcePath("Guide", "pdf"), std::nullopt);
    EXPECT_EQ(main.resourcePath("Top", "pdf"), main.resourcesPath + "/Top.pdf");
    EXPECT_EQ(main.resourcePath("Top", "pdf", "Aide"), std::nullopt);
    EXPECT_EQ(main.resourcePath("Dossier", "pdf"), std::nullopt);
    EXPECT_EQ(main.resourcePath("../Outside", "pdf"), std::nullopt);
    EXPECT_EQ(main.resourcePath("Outside", "pdf", ".."), std::nullopt);
}

} // namespace
