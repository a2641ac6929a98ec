// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/program_group_server.h"

#include "installer/program_group_conversation.h"

namespace taviq::installer {

void ProgramGroupServer::answerInitiate(ProgramGroupConversation& client) {
    client.acknowledge(this, true);
}

// Queued on the client: dropped, not delivered, if the client is gone by then.
void ProgramGroupServer::postAcknowledgement(ProgramGroupConversation& client, bool positive) {
    QMetaObject::invokeMethod(
        &client, [receiver = &client, sender = this, positive] { receiver->acknowledge(sender, positive); },
        Qt::QueuedConnection);
}

void ProgramGroupServer::postTerminate(ProgramGroupConversation& client) {
    QMetaObject::invokeMethod(
        &client, [receiver = &client, sender = this] { receiver->terminated(sender); }, Qt::QueuedConnection);
}

} // namespace taviq::installer
