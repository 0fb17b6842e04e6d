#pragma once
// Gives the test a runtime folder of its own ($XDG_RUNTIME_DIR) while it lives, so that the
// sockets it serves and looks for are its own.

#include <QTemporaryDir>
#include <QtGlobal>

namespace orvane::sim {

class RuntimeFolder {
public:
    RuntimeFolder() : previous_(qgetenv("XDG_RUNTIME_DIR")), had_(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")) {
        qputenv("XDG_RUNTIME_DIR", folder_.path().toLocal8Bit());
    }
    ~RuntimeFolder() {
        if (had_)
            qputenv("XDG_RUNTIME_DIR", previous_);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }
    // The folder of the sockets.
    QString sockets() const { return folder_.path() + QStringLiteral("/orvane-ax"); }

    RuntimeFolder(const RuntimeFolder&) = delete;
    RuntimeFolder& operator=(const RuntimeFolder&) = delete;

private:
    QTemporaryDir folder_;
    QByteArray previous_;
    bool had_;
};

} // namespace orvane::sim
