#pragma once
// An application bundle laid out as on macOS (`Name.app/Contents/Info.plist`,
// `Contents/MacOS/<executable>`), read from disk with limits. The workspace and the family
// scanner read bundles through it; anything malformed gives no bundle, never a crash.

#include <QString>
#include <QVariantMap>
#include <optional>

namespace orvane::platform {

struct Bundle {
    QString path;     // the bundle folder, as given
    QVariantMap info; // Contents/Info.plist: strings, booleans, integers, reals, dates, data, arrays, dictionaries
                      // (strings, data, arrays and dictionaries only from an old-style text list)

    static constexpr qint64 maxInfoPlistBytes = 512 * 1024;

    // None when Contents/Info.plist is missing, not a regular file, larger than `maxBytes`,
    // malformed, nested too deep or not a dictionary. `infoPlistBytes`, when given, receives the
    // size of the file read.
    static std::optional<Bundle> read(const QString& bundlePath, qint64 maxBytes = maxInfoPlistBytes,
                                      qint64* infoPlistBytes = nullptr);
    // The dictionary of a property list held in memory, with the same limits: binary, or XML or
    // old-style text (OpenStepPropertyList) in UTF-8 (a byte order mark allowed) or in UTF-16 or
    // UTF-32 with their mark.
    static std::optional<QVariantMap> parsePropertyList(const QByteArray& bytes, qint64 maxBytes = maxInfoPlistBytes);
    // The same with binary and XML lists read by libplist alone. parsePropertyList gives the same
    // answer, reading lists of the plain form writers produce in one pass first (PlainPropertyList).
    static std::optional<QVariantMap> parsePropertyListWithLibplist(const QByteArray& bytes,
                                                                    qint64 maxBytes = maxInfoPlistBytes);
    // The bundle whose Contents/MacOS holds `executablePath` directly; empty when there is none.
    static QString bundlePathOfExecutable(const QString& executablePath);
    // A file name that stays in its folder: not empty, ".", ".." nor holding "/".
    static bool isPlainName(const QString& name);

    // A string value of the info dictionary; none when missing or not a string.
    std::optional<QString> string(const QString& key) const;
    QString bundleIdentifier() const;
    // CFBundleName, else the bundle's file name without its extension.
    QString name() const;
    // Contents/MacOS/<CFBundleExecutable>; empty when the key is missing or is not a plain name.
    QString executablePath() const;
    // Contents/Resources/<localization>.lproj/<name>.<extension>, or Contents/Resources/<name>.<extension>
    // when no localization is named; none when that is not a regular file or `name` is not a plain
    // file name.
    std::optional<QString> resourcePath(const QString& name, const QString& extension,
                                        const QString& localization = {}) const;

    bool operator==(const Bundle&) const = default;
};

} // namespace orvane::platform
