/*
 * Renames a finished file over its target, or deletes it and throws what the system reported.
 */
#include "OrvaneCore/visuals/ReplaceAtomically.h"

#include "platform/FileWriteError.h"

#include <QFile>
#include <cerrno>
#include <cstdio>
#include <unistd.h>

namespace orvane {

void replaceAtomically(const QString& target, const QString& temporary) {
    const QByteArray from = QFile::encodeName(temporary);
    if (::rename(from.constData(), QFile::encodeName(target).constData()) == 0)
        return;
    // Read before unlink(), which may overwrite errno.
    const int code = errno != 0 ? errno : EIO;
    ::unlink(from.constData());
    throw platform::FileWriteError{code, target, qt_error_string(code)};
}

} // namespace orvane
