#pragma once
// Where simulated applications serve their accessibility tree and input: one socket per process,
// named by its pid, in a folder of this user's that no one else may enter. The folder is
// "orvane-ax" in $XDG_RUNTIME_DIR, else "orvane-ax-<uid>" in the temporary folder; one that is
// not ours, not a plain folder or open to others is never used.

#include <QList>
#include <QString>

#include <optional>

namespace orvane::platform::ax {

class SocketFolder {
public:
    // The folder when it exists and may be trusted.
    static std::optional<QString> existing();
    // The folder, made (0700) when missing; none when the one there may not be trusted.
    static std::optional<QString> make();

    // The socket of the process `pid`, when the folder may be trusted and holds a socket of ours.
    static std::optional<QString> socketOf(qint32 pid);
    // The pids of the processes whose socket the folder holds.
    static QList<qint32> servedPids();

private:
    static QString path();
    static bool trusted(const QString& folder);
};

} // namespace orvane::platform::ax
