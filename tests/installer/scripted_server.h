// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A program group service for tests: it answers as told and keeps every message it gets.

#include "installer/program_group_server.h"

#include <QStringList>
#include <functional>

namespace taviq::installer::test {

class ScriptedServer final : public ProgramGroupServer {
    Q_OBJECT

public:
    bool answersInitiate = true;
    bool answersTerminate = true;
    std::function<bool(const QString&)> accepts = [](const QString&) { return true; };
    // "initiate SERVICE TOPIC", "execute COMMAND", "terminate", in the order received.
    QStringList received;

    void initiate(ProgramGroupConversation& client, const QString& service, const QString& topic) override;
    void execute(ProgramGroupConversation& client, const QString& command) override;
    void terminate(ProgramGroupConversation& client) override;

    // Ends the conversation on the service's side, at a moment the test chooses.
    void sendTerminate(ProgramGroupConversation& client) { postTerminate(client); }
    // An acknowledgement nobody asked for.
    void sendAcknowledgement(ProgramGroupConversation& client, bool positive) { postAcknowledgement(client, positive); }

private:
    bool m_terminated = false;
};

// A service that refuses ReplaceItem, as one does for an item that does not exist yet.
inline bool AcceptsAllButReplaceItem(const QString& command) {
    return !command.startsWith(u"[ReplaceItem(");
}

} // namespace taviq::installer::test
