// SPDX-License-Identifier: GPL-3.0-or-later
#include "single_instance.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>
#include <unistd.h>

namespace taviq::app {

namespace {

const QByteArray kActivate = QByteArrayLiteral("activate\n");
// A local socket's path must fit in sockaddr_un.
constexpr qsizetype kSocketPathRoom = 100;

QString instanceFolder() {
    QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    const QString name = QStringLiteral("/taviq-%1.socket").arg(::getuid());
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir() && (runtime + name).toLocal8Bit().size() < kSocketPathRoom) {
        return runtime;
    }
    return QDir::tempPath();
}

QString baseName() {
    return QDir(instanceFolder()).filePath(QStringLiteral("taviq-%1").arg(::getuid()));
}

} // namespace

SingleInstance::SingleInstance(QObject* parent)
    : QObject(parent), m_serverName(baseName() + QStringLiteral(".socket")),
      m_lock(baseName() + QStringLiteral(".lock")) {
    // A running instance holds the lock for as long as it runs, however long that is.
    m_lock.setStaleLockTime(0);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnection);
}

SingleInstance::~SingleInstance() {
    m_server.close();
    if (m_lock.isLocked()) {
        m_lock.unlock();
    }
}

bool SingleInstance::becomePrimary() {
    if (!m_lock.tryLock(0)) {
        // Taken by a live instance; a lock whose process has died is taken over by tryLock.
        return m_lock.error() != QLockFile::LockFailedError;
    }
    // Holding the lock, any socket under the name was left by an instance that died. (With
    // UserAccessOption listen() would also replace it; removing it does not depend on that.)
    QLocalServer::removeServer(m_serverName);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    m_server.listen(m_serverName);
    return true;
}

bool SingleInstance::activatePrimary(int timeoutMs) {
    // The running instance may be between taking its lock and listening: try until the deadline.
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        QLocalSocket socket;
        socket.connectToServer(m_serverName);
        if (socket.waitForConnected(200)) {
            socket.write(kActivate);
            const bool sent = socket.waitForBytesWritten(1000);
            socket.disconnectFromServer();
            return sent;
        }
        QThread::msleep(50);
    }
    return false;
}

void SingleInstance::acceptConnection() {
    while (QLocalSocket* socket = m_server.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() > kActivate.size()) {
                socket->abort(); // not one of ours
                return;
            }
            if (socket->peek(kActivate.size()) == kActivate) {
                socket->read(kActivate.size());
                emit activationRequested();
            }
        });
    }
}

} // namespace taviq::app
