#pragma once
// A temporary system root and home holding VST3 and VST2 bundles written by the test: moduleinfo
// files as given (malformed ones included) and Info.plist files made with libplist.

#include "platform/AppPaths.h"
#include "platform/fakes/BundleFixture.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>

namespace orvane::live::testing {

class PluginFolderTree {
public:
    PluginFolderTree();

    const platform::AppPaths& paths() const { return paths_; }
    // "/Library/Audio/Plug-Ins/<folder>" under the system root, or its counterpart under the home.
    QString folder(const QString& folder, bool inHome = false) const;

    // <VST3 folder>/<relative>, with `moduleInfo` at Contents/Resources/moduleinfo.json (or at
    // Contents/moduleinfo.json when `inResources` is false). Returns the bundle's path.
    QString writeVST3(const QString& relative, const QByteArray& moduleInfo, bool inResources = true,
                      bool inHome = false) const;
    // <VST folder>/<relative> with that Info.plist. Returns the bundle's path.
    QString writeVST2(const QString& relative, const QVariantMap& info, bool inHome = false,
                      platform::BundleFixture::Format format = platform::BundleFixture::Format::xml) const;

    // A moduleinfo.json of one audio class.
    static QByteArray moduleInfo(const QString& name, const QString& vendor, const QStringList& subCategories,
                                 const QString& version = QStringLiteral("1.0.0"));

private:
    QTemporaryDir dir_;
    platform::AppPaths paths_;
};

} // namespace orvane::live::testing
