/*
 * Finds the desktop entry for a URL scheme by reading list files in order of precedence.
 * fromEnvironment() builds the folder lists, handler() goes through the files with listed(), and
 * the first id that isInstalled() confirms is the answer. The lists are read again on each call,
 * so a changed default shows at once.
 */
#include "platform/SchemeHandlers.h"

#include "platform/LimitedFile.h"

#include <QDir>
#include <QFileInfo>

namespace orvane::platform {

namespace {

// These lists are a few kilobytes; anything far larger is not one.
constexpr qint64 maxListBytes = 4 * 1024 * 1024;

// An unset and an empty variable both give the fallback. Relative entries are dropped, so a
// variable holding only those yields no folders at all.
QStringList folderList(const char* variable, const QString& fallback) {
    QStringList folders;
    const QString value = qEnvironmentVariable(variable);
    for (const QString& folder : (value.isEmpty() ? fallback : value).split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder))
            folders << folder;
    return folders;
}

// The desktop ids listed for `key` in `section` of a desktop-entry style file.
QStringList listed(const QString& path, QLatin1StringView section, const QString& key) {
    // A file that cannot be read counts as one without the key, so the search goes on to the next
    // list.
    const std::optional<QByteArray> content = LimitedFile::read(path, maxListBytes);
    if (!content)
        return {};
    bool inSection = false;
    for (const QByteArray& raw : content->split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(u'[')) {
            // Each header switches the state, so a section that appears twice in a file is read in
            // both places.
            inSection = line == u'[' + section + u']';
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype equals = line.indexOf(u'=');
        // The first line with the key decides, even if its list is empty.
        // "key=a.desktop;b.desktop;" gives two ids, as the empty part after the last semicolon is
        // skipped.
        if (equals > 0 && line.left(equals).trimmed() == key)
            return line.mid(equals + 1).split(u';', Qt::SkipEmptyParts);
    }
    return {};
}

} // namespace

SchemeHandlers::SchemeHandlers(QStringList configFolders, QStringList applicationFolders)
    : configFolders_(std::move(configFolders)), applicationFolders_(std::move(applicationFolders)) {}

SchemeHandlers SchemeHandlers::fromEnvironment() {
    const QString home = QDir::homePath();
    // The user's folder comes before the system's, here and for the data folders below, because
    // handler() takes the first match.
    QStringList config = folderList("XDG_CONFIG_HOME", home + QStringLiteral("/.config"));
    config += folderList("XDG_CONFIG_DIRS", QStringLiteral("/etc/xdg"));
    QStringList applications;
    for (const QString& data : folderList("XDG_DATA_HOME", home + QStringLiteral("/.local/share")) +
                                   folderList("XDG_DATA_DIRS", QStringLiteral("/usr/local/share:/usr/share")))
        applications << data + QStringLiteral("/applications");
    return SchemeHandlers(std::move(config), std::move(applications));
}

std::optional<QString> SchemeHandlers::handler(const QString& scheme) const {
    const QString key = QStringLiteral("x-scheme-handler/") + scheme.toLower();
    const QStringList lists = [&] {
        QStringList paths;
        for (const QString& folder : configFolders_ + applicationFolders_)
            paths << folder + QStringLiteral("/mimeapps.list");
        return paths;
    }();
    // The section is the outer loop: a default in the last file still beats an added association
    // in the first one.
    for (const QLatin1StringView section :
         {QLatin1StringView("Default Applications"), QLatin1StringView("Added Associations")}) {
        // An id whose entry is not installed is passed over, so a leftover default does not hide a
        // usable one further on.
        for (const QString& path : lists)
            for (const QString& id : listed(path, section, key))
                if (isInstalled(id))
                    return id;
    }
    // The caches are asked last, when no mimeapps.list names an installed entry.
    for (const QString& folder : applicationFolders_)
        for (const QString& id :
             listed(folder + QStringLiteral("/mimeinfo.cache"), QLatin1StringView("MIME Cache"), key))
            if (isInstalled(id))
                return id;
    return std::nullopt;
}

// An id must be a bare file name ending in ".desktop"; one with a slash is refused before it is
// joined to a folder.
bool SchemeHandlers::isInstalled(const QString& desktopId) const {
    if (!desktopId.endsWith(QLatin1String(".desktop")) || desktopId.contains(u'/'))
        return false;
    // "kde-konsole.desktop" may also stand for kde/konsole.desktop.
    QString nested = desktopId;
    nested.replace(u'-', u'/');
    for (const QString& folder : applicationFolders_)
        for (const QString& candidate : {desktopId, nested})
            if (QFileInfo(folder + u'/' + candidate).isFile())
                return true;
    return false;
}

} // namespace orvane::platform
