#pragma once
// Which desktop application takes addresses of a URL scheme, read from the desktop's default
// application lists (mimeapps.list, mimeinfo.cache) as the freedesktop rules give them. Only files
// are read, never a process started, so the workspace can answer on the main thread at once.

#include <QString>
#include <QStringList>
#include <optional>

namespace orvane::platform {

class SchemeHandlers {
public:
    // `configFolders` hold mimeapps.list files, `applicationFolders` desktop entries, their own
    // mimeapps.list and mimeinfo.cache; both in order of precedence.
    SchemeHandlers(QStringList configFolders, QStringList applicationFolders);
    // The folders of the XDG environment variables (and their defaults).
    static SchemeHandlers fromEnvironment();

    // The desktop entry that opens `scheme`, when one is registered and installed.
    std::optional<QString> handler(const QString& scheme) const;

private:
    bool isInstalled(const QString& desktopId) const;

    QStringList configFolders_;
    QStringList applicationFolders_;
};

} // namespace orvane::platform
