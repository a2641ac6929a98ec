// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program group service: what stands where Program Manager's DDE server stood. The
// installer holds a conversation with it: it opens the conversation, hands it command texts
// such as "[CreateGroup(Morse)]" and ends the conversation; the service acknowledges each
// command and ends the conversation in turn. As with DDE, only the opening is answered at
// once; every other message is posted and handled later by the receiver's event loop.

#include <QObject>
#include <QString>

namespace taviq::installer {

class ProgramGroupConversation;

class ProgramGroupServer : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ProgramGroupServer)

public:
    explicit ProgramGroupServer(QObject* parent = nullptr) : QObject(parent) {}

    // Sent: a server that takes the conversation calls answerInitiate() before it returns.
    virtual void initiate(ProgramGroupConversation& client, const QString& service, const QString& topic) = 0;
    // Posted by the client; called from the event loop in the order they were posted.
    virtual void execute(ProgramGroupConversation& client, const QString& command) = 0;
    virtual void terminate(ProgramGroupConversation& client) = 0;

protected:
    void answerInitiate(ProgramGroupConversation& client);
    void postAcknowledgement(ProgramGroupConversation& client, bool positive);
    void postTerminate(ProgramGroupConversation& client);
};

} // namespace taviq::installer
