/*
 * Lets one process per socket path act as the running instance and passes later starts on to it.
 * claim() alternates between handing over to a listener and trying the lock file; whoever gets the
 * lock goes on to listen(), and from then on accept() and handle() turn incoming lines into
 * signals. Both ends check the peer's user id before any request is written or read. Accepting and
 * reading need a running event loop, while claim() blocks.
 */
#include "platform/ui/SingleInstanceGuard.h"

#include "platform/LinuxRunningApplication.h"

#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace orvane::platform {

SingleInstanceGuard::SingleInstanceGuard(QString bundleIdentifier, QObject* parent)
    : QObject(parent), socketPath_(LinuxRunningApplication::instanceSocketPath(bundleIdentifier)),
      lock_(socketPath_ + QStringLiteral(".lock")) {
    // Held for the life of the instance: only a dead holder's lock is taken over.
    lock_.setStaleLockTime(0);
}

// The server closes before the members go, and lock_ is released after server_, so nobody can take
// the lock while this instance still listens.
SingleInstanceGuard::~SingleInstanceGuard() {
    if (server_)
        server_->close();
}

bool SingleInstanceGuard::isSameUser(qintptr socketDescriptor) {
    ucred peer{};
    socklen_t size = sizeof(peer);
    if (::getsockopt(int(socketDescriptor), SOL_SOCKET, SO_PEERCRED, &peer, &size) != 0 || size != sizeof(peer))
        return false;
    return peer.uid == ::getuid();
}

bool SingleInstanceGuard::handOver() {
    QLocalSocket socket;
    socket.connectToServer(socketPath_);
    if (!socket.waitForConnected(int(requestTimeout.count())))
        return false;
    if (!isSameUser(socket.socketDescriptor()))
        return false;
    socket.write("activate\n");
    const bool sent = socket.waitForBytesWritten(int(requestTimeout.count()));
    socket.disconnectFromServer();
    return sent;
}

SingleInstanceGuard::Claim SingleInstanceGuard::claim() {
    // Another instance may hold the lock while it starts and listen only a moment later.
    const QDeadlineTimer deadline(startupWait);
    while (!handOver()) {
        // Only the lock's holder may call listen(), because it removes the socket file and would
        // otherwise cut off a live instance.
        if (lock_.tryLock(0))
            return listen();
        if (deadline.hasExpired())
            return Claim::failed;
        QThread::msleep(50);
    }
    return Claim::handedOver;
}

SingleInstanceGuard::Claim SingleInstanceGuard::listen() {
    // The lock is ours, so whatever socket lies there was left by an instance that died.
    QLocalServer::removeServer(socketPath_);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(socketPath_)) {
        server_.reset();
        return Claim::failed;
    }
    connect(server_.get(), &QLocalServer::newConnection, this, &SingleInstanceGuard::accept);
    return Claim::first;
}

void SingleInstanceGuard::accept() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        if (!isSameUser(socket->socketDescriptor())) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // A child of the socket, so it goes when the disconnected socket is deleted.
        auto* timer = new QTimer(socket);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, socket, [socket] { socket->abort(); });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { handle(socket); });
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        timer->start(requestTimeout);
        // Bytes that came before the connection to readyRead raise no further signal, so they are
        // handled here.
        if (socket->bytesAvailable() > 0)
            handle(socket);
    }
}

void SingleInstanceGuard::handle(QLocalSocket* socket) {
    // An unfinished line stays buffered until more arrives; more than 64 bytes without a newline
    // ends the connection.
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > maxRequestBytes)
            socket->abort();
        return;
    }
    const QByteArray line = socket->readLine(maxRequestBytes + 1);
    socket->disconnectFromServer();
    if (line == "activate\n")
        emit reopenRequested();
    else if (line == "quit\n")
        emit quitRequested();
}

} // namespace orvane::platform
