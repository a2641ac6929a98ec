// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installer's side of the program group conversation. It opens the conversation, posts
// the six commands that make the group "Morse" with its two items, and ends the
// conversation, without waiting for any answer: whether the group counts as made depends
// only on whether the service answered the opening. The acknowledgements and the service's
// end of the conversation arrive later through the event loop (while the closing dialog is
// shown), and the installer may only close once the service has ended the conversation.

#include <QObject>
#include <QPointer>
#include <QStringList>

namespace taviq::installer {

class ProgramGroupServer;

// The commands for a group of the program and its read-me, installed in `destination`.
QStringList ProgmanCommands(const QString& destination);

class ProgramGroupConversation final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgramGroupConversation)

public:
    // `server` is the service of this desktop; none when there is no such service.
    explicit ProgramGroupConversation(ProgramGroupServer* server, QObject* parent = nullptr);

    // Opens the conversation, posts every command and ends the conversation; returns as soon
    // as all are posted.
    void CreateProgramGroup(const QString& destination);
    // Posts one command; nothing when no conversation is open.
    void SendProgmanCommand(const QString& command);

    // Messages from the service.
    void acknowledge(ProgramGroupServer* sender, bool positive);
    void terminated(ProgramGroupServer* sender);

    // The group was not asked for.
    void clearGroupFailed() { m_groupFailed = false; }
    // The installer waits for the service to end the conversation and then closes.
    void setCloseOnTerminate() { m_closeOnTerminate = true; }

    bool groupFailed() const { return m_groupFailed; }
    bool conversationOpen() const { return m_conversationOpen; }
    bool terminatePending() const { return m_terminatePending; }
    bool closeOnTerminate() const { return m_closeOnTerminate; }

signals:
    void closeRequested();

private:
    void postTerminate();

    QPointer<ProgramGroupServer> m_server;
    QPointer<ProgramGroupServer> m_serverWindow; // the service that answered the opening
    bool m_initiating = false;
    bool m_groupFailed = true;
    bool m_conversationOpen = false;
    bool m_terminatePending = false;
    bool m_closeOnTerminate = false;
};

} // namespace taviq::installer
