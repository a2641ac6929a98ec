// SPDX-License-Identifier: GPL-3.0-or-later
#include "scripted_server.h"

namespace taviq::installer::test {

// Writes each message to received before deciding on an answer, so unanswered ones are kept too.
// Once it has answered a terminate, m_terminated stays set: later commands get no acknowledgement
// and a second terminate no reply. sendTerminate() leaves that flag alone.
void ScriptedServer::initiate(ProgramGroupConversation& client, const QString& service, const QString& topic) {
    received << QStringLiteral("initiate ") + service + u' ' + topic;
    if (answersInitiate) {
        answerInitiate(client);
    }
}

void ScriptedServer::execute(ProgramGroupConversation& client, const QString& command) {
    received << QStringLiteral("execute ") + command;
    if (!m_terminated) {
        postAcknowledgement(client, accepts(command));
    }
}

void ScriptedServer::terminate(ProgramGroupConversation& client) {
    received << QStringLiteral("terminate");
    if (answersTerminate && !m_terminated) {
        m_terminated = true;
        postTerminate(client);
    }
}

} // namespace taviq::installer::test
