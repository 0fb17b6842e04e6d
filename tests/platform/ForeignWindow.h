#pragma once
// A window of another process (tests/helpers/XcbColourWindow) on a display: mapped by start(),
// then unmapped, mapped again or raised on request; closed with the object.

#include "tests/platform/WaitFor.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace orvane::platform {

class ForeignWindow {
public:
    ~ForeignWindow() {
        helper_.closeWriteChannel();
        if (!helper_.waitForFinished(5000))
            helper_.kill();
    }

    // Maps a window of `colour` (rrggbb) with the helper's options; its number, 0 on failure.
    quint32 start(const QString& display, int width, int height, const char* colour, const QStringList& options = {}) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        helper_.setProcessEnvironment(environment);
        helper_.start(QStringLiteral(ORVANE_XCB_COLOUR_WINDOW),
                      QStringList{QString::number(width), QString::number(height), QString::fromLatin1(colour)} +
                          options);
        if (!waitFor([&] { return helper_.canReadLine(); }))
            return 0;
        return helper_.readLine().trimmed().toUInt();
    }

    // "unmap", "map" or "raise"; true once the helper says it is done.
    bool request(const char* what) {
        helper_.write(QByteArray(what) + '\n');
        if (!waitFor([&] { return helper_.canReadLine(); }))
            return false;
        return !helper_.readLine().trimmed().isEmpty();
    }

    qint64 pid() const { return helper_.processId(); }

private:
    QProcess helper_;
};

} // namespace orvane::platform
