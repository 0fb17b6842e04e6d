#pragma once
// Writing the program's text reports (journal, diagnostic, format matching) to the Desktop: the
// dated file name, a name that no file holds yet, the common header, and the test that tells a
// refused Desktop from any other failure. The insertion centre's export goes through it.

#include "platform/FileWriteError.h"

#include <QDateTime>
#include <QString>
#include <QUrl>

namespace orvane {

class DesktopExport {
public:
    DesktopExport() = delete;

    // The user's Desktop folder.
    static QUrl desktopDirectory();
    // The folder + the name, else + stem-2.ext, stem-3.ext, ...: the first at which nothing lies
    // (a dangling link counts as taken).
    static QUrl uniqueURL(const QString& fileName, const QUrl& folder);
    // base-2025-03-14-09h05.txt, in the system's time zone.
    static QString fileName(const QString& base, const QDateTime& date);
    // Title, program version, system, the driver's lines for `language`, export date and a rule,
    // each followed by a line feed.
    static QString header(const QString& title, const QString& language, const QDateTime& date);
    // Writes the text as UTF-8 into a new file on the Desktop, under a name no file holds; a file
    // that appears at that name meanwhile is never replaced, the next free name is taken instead.
    // Throws platform::FileWriteError.
    static QUrl write(const QString& text, const QString& fileName);
    // "sur le Bureau" for a file on the Desktop, else "dans « <its folder's name> »".
    static QString place(const QUrl& file);
    // The label, " exporté ", the place, " : " and the file's name.
    static QString exportedSentence(const QString& label, const QUrl& file);
    // The system refused the folder: any permission error here.
    static bool isPermissionDenied(const platform::FileWriteError& error);
};

} // namespace orvane
