/*
 * Works out the base folders from the environment and joins paths onto them. fromEnvironment()
 * fills a whole record; system() and inHome() then build paths without checking that they exist,
 * and writable() vets a folder that is to be written to.
 */
#include "platform/AppPaths.h"

#include "platform/SharedInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace orvane::platform {

namespace {

// Leaves exactly one slash at the seam: "/srv/" and "//Applications" give "/srv/Applications". The
// root keeps its slash, so "/" and "/Applications" give "/Applications".
QString joined(const QString& folder, QString tail) {
    while (tail.startsWith(QLatin1Char('/')))
        tail.remove(0, 1);
    QString base = folder;
    while (base.size() > 1 && base.endsWith(QLatin1Char('/')))
        base.chop(1);
    if (tail.isEmpty())
        return base;
    return base == QLatin1String("/") ? base + tail : base + QLatin1Char('/') + tail;
}

// A relative value is ignored like an empty one.
QString absoluteOr(const QString& value, const QString& fallback) {
    return !value.isEmpty() && QDir::isAbsolutePath(value) ? QDir::cleanPath(value) : fallback;
}

} // namespace

AppPaths AppPaths::fromEnvironment() {
    AppPaths paths;
    // Comes first, since the fallbacks below are built on it.
    paths.home = QDir::homePath();
    paths.applicationSupport =
        absoluteOr(qEnvironmentVariable("XDG_DATA_HOME"), paths.home + QStringLiteral("/.local/share"));
    paths.desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (paths.desktop.isEmpty())
        paths.desktop = paths.home + QStringLiteral("/Desktop");
    paths.systemRoot = absoluteOr(qEnvironmentVariable("ORVANE_SYSTEM_ROOT"), QStringLiteral("/"));
    return paths;
}

AppPaths& AppPaths::shared() {
    return SharedInstance<AppPaths>::get();
}

std::unique_ptr<AppPaths> AppPaths::makeShared() {
    return std::make_unique<AppPaths>(fromEnvironment());
}

QString AppPaths::system(const QString& absolutePath) const {
    return joined(systemRoot, absolutePath);
}

// Returns the very reference it was given, so the folder must outlive the result; an empty or
// relative one throws MissingFolder.
const QString& AppPaths::writable(const QString& folder, const char* name) {
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder))
        throw MissingFolder(std::string("AppPaths: no absolute ") + name + " folder (\"" + folder.toStdString() +
                            "\"); refusing to write under the root or the current folder");
    return folder;
}

QString AppPaths::inHome(const QString& relativePath) const {
    // Only "~" alone and a leading "~/" stand for home; "~name/x" is kept as a plain name below
    // it.
    QString tail = relativePath;
    if (tail == QLatin1String("~"))
        tail.clear();
    else if (tail.startsWith(QLatin1String("~/")))
        tail.remove(0, 2);
    return joined(home, tail);
}

} // namespace orvane::platform
