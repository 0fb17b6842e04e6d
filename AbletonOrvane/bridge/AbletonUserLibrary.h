#pragma once
// Where Live's User Library is, the folder whose "Remote Scripts" holds OrvaneBridge: named in the
// newest "Live x.y.z" preferences folder's Library.cfg, else Live's default folder. Classifies what
// it finds so the installer and the diagnostics can say why nothing can be installed. Reads only.

#include "platform/AppPaths.h"

#include <QString>
#include <optional>

namespace orvane::live {

class AbletonUserLibrary {
public:
    AbletonUserLibrary() = delete;

    // A place and the label of where it came from ("Library.cfg de Live 12.1.5", "dossier par défaut").
    struct Configured {
        QString path;
        QString source;

        bool operator==(const Configured&) const = default;
    };

    struct Location {
        enum class Kind {
            found,            // something exists at the path
            volumeNotMounted, // the path lies on /Volumes/<volume>, which is not there
            missing,          // nothing at the configured path
            notFound,         // nothing configured and no default folder
        };
        Kind kind = Kind::notFound;
        QString path; // a folder; empty for notFound
        QString volume;
        QString source;

        bool operator==(const Location&) const = default;
    };

    // Library.cfg is small; a larger file is not Live's.
    static constexpr qint64 maxConfigBytes = 1024 * 1024;

    // ~/Library/Preferences/Ableton
    static QString preferencesFolder(const platform::AppPaths& paths = platform::AppPaths::shared());
    // ~/Music/Ableton/User Library
    static QString defaultPath(const platform::AppPaths& paths = platform::AppPaths::shared());

    // The User Library of the newest Live whose Library.cfg names one; paths as written there.
    static std::optional<Configured> configuredLibrary(const platform::AppPaths& paths = platform::AppPaths::shared());
    // Reads the disk afresh on each call.
    static Location location(const platform::AppPaths& paths = platform::AppPaths::shared());

    // Whether anything is at the path, a dangling link included.
    static bool itemExists(const QString& path);

    // The User Library element's folder in the text of one Library.cfg.
    static std::optional<QString> libraryPath(const QString& config);
};

} // namespace orvane::live
