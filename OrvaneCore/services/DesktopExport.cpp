/*
 * Names, heads and writes text files on the Desktop, and words the French sentence that tells
 * where a file went. write() joins the steps: uniqueURL() proposes a free name,
 * AtomicFile::create() claims it, and a name taken in between sends the loop round again. No state
 * is kept between calls; the folder is asked of AppPaths each time. A failed write leaves as a
 * thrown FileWriteError, which isPermissionDenied() can sort.
 */
#include "OrvaneCore/services/DesktopExport.h"

#include "OrvaneCore/model/DAWDriver.h"
#include "OrvaneCore/model/FrenchDate.h"
#include "OrvaneCore/model/Orvane.h"
#include "family/French.h"
#include "platform/AppPaths.h"
#include "platform/AtomicFile.h"
#include "platform/MainBundle.h"
#include "platform/SystemInfo.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QStringList>
#include <cerrno>

namespace orvane {

namespace {

// A name taken between the free-name check and the write costs one more try; past this many,
// something keeps taking names and the write gives up.
constexpr int maxWriteAttempts = 100;
constexpr int ruleLength = 60;

// exists() follows a symbolic link and is false when its target is gone, so the link itself is
// tested too.
bool isTaken(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// A key the bundle lacks gives "?", so the version line of the header keeps its form.
QString bundleString(const QString& key) {
    return platform::MainBundle::shared().bundle.string(key).value_or(QStringLiteral("?"));
}

} // namespace

QUrl DesktopExport::desktopDirectory() {
    return QUrl::fromLocalFile(platform::AppPaths::shared().desktop);
}

// Both folders go through cleanPath() because the comparison is textual: a doubled or trailing
// slash would make the Desktop look like another folder. Elsewhere only the last folder is named:
// "Takes" for /home/u/Music/Takes/a.txt.
QString DesktopExport::place(const QUrl& file) {
    const QString folder = QDir::cleanPath(QFileInfo(file.toLocalFile()).path());
    if (folder == QDir::cleanPath(desktopDirectory().toLocalFile()))
        return QStringLiteral("sur le Bureau");
    return QStringLiteral("dans %1").arg(French::quoted(QFileInfo(folder).fileName()));
}

// The three values go in by one arg() call, so a "%1" inside a label or file name is left as it
// is. "Journal" and a Desktop file a.txt give "Journal exporté sur le Bureau : a.txt".
QString DesktopExport::exportedSentence(const QString& label, const QUrl& file) {
    return QStringLiteral("%1 exporté %2 : %3").arg(label, place(file), QFileInfo(file.toLocalFile()).fileName());
}

// The name is free only at the moment of the check; whoever creates the file must still refuse an
// existing one, as write() does.
QUrl DesktopExport::uniqueURL(const QString& fileName, const QUrl& folder) {
    const QString directory = folder.toLocalFile();
    const QFileInfo name(fileName);
    // The cut is at the last dot: "a.b.txt" has the stem "a.b" and the extension "txt", so its
    // second name is "a.b-2.txt".
    const QString stem = name.completeBaseName();
    const QString extension = name.suffix();
    QString candidate = QDir(directory).filePath(fileName);
    for (int n = 2; isTaken(candidate); ++n) {
        QString numbered = stem + QLatin1Char('-') + QString::number(n);
        // A name without an extension gets no stray dot: "notes" becomes "notes-2".
        if (!extension.isEmpty())
            numbered += QLatin1Char('.') + extension;
        candidate = QDir(directory).filePath(numbered);
    }
    return QUrl::fromLocalFile(candidate);
}

// The h is quoted because it is a format letter in Qt, and the C locale keeps the digits plain
// whatever the user's language. Two exports in the same minute get the same name here; uniqueURL()
// tells them apart.
QString DesktopExport::fileName(const QString& base, const QDateTime& date) {
    return base + QLatin1Char('-') + QLocale::c().toString(date.toLocalTime(), QStringLiteral("yyyy-MM-dd-HH'h'mm")) +
           QStringLiteral(".txt");
}

QString DesktopExport::header(const QString& title, const QString& language, const QDateTime& date) {
    QStringList lines;
    lines << title;
    lines << Orvane::appName() + QStringLiteral(" : ") + bundleString(QStringLiteral("CFBundleShortVersionString")) +
                 QStringLiteral(" (build ") + bundleString(QStringLiteral("CFBundleVersion")) + QLatin1Char(')');
    lines << QStringLiteral("Linux : ") + platform::SystemInfo::shared().description();
    lines << Orvane::driver()->diagnosticHeaderLines(language);
    lines << QString::fromUtf8("Exporté le : ") + FrenchDate::numeric(date, true);
    lines << QString(ruleLength, QChar(0x2500));
    // join() puts line feeds only between the lines; the last one is added so that the report's
    // body starts on its own line.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

QUrl DesktopExport::write(const QString& text, const QString& fileName) {
    const QUrl folder = desktopDirectory();
    // A Linux home may have no Desktop folder yet; a failure to make it shows in the write.
    QDir().mkpath(folder.toLocalFile());
    platform::AtomicFile::removeStaleTemporaries(folder.toLocalFile());
    const QByteArray data = text.toUtf8();
    for (int attempt = 1;; ++attempt) {
        // The search starts afresh at each attempt, so a file that has just taken the previous
        // name is now seen and passed over.
        const QUrl url = uniqueURL(fileName, folder);
        const auto error = platform::AtomicFile::create(url.toLocalFile(), data);
        if (!error)
            return url;
        // Only a name collision is worth another try. Any other error is thrown at once, and so is
        // the collision of the hundredth attempt.
        if (error->code != EEXIST || attempt == maxWriteAttempts)
            throw *error;
    }
}

bool DesktopExport::isPermissionDenied(const platform::FileWriteError& error) {
    return error.code == EACCES || error.code == EPERM;
}

} // namespace orvane
