/*
 * Installs component bundles in temporary folders and compares what the registry lists with what
 * their property lists declare. The fixture redirects the system root and the home folder, so
 * bundles of the machine itself stay out of the results. One test covers which bundles are listed
 * and in what order, the other what becomes of entries whose fields cannot be read.
 */
#include "platform/LinuxComponentRegistry.h"
#include "platform/AppPaths.h"
#include "platform/ComponentBundles.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/BundleFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace orvane::platform;

namespace {

using Component = ComponentRegistry::Component;
using Description = ComponentRegistry::Description;

// Four-character codes packed with the first character in the highest byte: "aufx" is 61 75 66 78,
// hence 0x61756678. An entry may give its code as text or as this number.
constexpr quint32 aufx = 0x61756678;
constexpr quint32 aumu = 0x61756D75;
constexpr quint32 abcd = 0x61626364;
constexpr quint32 manu = 0x4D616E75;

// An invalid name leaves the key out altogether, whereas the other three keys are inserted even
// when their value is invalid.
QVariantMap entry(const QVariant& type, const QVariant& subtype, const QVariant& manufacturer, const QVariant& name) {
    QVariantMap map{{"type", type}, {"subtype", subtype}, {"manufacturer", manufacturer}};
    if (name.isValid())
        map.insert("name", name);
    return map;
}

class LinuxComponentRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        paths.systemRoot = dir.filePath("root");
        paths.home = dir.filePath("home");
    }

    void install(const QString& folder, const QString& name, const QVariantList& components,
                 BundleFixture::Format format = BundleFixture::Format::xml) {
        ASSERT_TRUE(BundleFixture::write(folder + "/" + name, {{"CFBundleName", name}, {"AudioComponents", components}},
                                         format));
    }

    QTemporaryDir dir;
    AppPaths paths;
};

TEST_F(LinuxComponentRegistryTest, RegistersTheComponentsOfBothFoldersInOrder) {
    const QString system = ComponentBundles::systemFolder(paths);
    const QString user = ComponentBundles::userFolder(paths);
    // Installed before the system bundles, yet expected last: the order comes from the folders,
    // not from the time of installation.
    install(user, "A.component", {entry("aumu", "abcd", "Manu", "Manu: User Synth")});
    install(
        system, "B.component",
        {entry("aufx", "abcd", "Manu", "Manu: Delay"), entry(qint64(aufx), qint64(abcd), qint64(manu), "Manu: Num")},
        BundleFixture::Format::binary);
    install(system, "A.component", {entry("aufx", "abcd", "Manu", "Manu: First")});
    // No AudioComponents key, so this bundle adds nothing to the list; the next one is passed over
    // for its leading dot.
    ASSERT_TRUE(BundleFixture::write(system + "/Legacy.component", {{"CFBundleName", "Legacy"}}));
    install(system, ".Hidden.component", {entry("aufx", "abcd", "Manu", "Manu: Hidden")});

    // The registry below is given no folders and finds them through these shared paths, so the
    // scope has to outlive its reads.
    SharedInstance<AppPaths>::Scope scope(paths);
    const LinuxComponentRegistry registry;
    const Description effect{aufx, abcd, manu};
    // System folder before user folder, A before B within a folder, and entries of one bundle as
    // listed. Three components share a description and all stay: duplicates are not merged.
    EXPECT_EQ(registry.components(), (std::vector<Component>{
                                         {effect, "Manu: First"},
                                         {effect, "Manu: Delay"},
                                         {effect, "Manu: Num"},
                                         {Description{aumu, abcd, manu}, "Manu: User Synth"},
                                     }));

    // Read afresh: a bundle installed since is seen.
    install(user, "C.component", {entry("aufx", "abcd", "Manu", "Manu: Late")});
    EXPECT_EQ(registry.components().back(), (Component{effect, "Manu: Late"}));
}

TEST_F(LinuxComponentRegistryTest, AnEntryThatCannotBeReadStaysWithoutDescriptionOrName) {
    const QString folder = dir.filePath("Components");
    // The first three each spoil one code: "abc" has three characters, the manufacturer is empty,
    // and 1 << 32 is one more than 32 bits can hold. The next two have good codes but a number for
    // a name, or no name.
    install(folder, "X.component",
            {
                entry("aufx", "abc", "Manu", "Short subtype"),
                entry("aufx", "abcd", QVariant(), "Empty manufacturer"),
                entry(qint64(1) << 32, "abcd", "Manu", "Number too large"),
                entry("aufx", "abcd", "Manu", qint64(5)),
                entry("aufx", "abcd", "Manu", QVariant()),
                QString("not a dictionary"),
            });

    const std::vector<Component> components = LinuxComponentRegistry({folder}).components();
    // Six entries give five components: the plain string is dropped, while a dictionary with an
    // unreadable field keeps its place.
    ASSERT_EQ(components.size(), 5u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(components[i].description, std::nullopt) << i;
        EXPECT_TRUE(components[i].name) << i;
    }
    for (int i = 3; i < 5; ++i) {
        EXPECT_EQ(components[i].description, (Description{aufx, abcd, manu})) << i;
        EXPECT_EQ(components[i].name, std::nullopt) << i;
    }
}

} // namespace
