// Fills the demo's system root and home with plug-ins: 120 products of 10 makers, as Audio Units
// (a few legacy, some with channel variants, a fifth of them in the home folder), most also as
// VST3 (each declaring its vendor and category, as a real bundle's moduleinfo.json does) and some
// as VST (naming their maker), and two instruments made only as VST3, which only a DAW can show.
// The same arguments always give the same files.
//   orvane_demo_plugins <system root> <home>

#include "bench/support/SyntheticPluginFolder.h"
#include "platform/fakes/BundleFixture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

using orvane::bench::SyntheticPluginFolder;
using orvane::platform::BundleFixture;

namespace {

constexpr int makers = 10;
constexpr int systemProducts = 92;
constexpr int homeProducts = 24;
// Past the Audio Unit products; indices 0 to 2 of each ten are instruments.
constexpr int vst3OnlyFirst = 120;
constexpr int vst3OnlyProducts = 2;

// Older bundles that describe no components. On Linux no registry names them, so their maker
// comes from the bundle identifier: one written as the maker writes its name.
int writeLegacyBundles(const QString& components) {
    const QStringList names = {QStringLiteral("Tape Echo"), QStringLiteral("Spring Reverb"),
                               QStringLiteral("Bucket Chorus"), QStringLiteral("Tube Leveler")};
    int written = 0;
    for (const QString& name : names) {
        QString id = name.toLower();
        id.remove(u' ');
        written +=
            BundleFixture::write(components + QStringLiteral("/%1.component").arg(name),
                                 BundleFixture::info(QStringLiteral("com.Juniper.") + id, QStringLiteral("2.4")));
    }
    return written;
}

// The moduleinfo.json of the product's VST3 bundle, as its maker writes one: a class for each of
// its Audio Units (both variants of a product that has two), with their vendor, kind and version.
bool writeModuleInfo(const QString& bundle, const SyntheticPluginFolder::Plugin& p, const QStringList& classNames) {
    const QStringList subCategories =
        p.typeCode == QLatin1String("aumu") ? QStringList{"Instrument", "Synth"} : QStringList{"Fx"};
    const QString version =
        QStringLiteral("%1.%2.%3").arg(p.version >> 16).arg((p.version >> 8) & 0xff).arg(p.version & 0xff);
    QJsonArray classes;
    for (const QString& name : classNames)
        classes.append(QJsonObject{{"Category", "Audio Module Class"},
                                   {"Name", name},
                                   {"Vendor", p.manufacturer},
                                   {"Version", version},
                                   {"Sub Categories", QJsonArray::fromStringList(subCategories)}});
    const QJsonObject module{
        {"Name", p.name}, {"Factory Info", QJsonObject{{"Vendor", p.manufacturer}}}, {"Classes", classes}};
    QDir().mkpath(bundle + QStringLiteral("/Contents/Resources"));
    QFile file(bundle + QStringLiteral("/Contents/Resources/moduleinfo.json"));
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(module).toJson()) > 0;
}

// The VST3 and VST copies of the products the Audio Unit folders hold.
int writeOtherFormats(const QString& plugIns, int first, int count, const SyntheticPluginFolder::Result& audioUnits) {
    int written = 0;
    for (int index = first; index < first + count; ++index) {
        const SyntheticPluginFolder::Plugin p = SyntheticPluginFolder::plugin(index, makers);
        const QVariantMap info = BundleFixture::info(QStringLiteral("com.demo.%1").arg(index), QStringLiteral("1.0"));
        const QStringList names = audioUnits.variantNames.value(p.name, {p.name});
        if (index % 3 != 2) {
            const QString bundle = plugIns + QStringLiteral("/VST3/%1.vst3").arg(p.name);
            written += BundleFixture::write(bundle, info) && writeModuleInfo(bundle, p, names);
        }
        // A VST bundle holds one plug-in and names its maker in its copyright notice.
        if (index % 5 == 0) {
            QVariantMap vst = info;
            vst.insert(QStringLiteral("NSHumanReadableCopyright"), QStringLiteral("© 2026 ") + p.manufacturer);
            for (const QString& name : names)
                written += BundleFixture::write(plugIns + QStringLiteral("/VST/%1.vst").arg(name), vst);
        }
    }
    return written;
}

// Products without an Audio Unit, in the VST3 folder.
int writeVST3Only(const QString& plugIns, int first, int count) {
    int written = 0;
    for (int index = first; index < first + count; ++index) {
        const SyntheticPluginFolder::Plugin p = SyntheticPluginFolder::plugin(index, makers);
        const QString bundle = plugIns + QStringLiteral("/VST3/%1.vst3").arg(p.name);
        written += BundleFixture::write(
                       bundle, BundleFixture::info(QStringLiteral("com.demo.%1").arg(index), QStringLiteral("1.0"))) &&
                   writeModuleInfo(bundle, p, {p.name});
    }
    return written;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: orvane_demo_plugins <system root> <home>\n");
        return 2;
    }
    const QString systemPlugIns = QDir(args[1]).filePath(QStringLiteral("Library/Audio/Plug-Ins"));
    const QString homePlugIns = QDir(args[2]).filePath(QStringLiteral("Library/Audio/Plug-Ins"));

    SyntheticPluginFolder::Options options;
    options.makers = makers;
    options.legacyPercent = 0;
    options.variantPairEvery = 6;
    options.bundles = systemProducts;
    const auto system = SyntheticPluginFolder::write(systemPlugIns + QStringLiteral("/Components"), options);
    options.firstIndex = systemProducts;
    options.bundles = homeProducts;
    const auto home = SyntheticPluginFolder::write(homePlugIns + QStringLiteral("/Components"), options);

    const int legacy = writeLegacyBundles(systemPlugIns + QStringLiteral("/Components"));
    const int others = writeOtherFormats(systemPlugIns, 0, systemProducts, system) +
                       writeOtherFormats(homePlugIns, systemProducts, homeProducts, home);
    const int vst3Only = writeVST3Only(systemPlugIns, vst3OnlyFirst, vst3OnlyProducts);
    std::printf("Demo plug-ins: %d products of %d makers (%d legacy), %d Audio Unit records, %d VST3 and VST bundles "
                "(%d VST3 only)\n",
                int(system.bundlePaths.size() + home.bundlePaths.size()) + legacy + vst3Only, makers, legacy,
                system.plugins + home.plugins + legacy, others + vst3Only, vst3Only);
    return 0;
}
