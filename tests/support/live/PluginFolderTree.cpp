/*
 * Lays out a temporary directory as a macOS system root and home and writes plug-in bundles into
 * it, so code given paths() meets them where real ones would be. The constructor only computes
 * paths; the plug-in folders appear when a bundle is first written. Both writers build on folder()
 * and return the bundle's path for the test to compare.
 */
#include "tests/support/live/PluginFolderTree.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace orvane::live::testing {

PluginFolderTree::PluginFolderTree() {
    paths_.systemRoot = dir_.filePath("root");
    paths_.home = dir_.filePath("home");
    paths_.applicationSupport = dir_.filePath("home/.local/share");
}

QString PluginFolderTree::folder(const QString& folder, bool inHome) const {
    return inHome ? paths_.inHome("Library/Audio/Plug-Ins/" + folder)
                  : paths_.system("/Library/Audio/Plug-Ins/" + folder);
}

QString PluginFolderTree::writeVST3(const QString& relative, const QByteArray& moduleInfo, bool inResources,
                                    bool inHome) const {
    const QString bundle = folder("VST3", inHome) + "/" + relative;
    const QString file = bundle + (inResources ? "/Contents/Resources/moduleinfo.json" : "/Contents/moduleinfo.json");
    // QFile creates the file but not its parents, so Contents and the folders above it must exist
    // before the open.
    QDir().mkpath(QFileInfo(file).path());
    QFile out(file);
    if (out.open(QIODevice::WriteOnly))
        out.write(moduleInfo);
    return bundle;
}

QString PluginFolderTree::writeVST2(const QString& relative, const QVariantMap& info, bool inHome,
                                    platform::BundleFixture::Format format) const {
    const QString bundle = folder("VST", inHome) + "/" + relative;
    platform::BundleFixture::write(bundle, info, format);
    return bundle;
}

QByteArray PluginFolderTree::moduleInfo(const QString& name, const QString& vendor, const QStringList& subCategories,
                                        const QString& version) {
    // Vendor, version and subcategories belong to the class entry, while the name stands at both
    // levels: "Pad" is the module's name and its one class's name.
    QJsonObject audioClass{{"Category", "Audio Module Class"},
                           {"Name", name},
                           {"Vendor", vendor},
                           {"Version", version},
                           {"Sub Categories", QJsonArray::fromStringList(subCategories)}};
    return QJsonDocument(QJsonObject{{"Name", name}, {"Classes", QJsonArray{audioClass}}}).toJson();
}

} // namespace orvane::live::testing
