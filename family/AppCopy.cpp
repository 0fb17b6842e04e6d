/*
 * Turns a bundle's URL into a description and builds the texts that show it. `read` standardizes
 * first and uses that one path for the plist, the name and the location, so "/A/./X.app" and
 * "/A/X.app" get the same id.
 */
#include "family/AppCopy.h"

#include "platform/Bundle.h"

#include <QDir>
#include <QFileInfo>

namespace orvane::family {

QUrl AppCopy::standardized(const QUrl& url, const QString& home) {
    QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
    // Only a bare "~" is expanded; "~name/X.app" stays as written.
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = home + path.mid(1);
    return QUrl::fromLocalFile(QDir::cleanPath(path));
}

std::optional<AppCopy> AppCopy::read(const QUrl& url, const std::optional<QSet<QString>>& expectedIdentifiers,
                                     const platform::AppPaths& paths) {
    const QUrl standard = standardized(url, paths.home);
    const auto bundle = platform::Bundle::read(standard.toLocalFile());
    if (!bundle)
        return std::nullopt;
    const auto identifier = bundle->string(QStringLiteral("CFBundleIdentifier"));
    // Without a set any identifier passes; an empty set lets none through.
    if (!identifier || (expectedIdentifiers && !expectedIdentifiers->contains(*identifier)))
        return std::nullopt;
    // completeBaseName cuts only the last extension, so "Tool 1.2.app" is named "Tool 1.2".
    return AppCopy{standard,
                   *identifier,
                   QFileInfo(standard.toLocalFile()).completeBaseName(),
                   bundle->string(QStringLiteral("CFBundleShortVersionString")),
                   bundle->string(QStringLiteral("CFBundleVersion")),
                   AppLocation(standard, paths)};
}

QString AppCopy::shortLabel() const {
    return version ? name + QLatin1Char(' ') + *version : name;
}

QString AppCopy::longLabel() const {
    QString label = shortLabel();
    // A build equal to the version is left out; a build without a version is shown.
    if (build && (!version || *build != *version))
        label += QStringLiteral(" (build ") + *build + QLatin1Char(')');
    return label + QStringLiteral(" — ") + bundleIdentifier + QStringLiteral(" — ") + id() + QStringLiteral(" (") +
           location.label() + QLatin1Char(')');
}

} // namespace orvane::family
