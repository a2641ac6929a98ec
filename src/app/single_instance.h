// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One running Taviq per user. The first start holds a lock file and listens on a local
// socket; a later start finds the lock taken, asks the running one to come forward through
// the socket, and ends.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

namespace taviq::app {

class SingleInstance final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

public:
    // The lock and the socket live in $XDG_RUNTIME_DIR (else the temporary folder) and carry
    // the user id in their names.
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // True when no other instance runs: this one then answers later starts. A lock or
    // socket left behind by a program that died does not count. When the lock cannot be
    // made at all (a read-only folder), the program runs without the guard.
    bool becomePrimary();

    // Asks the running instance to come forward; false when it could not be reached
    // within the time given.
    bool activatePrimary(int timeoutMs = 3000);

    const QString& serverName() const { return m_serverName; }

signals:
    // A later start asked this instance to come forward.
    void activationRequested();

private:
    void acceptConnection();

    QString m_serverName;
    QLockFile m_lock;
    QLocalServer m_server;
};

} // namespace taviq::app
