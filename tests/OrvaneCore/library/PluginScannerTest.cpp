/*
 * Checks how plugin bundles on disk become plugin records. The fixture tests write bundles into a
 * temporary system and user folder, then read them through PluginScanner with a fake component
 * registry, once for each property list format. Bundles that list their components are read from
 * the list alone, while the others are legacy ones completed from the registry. The later tests
 * cover the shared defaults, the number of file reads per scan and the order of a large scan, and
 * the last ones call the text helpers directly with no files at all.
 */
#include "OrvaneCore/library/PluginScanner.h"
#include "OrvaneCore/model/FourCharCode.h"
#include "platform/ComponentBundles.h"
#include "platform/LinuxComponentRegistry.h"
#include "platform/SharedInstance.h"
#include "platform/fakes/BundleFixture.h"
#include "platform/fakes/FakeComponentRegistry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvane;
using platform::AppPaths;
using platform::BundleFixture;
using platform::ComponentBundles;
using platform::ComponentRegistry;
using platform::FakeComponentRegistry;

namespace {

// The conversions are dereferenced unchecked, so each text must be one that fourCharCode accepts.
ComponentCodes codes(const char* type, const char* subtype, const char* manufacturer) {
    return {*fourCharCode(QString::fromLatin1(type)), *fourCharCode(QString::fromLatin1(subtype)),
            *fourCharCode(QString::fromLatin1(manufacturer))};
}

// Builds one element of an AudioComponents list. An argument passed as {} is an invalid QVariant,
// and its key is then left out altogether, which is how the cases below describe a component with
// no type, manufacturer or name.
QVariantMap component(const QVariant& type, const QVariant& subtype, const QVariant& manufacturer,
                      const QVariant& name = {}) {
    QVariantMap map;
    const std::pair<const char*, QVariant> values[] = {
        {"type", type}, {"subtype", subtype}, {"manufacturer", manufacturer}, {"name", name}};
    for (const auto& [key, value] : values) {
        if (value.isValid())
            map.insert(key, value);
    }
    return map;
}

QStringList names(const std::vector<AudioPlugin>& plugins) {
    QStringList result;
    for (const AudioPlugin& plugin : plugins)
        result.append(plugin.name);
    return result;
}

// Writes raw bytes, so it can also make files that are no valid property list. A failed ASSERT
// leaves only this helper: the test is marked as failed but goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Runs each TEST_P once per property list format. All paths lie under a temporary directory that
// is removed with the fixture, so no test sees the plugins installed on the machine.
class PluginScannerTest : public ::testing::TestWithParam<BundleFixture::Format> {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The two folders are only named here, not created. They come into being with the first
        // bundle installed in them, so a test can leave one missing.
        paths.systemRoot = dir.filePath("root");
        paths.home = dir.filePath("home");
    }

    QString system(const QString& name) const { return ComponentBundles::systemFolder(paths) + "/" + name; }
    QString user(const QString& name) const { return ComponentBundles::userFolder(paths) + "/" + name; }

    QString install(const QString& path, const QVariantMap& info) {
        // EXPECT and not ASSERT, since a fatal assertion can only be used in a function returning
        // void and this one returns the path.
        EXPECT_TRUE(BundleFixture::write(path, info, GetParam()));
        return path;
    }
    QString install(const QString& path, const QString& bundleName, const QVariantList& components) {
        return install(path, {{"CFBundleName", bundleName}, {"AudioComponents", components}});
    }

    // The AudioComponents list of one effect named `name`.
    static QVariantList plug(const char* name) {
        return QVariantList{component("aufx", "abcd", "Mkr1", QString::fromLatin1(name))};
    }

    std::vector<AudioPlugin> plugins(const QString& path, PluginLocation location = PluginLocation::system) const {
        // The registry is wrapped anew for each call, so components added to it between two calls
        // are seen by the second.
        return PluginScanner::plugins(QUrl::fromLocalFile(path), location, RegisteredComponents(registry));
    }
    // For a bundle that must give exactly one record. When there is none, it reports the failure
    // and returns an empty record, so the caller's checks fail in turn and front() is not called
    // on an empty vector.
    AudioPlugin only(const QString& path) const {
        const std::vector<AudioPlugin> found = plugins(path);
        EXPECT_EQ(found.size(), 1u) << path.toStdString();
        return found.empty() ? AudioPlugin{} : found.front();
    }
    std::vector<AudioPlugin> scan() const {
        // Takes the folders from the fixture's own paths and not from the shared instance, so
        // these tests need no scope for it.
        return PluginScanner(PluginScanner::defaultDirectories(paths)).scan(RegisteredComponents(registry));
    }

    QTemporaryDir dir;
    AppPaths paths;
    FakeComponentRegistry registry;
};

TEST_P(PluginScannerTest, EachComponentOfABundleIsOneRecord) {
    QVariantMap synth = component("aumu", "Duo1", "Mkr1", "Maker: Duo Synth (s)");
    // 66051 is 0x010203, one byte for each part below the first, and so reads as "1.2.3".
    synth.insert("version", qint64(66051));
    // Tags are trimmed and blank ones dropped: these three become "Synth" and "Drum".
    synth.insert("tags", QStringList{" Synth ", "", "Drum\n"});
    QVariantMap effect = component("aufx", "Duo2", "Mkr1", "Duo FX");
    effect.insert("version", "1.2.3");
    const QString path = install(user("Duo.component"), {
                                                            {"CFBundleIdentifier", "com.maker.duo"},
                                                            {"CFBundleName", "Duo"},
                                                            {"CFBundleShortVersionString", "2.0"},
                                                            {"CFBundleVersion", "200"},
                                                            {"AudioComponents", QVariantList{synth, effect}},
                                                        });

    const std::vector<AudioPlugin> found = plugins(path, PluginLocation::user);
    // The codes after "#" tell apart the records of one bundle, which share its path, URL and
    // identifier. Name and manufacturer come from splitting "Maker: Duo Synth (s)" at the colon.
    const AudioPlugin expectedSynth{
        .id = path + "#aumu-Duo1-Mkr1",
        .name = "Duo Synth (s)",
        .manufacturer = "Maker",
        .detectedType = PluginType::instrument,
        .typeCode = "aumu",
        .subtypeCode = "Duo1",
        .manufacturerCode = "Mkr1",
        .version = "1.2.3",
        .bundleURL = QUrl::fromLocalFile(path),
        .bundleIdentifier = "com.maker.duo",
        .location = PluginLocation::user,
        .tags = {"Synth", "Drum"},
    };
    AudioPlugin expectedEffect = expectedSynth;
    expectedEffect.id = path + "#aufx-Duo2-Mkr1";
    expectedEffect.name = "Duo FX";
    // "Duo FX" has no colon to split at, so the manufacturer code stands in for the maker's name.
    expectedEffect.manufacturer = "Mkr1";
    expectedEffect.detectedType = PluginType::effect;
    expectedEffect.typeCode = "aufx";
    expectedEffect.subtypeCode = "Duo2";
    // The bundle's short version string is used here, ahead of its CFBundleVersion "200".
    expectedEffect.version = "2.0"; // "1.2.3" is not a packed version
    expectedEffect.tags = {};
    EXPECT_EQ(found, (std::vector<AudioPlugin>{expectedSynth, expectedEffect}));
}

TEST_P(PluginScannerTest, NameManufacturerAndTypeComeFromTheComponentOrTheBundle) {
    // The type "xxxx" stands for no known kind, so the tags are left to decide; with a known type,
    // as in the next component, they have no say.
    QVariantMap tagged = component("xxxx", "abcd", "Mkr1", "Tagged");
    tagged.insert("tags", QStringList{"Stereo", "Reverb"});
    QVariantMap bothKinds = component("aumu", "abcd", "Mkr1", "Both");
    bothKinds.insert("tags", QStringList{"Effects"});
    // One number among the tags discards the whole list, "Synth" included, so this component ends
    // with neither tags nor a detected type.
    QVariantMap badTags = component("xxxx", "abcd", "Mkr1", "Bad tags");
    badTags.insert("tags", QVariantList{"Synth", qint64(5)});
    const struct {
        // Also the file name of the bundle, so it must be unique among the cases; one of the names
        // is used again after the loop.
        const char* what;
        QVariantMap component;
        QString manufacturer;
        QString name;
        PluginType type;
        // The type code is kept as written, even when it is the name of a constant or matches no
        // kind. A numeric type is turned into its four characters, and a missing one gives empty
        // text.
        QString typeCode;
        // A value that is no text, which the old-style text form cannot write.
        bool needsNonText = false;
    } cases[] = {
        {"split name", component("aufx", "abcd", "Mkr1", "Maker: Plug (s)"), "Maker", "Plug (s)", PluginType::effect,
         "aufx"},
        {"code as manufacturer", component("aufx", "abcd", "Mkr1", "Plug"), "Mkr1", "Plug", PluginType::effect, "aufx"},
        {"no manufacturer", component("aufx", "abcd", {}, "Plug"), "Inconnu", "Plug", PluginType::effect, "aufx"},
        {"bundle name", component("aufx", "abcd", "Mkr1"), "Bundle", "Name", PluginType::effect, "aufx"},
        {"non-string name", component("aufx", "abcd", "Mkr1", qint64(7)), "Bundle", "Name", PluginType::effect, "aufx",
         true},
        {"numeric type", component(qint64(*fourCharCode(u"aufx")), "abcd", "Mkr1", "N"), "Mkr1", "N",
         PluginType::effect, "aufx"},
        {"type constant", component("kAudioUnitType_Effect", "abcd", "Mkr1", "K"), "Mkr1", "K", PluginType::effect,
         "kAudioUnitType_Effect"},
        {"type over tags", bothKinds, "Mkr1", "Both", PluginType::instrument, "aumu"},
        {"tags decide", tagged, "Mkr1", "Tagged", PluginType::effect, "xxxx"},
        {"nothing decides", badTags, "Mkr1", "Bad tags", PluginType::unknown, "xxxx", true},
        {"no type", component({}, "abcd", "Mkr1", "T"), "Mkr1", "T", PluginType::unknown, ""},
    };
    // In the text form a number comes back as text. The name 7 would turn into a usable "7" and
    // the bad tag into a good one, so those cases are skipped. The numeric type can stay, because
    // its decimal text is read as the number again.
    const bool textOnly = GetParam() == BundleFixture::Format::openStep;
    for (const auto& c : cases) {
        if (c.needsNonText && textOnly)
            continue;
        // The bundle name has a colon on purpose. A component without a usable name takes "Bundle:
        // Name" and splits it too, so its manufacturer is "Bundle" and not the code "Mkr1".
        const QString path =
            install(system(QString::fromLatin1(c.what) + ".component"),
                    {{"CFBundleName", "Bundle: Name"}, {"AudioComponents", QVariantList{c.component}}});
        const AudioPlugin plugin = only(path);
        EXPECT_EQ(plugin.manufacturer, c.manufacturer) << c.what;
        EXPECT_EQ(plugin.name, c.name) << c.what;
        EXPECT_EQ(plugin.detectedType, c.type) << c.what;
        EXPECT_EQ(plugin.typeCode, c.typeCode) << c.what;
        EXPECT_FALSE(plugin.isLegacy) << c.what;
    }
    // The bundle read here was not written in the text form, where its case was skipped.
    if (!textOnly) {
        EXPECT_TRUE(only(system("nothing decides.component")).tags.isEmpty());
    }
}

TEST_P(PluginScannerTest, LegacyBundlesAreCompletedFromTheRegistry) {
    registry.add(u"aufx", u"old1", u"Mkr1", "Maker: Old Plug");
    // Two makers share the name "Twin" with the same type. The type can be taken since both agree,
    // but no single component can be chosen: the codes stay unset and the manufacturer comes from
    // the bundle identifier.
    registry.add(u"aufx", u"twn1", u"Mkr1", "Maker: Twin");
    registry.add(u"aufx", u"twn2", u"Mkr2", "Other: Twin");
    // Here the two matches differ in type as well, so not even the type can be taken from them.
    registry.add(u"aumu", u"mix1", u"Mkr1", "Maker: Mixed");
    registry.add(u"aufx", u"mix2", u"Mkr2", "Other: Mixed");
    // The only match for "Weird" has a type that the scanner does not take up, and the record is
    // filled as if nothing had matched.
    registry.add(u"aucv", u"wrd1", u"Mkr1", "Maker: Weird");

    const QString old =
        install(system("Old.component"),
                {{"CFBundleName", "Old Plug"}, {"CFBundleIdentifier", "com.maker.old"}, {"CFBundleVersion", "3"}});
    // A legacy record has the bare path as its id and no codes of its own; those found in the
    // registry go into registryCodes. The version is CFBundleVersion, as there is no short version
    // string.
    EXPECT_EQ(plugins(old), (std::vector<AudioPlugin>{{
                                .id = old,
                                .name = "Old Plug",
                                .manufacturer = "Maker",
                                .detectedType = PluginType::effect,
                                .version = "3",
                                .bundleURL = QUrl::fromLocalFile(old),
                                .bundleIdentifier = "com.maker.old",
                                .isLegacy = true,
                                .registryCodes = codes("aufx", "old1", "Mkr1"),
                            }}));

    const struct {
        // The file name counts for the match as well: "Old Plug" is found by it although its
        // bundle name is unlike anything registered, and it serves as the plugin's name where
        // nothing else gives one.
        const char* file;
        // An empty AudioComponents list, or one with an element that is not a map, makes the
        // bundle a legacy one. In "Odd element" the good component "Fine" is therefore dropped,
        // and the bundle name "Maker: Old Plug" leads to the registered component.
        QVariantMap info;
        QString name;
        // "com.maker.twin" gives "maker" in lower case, as written in the identifier. The
        // identifier "old" has a single part and names no vendor, which leaves "Inconnu".
        QString manufacturer;
        PluginType type;
        std::optional<ComponentCodes> registryCodes;
    } cases[] = {
        {"Old Plug",
         {{"CFBundleName", "Unlike Anything"}},
         "Old Plug",
         "Maker",
         PluginType::effect,
         codes("aufx", "old1", "Mkr1")},
        {"Twin", {{"CFBundleIdentifier", "com.maker.twin"}}, "Twin", "maker", PluginType::effect, std::nullopt},
        {"Mixed", {{"CFBundleIdentifier", "old"}}, "Mixed", "Inconnu", PluginType::unknown, std::nullopt},
        {"Weird", {}, "Weird", "Inconnu", PluginType::unknown, std::nullopt},
        {"Empty list",
         {{"AudioComponents", QVariantList{}}},
         "Empty list",
         "Inconnu",
         PluginType::unknown,
         std::nullopt},
        {"Odd element",
         {{"CFBundleName", "Maker: Old Plug"},
          {"AudioComponents", QVariantList{component("aufx", "abcd", "Mkr1", "Fine"), "odd"}}},
         "Old Plug",
         "Maker",
         PluginType::effect,
         codes("aufx", "old1", "Mkr1")},
    };
    for (const auto& c : cases) {
        const QString path = install(system(QString::fromLatin1(c.file) + ".component"), c.info);
        const AudioPlugin plugin = only(path);
        EXPECT_TRUE(plugin.isLegacy) << c.file;
        EXPECT_EQ(plugin.id, path) << c.file;
        EXPECT_EQ(plugin.name, c.name) << c.file;
        EXPECT_EQ(plugin.manufacturer, c.manufacturer) << c.file;
        EXPECT_EQ(plugin.detectedType, c.type) << c.file;
        EXPECT_EQ(plugin.registryCodes, c.registryCodes) << c.file;
        EXPECT_EQ(plugin.typeCode, "") << c.file;
    }
}

TEST_P(PluginScannerTest, OnlyReadableComponentBundlesAtTheTopOfEachFolderCount) {
    // The suffix is compared without regard to case, so this one is listed.
    install(system("X.COMPONENT"), "X", plug("Upper case"));
    install(system(".Hidden.component"), "H", plug("Hidden"));
    // Folders are not searched in depth: a bundle inside a plain sub-folder stays out.
    install(system("Folder/Inner.component"), "I", plug("In a sub-folder"));
    install(system("Other.vst3"), "O", plug("Other format"));
    // A megabyte of padding is still within the size limit. Huge.component below has padding as
    // long as the limit itself, so the keys around it push the file over in each format.
    QVariantMap large{{"AudioComponents", plug("Large")}, {"Padding", QString(1024 * 1024, u'x')}};
    install(system("Large.component"), large);
    // A valid property list, but in a plain file where a bundle must be a directory.
    writeFile(system("File.component"), BundleFixture::propertyList({{"AudioComponents", plug("File")}}));
    writeFile(system("Garbage.component/Contents/Info.plist"), "<plist><dict><key>AudioComponents</key><arr");
    writeFile(system("Huge.component/Contents/Info.plist"),
              BundleFixture::propertyList({{"AudioComponents", plug("Huge")},
                                           {"Padding", QString(ComponentBundles::maxInfoPlistBytes, u'x')}}));
    // A directory in place of the Info.plist has nothing to read and must be passed over.
    ASSERT_TRUE(QDir().mkpath(system("Folder.component/Contents/Info.plist")));
    ASSERT_TRUE(QDir().mkpath(system("Fifo.component/Contents")));
    // A blocking open of a FIFO for reading waits for a writer, and none ever comes here. The scan
    // has to rule such a file out first, or the test would hang.
    ASSERT_EQ(mkfifo(QFile::encodeName(system("Fifo.component/Contents/Info.plist")).constData(), 0600), 0);
    // A symbolic link to a regular Info.plist is followed. This bundle repeats the one it points
    // to, hence the second "Large" in the result.
    ASSERT_TRUE(QDir().mkpath(system("Link.component/Contents")));
    ASSERT_TRUE(
        QFile::link(system("Large.component/Contents/Info.plist"), system("Link.component/Contents/Info.plist")));

    // The user's folder does not exist.
    EXPECT_EQ(names(scan()), (QStringList{"Large", "Large", "Upper case"}));
}

// Names are compared without regard to case and with digits as numbers: "plug 2" comes before
// "Plug 10", which a comparison by character would reverse.
TEST_P(PluginScannerTest, TheListIsSortedStablyByName) {
    install(system("A.component"), "A", plug("Plug 10"));
    install(system("B.component"), "B", plug("plug 2"));
    // The two "Same" plugins have file names in the opposite order of their folders, Z in the
    // system's and A in the user's. Only keeping the scan order, system first, gives the locations
    // expected below.
    install(system("Z.component"), "Z", plug("Same"));
    install(user("A.component"), "A", plug("Same"));
    install(user("C.component"), "C", plug("Alpha"));

    const std::vector<AudioPlugin> found = scan();
    EXPECT_EQ(names(found), (QStringList{"Alpha", "plug 2", "Plug 10", "Same", "Same"}));
    EXPECT_EQ(found[3].location, PluginLocation::system);
    EXPECT_EQ(found[4].location, PluginLocation::user);
}

// The old-style text form writes codes and versions as text: each record is its XML twin's.
INSTANTIATE_TEST_SUITE_P(Formats, PluginScannerTest,
                         ::testing::Values(BundleFixture::Format::xml, BundleFixture::Format::binary,
                                           BundleFixture::Format::openStep),
                         [](const auto& info) {
                             // Gives the last part of the test's name. Google Test accepts only
                             // letters, digits and underscores there, and each name must be
                             // unique.
                             switch (info.param) {
                             case BundleFixture::Format::xml:
                                 return "xml";
                             case BundleFixture::Format::binary:
                                 return "binary";
                             case BundleFixture::Format::openStep:
                                 return "openStep";
                             }
                             // Not reached for the three formats; it gives the lambda a value on
                             // the path after the switch.
                             return "";
                         });

// With no arguments, the scanner takes its folders and its registry from the shared instances. The
// registry must be enumerated once per scan, not once per legacy bundle.
TEST(PluginScannerDefaultsTest, TheDefaultScanUsesTheSharedFoldersAndOneSnapshotPerScan) {
    QTemporaryDir dir;
    AppPaths paths;
    paths.systemRoot = dir.filePath("root");
    paths.home = dir.filePath("home");
    FakeComponentRegistry registry;
    registry.add(u"aumu", u"old1", u"Mkr1", "Maker: Old");
    // An empty Info.plist makes each bundle a legacy one, so all three of them need the registry.
    for (const char* name : {"Old", "Old Two", "Old Three"})
        ASSERT_TRUE(BundleFixture::write(ComponentBundles::systemFolder(paths) + "/" + name + ".component", {}));
    // The scopes come before the scanner, which reads the shared paths, and after the objects they
    // refer to, so that they end first.
    platform::SharedInstance<AppPaths>::Scope pathsScope(paths);
    platform::SharedInstance<ComponentRegistry>::Scope registryScope(registry);

    const PluginScanner scanner;
    EXPECT_EQ(scanner.directories,
              (std::vector<PluginScanner::Directory>{
                  {QUrl::fromLocalFile(paths.system("/Library/Audio/Plug-Ins/Components")), PluginLocation::system},
                  {QUrl::fromLocalFile(paths.inHome("Library/Audio/Plug-Ins/Components")), PluginLocation::user},
              }));
    const std::vector<AudioPlugin> found = scanner.scan();
    EXPECT_EQ(names(found), (QStringList{"Old", "Old Three", "Old Two"}));
    EXPECT_EQ(found[0].registryCodes, codes("aumu", "old1", "Mkr1"));
    // One enumeration served three legacy bundles.
    EXPECT_EQ(registry.enumerations, 1);
    scanner.scan();
    // The second scan enumerates again, so components registered since the first would be found.
    EXPECT_EQ(registry.enumerations, 2);
}

// The registry of this platform reads the same bundles as the scanner: one scan opens each
// Info.plist once, and the next scan reads them afresh.
TEST(PluginScannerDefaultsTest, AScanReadsEachInfoPlistOnceWithTheRegistryOfThisPlatform) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("Components");
    // Without IN_NONBLOCK, the read that finds no more events would wait for one instead of
    // failing and ending the count.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    for (const char* name : {"A", "B", "Old"}) {
        const QString bundle = folder + "/" + name + ".component";
        const QVariantList components{component("aufx", "abcd", "Mkr1", QString("Maker: ") + name)};
        // "Old" lists no components, so the scan has to ask the registry, which reads the same
        // three files.
        ASSERT_TRUE(BundleFixture::write(
            bundle, name == QString("Old") ? QVariantMap{} : QVariantMap{{"AudioComponents", components}}));
        // Added once the file is written, so the opens made by the fixture are not counted.
        ASSERT_GE(inotify_add_watch(watch, QFile::encodeName(bundle + "/Contents/Info.plist").constData(), IN_OPEN), 0);
    }
    // Reading removes the events from the queue, so each call counts only the opens since the one
    // before.
    const auto opens = [watch] {
        int count = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = read(watch, buffer, sizeof buffer)) > 0;)
            count += int(n / sizeof(inotify_event));
        return count;
    };
    const platform::LinuxComponentRegistry registry({folder});
    const PluginScanner scanner(
        std::vector<PluginScanner::Directory>{{QUrl::fromLocalFile(folder), PluginLocation::user}});

    EXPECT_EQ(names(scanner.scan(registry)), (QStringList{"A", "B", "Old"}));
    // One open per bundle, although both the scanner and the registry need the contents.
    EXPECT_EQ(opens(), 3);
    scanner.scan(registry);
    // Again three and not zero: nothing read by the first scan is kept for the second.
    EXPECT_EQ(opens(), 3);
    ::close(watch);
}

// Enough bundles that a scan reads them and makes their records on several threads.
TEST(PluginScannerDefaultsTest, ManyBundlesComeOutInOrderAsFew) {
    QTemporaryDir dir;
    AppPaths paths;
    paths.systemRoot = dir.filePath("root");
    paths.home = dir.filePath("home");
    constexpr int count = 130;
    for (int i = 0; i < count; ++i) {
        // Listed in file name order, named in the reverse one.
        const QString file = QStringLiteral("/B%1.component").arg(i, 3, 10, QChar(u'0'));
        const QVariantMap info{{"AudioComponents", QVariantList{component("aufx", "abcd", "Mkr1",
                                                                          QStringLiteral("Plug %1").arg(count - i))}}};
        ASSERT_TRUE(BundleFixture::write(ComponentBundles::systemFolder(paths) + file, info));
        // Every third bundle is in both folders, giving pairs of equal names whose order depends
        // on the stable sort.
        if (i % 3 == 0) {
            ASSERT_TRUE(BundleFixture::write(ComponentBundles::userFolder(paths) + file, info));
        }
    }
    QStringList expected;
    for (int n = 1; n <= count; ++n) {
        // Undoes the naming above: "Plug n" was written at i = count - n. For n = 1 that is 129, a
        // multiple of 3, so two copies are expected; for n = 2 it is 128, so one.
        for (int copies = (count - n) % 3 == 0 ? 2 : 1; copies > 0; --copies)
            expected.append(QStringLiteral("Plug %1").arg(n));
    }

    const FakeComponentRegistry registry;
    const std::vector<AudioPlugin> found = PluginScanner(PluginScanner::defaultDirectories(paths)).scan(registry);
    // Ends the test when the names differ, as the pairs checked below rest on this order.
    ASSERT_EQ(names(found), expected);
    for (std::size_t i = 1; i < found.size(); ++i) {
        // Equal names are neighbours in the sorted list, and the system's copy must come first
        // however the work was divided among threads.
        if (found[i].name == found[i - 1].name) {
            EXPECT_EQ(found[i - 1].location, PluginLocation::system);
            EXPECT_EQ(found[i].location, PluginLocation::user);
        }
    }
}

// The low two bytes are the second and third part, and all the bits above them are the first. So
// 16777216, which is 0x1000000, gives "256.0.0" and does not wrap to 0.
TEST(PluginScannerTextTest, VersionsArePackedIntegersOrTheirText) {
    // Text is read as decimal where it can be and otherwise as hexadecimal: "abc" is 0xABC, hence
    // 0.10.188. Zero, negative or overflowing numbers, a capital "0X", a leading space, doubles
    // and booleans give no version, and the caller can fall back on the bundle's.
    const std::pair<QVariant, std::optional<QString>> cases[] = {
        {qint64(66051), "1.2.3"},   {"66051", "1.2.3"},
        {"+66051", "1.2.3"},        {"0x10203", "1.2.3"},
        {"0x10x0203", "1.2.3"}, // every "0x" goes
        {"abc", "0.10.188"},        {qint64(16777216), "256.0.0"},
        {"1.2.3", std::nullopt},    {qint64(0), std::nullopt},
        {qint64(-5), std::nullopt}, {"-0x5", std::nullopt},
        {"0X10203", std::nullopt},  {" 66051", std::nullopt},
        {"", std::nullopt},         {"99999999999999999999", std::nullopt},
        {66051.0, std::nullopt},    {true, std::nullopt},
        {QVariant(), std::nullopt},
    };
    for (const auto& [value, expected] : cases)
        EXPECT_EQ(PluginScanner::versionText(value), expected) << value.toString().toStdString();
}

// The name is trimmed of spaces and tabs, but not of line breaks, as "Line\n" shows. Where one
// side of the colon is blank, the whole trimmed text stays the name and the fallback becomes the
// manufacturer, or "Inconnu" if there is none.
TEST(PluginScannerTextTest, NamesSplitAtTheFirstColonWithTextOnBothSides) {
    const struct {
        const char* text;
        const char* fallback;
        PluginScanner::SplitName split;
    } cases[] = {
        {"Maker: Plug", "", {"Maker", "Plug"}},
        {"Maker:Plug", "", {"Maker", "Plug"}},
        {"Maker: Plug: Two", "", {"Maker", "Plug: Two"}},
        {"\tMaker \t: Plug ", "", {"Maker", "Plug"}},
        {" : Plug", "Mkr1", {"Mkr1", ": Plug"}},
        {"Maker:", "", {"Inconnu", "Maker:"}},
        {"Plug", "Mkr1", {"Mkr1", "Plug"}},
        {" Plug\t", "", {"Inconnu", "Plug"}},
        {"Line\n", "", {"Inconnu", "Line\n"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PluginScanner::splitName(QString::fromLatin1(c.text), QString::fromLatin1(c.fallback)), c.split)
            << c.text;
}

TEST(PluginScannerTextTest, CodesAndVendorsReadWhatTheyCan) {
    // Four characters are a code as they stand, and a space among them is kept.
    EXPECT_EQ(PluginScanner::codeText("Ab d"), "Ab d");
    EXPECT_EQ(PluginScanner::codeText(qint64(*fourCharCode(u"aufx"))), "aufx");
    // Each byte is one character in Mac Roman, where 0x8E is "é". The cast to qint64 keeps the
    // value positive, with its top bit as part of the code.
    EXPECT_EQ(PluginScanner::codeText(qint64(0x8E000000) | 0x616263), QString::fromUtf8("éabc"));
    // The decimal text of a number, as old-style text lists write it, reads as the number; four
    // characters stay a code.
    EXPECT_EQ(PluginScanner::codeText("1635083896"), "aufx");
    // This number is beyond the range of a signed 32-bit integer, so its text has to be parsed
    // with a wider or unsigned type.
    EXPECT_EQ(PluginScanner::codeText(QString::number(0x8E616263)), QString::fromUtf8("éabc"));
    // Length decides before digits do: "1234" is a code and not the number 1234.
    EXPECT_EQ(PluginScanner::codeText("1234"), "1234");
    // Hexadecimal text is left as it is here, unlike in versionText.
    EXPECT_EQ(PluginScanner::codeText("0x61756678"), "0x61756678");
    // A value that is neither text nor a number gives empty text, even a list holding a good code.
    for (const QVariant& other : {QVariant(true), QVariant(QVariantList{"aufx"}), QVariant()})
        EXPECT_EQ(PluginScanner::codeText(other), "");

    EXPECT_EQ(PluginScanner::vendorFromBundleIdentifier("com.maker.plug"), "maker");
    // Empty parts between dots are skipped before the second one is taken, so "com" is the first
    // part and "maker" the second.
    EXPECT_EQ(PluginScanner::vendorFromBundleIdentifier("..com..maker"), "maker");
    // A single part leaves no second one to name the vendor.
    EXPECT_EQ(PluginScanner::vendorFromBundleIdentifier("old"), std::nullopt);
    EXPECT_EQ(PluginScanner::vendorFromBundleIdentifier(std::nullopt), std::nullopt);
}

} // namespace
