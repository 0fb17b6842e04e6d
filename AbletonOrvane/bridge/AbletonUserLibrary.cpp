/*
 * Finds Live's User Library folder and tells why it is unusable when it is not there. location()
 * asks configuredLibrary(), which walks the "Live …" preferences folders from the highest version
 * down and hands each readable Library.cfg to libraryPath(); that picks the folder out by plain
 * text search, without an XML parser. Only when no file names a library is the default folder
 * tried. No state is kept between calls.
 */
#include "AbletonOrvane/bridge/AbletonUserLibrary.h"

#include "family/French.h"
#include "family/AppVersion.h"
#include "platform/LimitedFile.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

namespace orvane::live {

namespace {

// "&amp;" last, so an escaped ampersand is never read as the start of another entity.
QString unescaped(QString text) {
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    text.replace(QLatin1String("&apos;"), QLatin1String("'"));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    return text;
}

// The unescaped value of the first `<Element Value="…"` in the block; none without a closing quote.
std::optional<QString> attributeValue(QStringView block, QLatin1String opening) {
    const qsizetype start = block.indexOf(opening);
    if (start < 0)
        return std::nullopt;
    // The opening text ends with the value's own opening quote, so the next quote is the closing
    // one. A quote inside the value is written as an entity, which is why unescaping comes only
    // after the cut.
    const qsizetype from = start + opening.size();
    const qsizetype end = block.indexOf(QLatin1Char('"'), from);
    if (end < 0)
        return std::nullopt;
    return unescaped(block.mid(from, end - from).toString());
}

} // namespace

bool AbletonUserLibrary::itemExists(const QString& path) {
    // exists() follows links and so is false for a dangling one; isSymLink() catches that case.
    return QFileInfo::exists(path) || QFileInfo(path).isSymLink();
}

QString AbletonUserLibrary::preferencesFolder(const platform::AppPaths& paths) {
    return paths.inHome(QStringLiteral("Library/Preferences/Ableton"));
}

QString AbletonUserLibrary::defaultPath(const platform::AppPaths& paths) {
    return paths.inHome(QStringLiteral("Music/Ableton/User Library"));
}

std::optional<QString> AbletonUserLibrary::libraryPath(const QString& config) {
    const QLatin1String opening("<UserLibrary>");
    const qsizetype start = config.indexOf(opening);
    if (start < 0)
        return std::nullopt;
    const qsizetype end = config.indexOf(QLatin1String("</UserLibrary>"), start + opening.size());
    if (end < 0)
        return std::nullopt;
    // With the opening tag at 10 (13 characters) and the closing tag at 50, the block starts at 23
    // and is 27 long. It is a view into config, not a copy.
    const QStringView block = QStringView(config).mid(start + opening.size(), end - start - opening.size());

    const auto base = attributeValue(block, QLatin1String("<ProjectPath Value=\""));
    if (!base || base->isEmpty())
        return std::nullopt;
    const auto name = attributeValue(block, QLatin1String("<ProjectName Value=\""));
    // Without a project name the base path is itself the library; with one, "/Volumes/Data" and
    // "User Library" give "/Volumes/Data/User Library".
    if (!name || name->isEmpty())
        return *base;
    return QDir(*base).filePath(*name);
}

std::optional<AbletonUserLibrary::Configured> AbletonUserLibrary::configuredLibrary(const platform::AppPaths& paths) {
    const QDir folder(preferencesFolder(paths));
    QStringList versions;
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)) {
        if (name.startsWith(QLatin1String("Live ")))
            versions << name;
    }
    // Descending order by version; a plain text sort would put "Live 9.7" before "Live 12.1".
    std::sort(versions.begin(), versions.end(),
              [](const QString& a, const QString& b) { return family::AppVersion::compare(a, b) > 0; });

    for (const QString& version : versions) {
        const auto bytes =
            platform::LimitedFile::read(folder.filePath(version + QStringLiteral("/Library.cfg")), maxConfigBytes);
        // A file that can't be read, like one that names no library, passes the turn to the next
        // lower version.
        if (!bytes)
            continue;
        if (const auto path = libraryPath(QString::fromUtf8(*bytes)))
            return Configured{*path, QStringLiteral("Library.cfg ") + French::de(version)};
    }
    return std::nullopt;
}

AbletonUserLibrary::Location AbletonUserLibrary::location(const platform::AppPaths& paths) {
    const auto configured = configuredLibrary(paths);
    if (!configured) {
        const QString fallback = defaultPath(paths);
        if (itemExists(fallback))
            return {Location::Kind::found, fallback, {}, QStringLiteral("dossier par défaut")};
        return {};
    }
    if (itemExists(configured->path))
        return {Location::Kind::found, configured->path, {}, configured->source};

    // An absolute path on /Volumes/<volume>/… whose volume is not there (under the system root,
    // like every system folder).
    const QStringList components = QDir::cleanPath(configured->path).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // "/Volumes/Data/User Library" splits into Volumes, Data and User Library, and /Volumes/Data
    // is looked up. The leading slash is tested separately because the split drops it, and the
    // size test guards components[1].
    if (configured->path.startsWith(QLatin1Char('/')) && components.size() >= 2 &&
        components[0] == QLatin1String("Volumes") &&
        !itemExists(paths.system(QStringLiteral("/Volumes/") + components[1])))
        return {Location::Kind::volumeNotMounted, configured->path, components[1], configured->source};
    // The volume is there or the path lies elsewhere; the default folder is not tried, since the
    // configuration names another place.
    return {Location::Kind::missing, configured->path, {}, configured->source};
}

} // namespace orvane::live
