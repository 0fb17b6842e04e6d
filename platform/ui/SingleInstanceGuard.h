#pragma once
// Keeps a program to one instance per bundle identifier and user. The first instance listens on
// LinuxRunningApplication::instanceSocketPath; a later start hands it "activate" and exits. The
// listener understands "activate\n" (reopen, as a Dock click) and "quit\n", from the same user only.

#include <QLockFile>
#include <QObject>
#include <QString>
#include <chrono>
#include <memory>

class QLocalServer;
class QLocalSocket;

namespace orvane::platform {

class SingleInstanceGuard : public QObject {
    Q_OBJECT

public:
    enum class Claim {
        first,      // this instance now listens
        handedOver, // a running instance took "activate"; this one should exit 0
        failed,     // neither within startupWait, or the socket could not be made: the program runs unguarded
    };

    // A request must arrive whole within this time, else the connection is dropped.
    static constexpr std::chrono::milliseconds requestTimeout{1000};
    static constexpr qsizetype maxRequestBytes = 64;
    // How long a start waits for an instance that holds the lock to begin listening.
    static constexpr std::chrono::milliseconds startupWait{5000};

    explicit SingleInstanceGuard(QString bundleIdentifier, QObject* parent = nullptr);
    ~SingleInstanceGuard() override;

    Claim claim();
    QString socketPath() const { return socketPath_; }

    // Whether the process at the other end of a connected Unix socket runs as this user.
    static bool isSameUser(qintptr socketDescriptor);

signals:
    void reopenRequested();
    void quitRequested();

private:
    bool handOver();
    Claim listen();
    void accept();
    void handle(QLocalSocket* socket);

    QString socketPath_;
    QLockFile lock_;
    std::unique_ptr<QLocalServer> server_;
};

} // namespace orvane::platform
