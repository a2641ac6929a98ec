// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/program_group_conversation.h"

#include "installer/program_group_server.h"

namespace taviq::installer {

QStringList ProgmanCommands(const QString& destination) {
    return {
        QStringLiteral("[CreateGroup(Morse)]"),
        QStringLiteral("[ShowGroup(Morse,1)]"),
        QStringLiteral("[ReplaceItem(TAVIQ)]"),
        QStringLiteral("[AddItem(") + destination + QStringLiteral("/taviq,TAVIQ)]"),
        QStringLiteral("[ReplaceItem(TAVIQ.WRI)]"),
        QStringLiteral("[AddItem(") + destination + QStringLiteral("/TAVIQ.WRI,TAVIQ.WRI)]"),
    };
}

ProgramGroupConversation::ProgramGroupConversation(ProgramGroupServer* server, QObject* parent)
    : QObject(parent), m_server(server) {}

void ProgramGroupConversation::CreateProgramGroup(const QString& destination) {
    if (m_server) {
        m_initiating = true;
        m_server->initiate(*this, QStringLiteral("PROGMAN"), QStringLiteral("PROGMAN"));
        m_initiating = false;
    }
    for (const QString& command : ProgmanCommands(destination)) {
        SendProgmanCommand(command);
    }
    if (m_conversationOpen) {
        postTerminate();
    }
}

void ProgramGroupConversation::SendProgmanCommand(const QString& command) {
    if (!m_conversationOpen || !m_serverWindow) {
        return;
    }
    QMetaObject::invokeMethod(
        m_serverWindow.data(),
        [server = m_serverWindow.data(), client = QPointer(this), command] {
            if (client) {
                server->execute(*client, command);
            }
        },
        Qt::QueuedConnection);
}

void ProgramGroupConversation::acknowledge(ProgramGroupServer* sender, bool positive) {
    if (!m_conversationOpen) {
        // Only an answer during the opening opens the conversation: a stray acknowledgement
        // after the service has ended it must not leave the installer waiting for ever.
        if (m_initiating) {
            m_conversationOpen = true;
            m_serverWindow = sender;
            m_terminatePending = true;
            m_groupFailed = false;
        }
        return;
    }
    if (sender != m_serverWindow) {
        return;
    }
    // A refused command (ReplaceItem of an item not made yet) comes after the install
    // attempt has chosen its closing dialog: it is noted and not reported.
    if (!positive) {
        m_groupFailed = true;
    } else if (m_terminatePending) {
        m_terminatePending = false;
        postTerminate();
    }
}

void ProgramGroupConversation::terminated(ProgramGroupServer* sender) {
    if (!m_conversationOpen || sender != m_serverWindow) {
        return;
    }
    m_conversationOpen = false;
    if (m_closeOnTerminate) {
        emit closeRequested();
    }
}

void ProgramGroupConversation::postTerminate() {
    if (!m_serverWindow) {
        return;
    }
    QMetaObject::invokeMethod(
        m_serverWindow.data(),
        [server = m_serverWindow.data(), client = QPointer(this)] {
            if (client) {
                server->terminate(*client);
            }
        },
        Qt::QueuedConnection);
}

} // namespace taviq::installer
