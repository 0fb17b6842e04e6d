#include "platform/ComponentBundles.h"

#include <QDir>

namespace orvane::platform {

QString ComponentBundles::systemFolder(const AppPaths& paths) {
    return paths.system(QStringLiteral("/Library/Audio/Plug-Ins/Components"));
}

QString ComponentBundles::userFolder(const AppPaths& paths) {
    return paths.inHome(QStringLiteral("Library/Audio/Plug-Ins/Components"));
}

QStringList ComponentBundles::list(const QString& folder) {
    const QDir dir(folder);
    // Without QDir::Hidden, names beginning with a dot are left out.
    const QStringList names = dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    QStringList paths;
    for (const QString& name : names) {
        const qsizetype dot = name.lastIndexOf(u'.');
        if (dot >= 0 && QStringView(name).sliced(dot + 1).compare(u"component", Qt::CaseInsensitive) == 0)
            paths.append(dir.filePath(name));
    }
    return paths;
}

std::optional<Bundle> ComponentBundles::read(const QString& bundlePath) {
    return Bundle::read(bundlePath, maxInfoPlistBytes);
}

} // namespace orvane::platform
