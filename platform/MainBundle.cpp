/*
 * Works out where the running program's bundle and resources lie, and finds resource files there
 * by name.
 */
#include "platform/MainBundle.h"

#include "platform/SharedInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace orvane::platform {

MainBundle MainBundle::forExecutable(const QString& executablePath) {
    MainBundle main;
    const QString bundlePath = Bundle::bundlePathOfExecutable(executablePath);
    if (bundlePath.isEmpty()) {
        // Outside a bundle the resources are expected beside the executable: /opt/tool/run gives
        // /opt/tool/Resources.
        main.resourcesPath = QFileInfo(executablePath).path() + QStringLiteral("/Resources");
        return main;
    }
    // A bundle that cannot be read still keeps its path, and its resources folder is set all the
    // same.
    main.bundle = Bundle::read(bundlePath).value_or(Bundle{bundlePath, {}});
    main.resourcesPath = QDir::cleanPath(bundlePath) + QStringLiteral("/Contents/Resources");
    return main;
}

MainBundle& MainBundle::shared() {
    return SharedInstance<MainBundle>::get();
}

std::unique_ptr<MainBundle> MainBundle::makeShared() {
    return std::make_unique<MainBundle>(forExecutable(QCoreApplication::applicationFilePath()));
}

std::optional<QString> MainBundle::resourcePath(const QString& name, const QString& extension,
                                                const QString& subdirectory) const {
    const QString fileName = extension.isEmpty() ? name : name + QLatin1Char('.') + extension;
    // The names are checked before the path is built from them; the name is tested both alone and
    // with its extension.
    if (!Bundle::isPlainName(name) || !Bundle::isPlainName(fileName) ||
        (!subdirectory.isEmpty() && !Bundle::isPlainName(subdirectory)))
        return std::nullopt;
    QString resource = resourcesPath + QLatin1Char('/');
    if (!subdirectory.isEmpty())
        resource += subdirectory + QLatin1Char('/');
    resource += fileName;
    // A folder of that name does not count, and the disk is asked at each call.
    if (!QFileInfo(resource).isFile())
        return std::nullopt;
    return resource;
}

} // namespace orvane::platform
