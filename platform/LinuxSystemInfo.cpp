/*
 * Gives the distribution's name and version from an os-release file. The constructor parses the
 * first file it can read into a hash, and the getters look their variables up there. When no file
 * can be read the hash stays empty, and so do both answers.
 */
#include "platform/LinuxSystemInfo.h"

#include "platform/LimitedFile.h"

namespace orvane::platform {

namespace {

// An os-release file is a few hundred bytes.
constexpr qint64 maxOsReleaseBytes = 64 * 1024;

// A value as the shell would read it: quotes removed; inside double quotes, a backslash keeps the
// character after it.
QString unquoted(QStringView value) {
    // The size test comes first because front() needs a character, and it keeps a lone quote from
    // counting as a pair.
    if (value.size() >= 2 && value.front() == value.back() &&
        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\''))) {
        const bool escapes = value.front() == QLatin1Char('"');
        value = value.sliced(1, value.size() - 2);
        if (!escapes)
            return value.toString();
        QString text;
        text.reserve(value.size());
        for (qsizetype i = 0; i < value.size(); ++i) {
            // Skips the backslash and keeps what follows, so a\"b becomes a"b; a backslash at the
            // very end is kept.
            if (value[i] == QLatin1Char('\\') && i + 1 < value.size())
                ++i;
            text.append(value[i]);
        }
        return text;
    }
    return value.toString();
}

} // namespace

LinuxSystemInfo::LinuxSystemInfo(const QStringList& osReleasePaths) {
    for (const QString& path : osReleasePaths) {
        if (const auto bytes = LimitedFile::read(path, maxOsReleaseBytes)) {
            osRelease_ = parseOsRelease(QString::fromUtf8(*bytes));
            // Files are not merged: later paths are ignored even if this one lacks a variable.
            return;
        }
    }
}

QString LinuxSystemInfo::distributionName() const {
    const QString pretty = osRelease_.value(QStringLiteral("PRETTY_NAME"));
    // A PRETTY_NAME that is present but empty falls back to NAME too.
    return pretty.isEmpty() ? osRelease_.value(QStringLiteral("NAME")) : pretty;
}

QString LinuxSystemInfo::distributionVersion() const {
    return osRelease_.value(QStringLiteral("VERSION_ID"));
}

QHash<QString, QString> LinuxSystemInfo::parseOsRelease(const QString& text) {
    QHash<QString, QString> variables;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.isEmpty() || line.front() == QLatin1Char('#'))
            continue;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Skips lines without an equals sign and lines with nothing before it.
        if (equals <= 0)
            continue;
        // The split is at the first equals sign, so the value may contain others; a repeated key
        // keeps its last value.
        variables.insert(line.first(equals).toString(), unquoted(line.sliced(equals + 1)));
    }
    return variables;
}

} // namespace orvane::platform
