// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/program_group_conversation.h"
#include "scripted_server.h"

#include <QSignalSpy>
#include <QTest>
#include <memory>

using namespace taviq::installer;
using taviq::installer::test::AcceptsAllButReplaceItem;
using taviq::installer::test::ScriptedServer;

namespace {

// Delivers every posted message, including those posted in answer to others.
void deliverPostedMessages() {
    // The count is fixed, so a conversation that never falls quiet cannot hang a test. An exchange
    // that needed more than ten passes of the event loop would be left half delivered, and the
    // checks after it would see an unfinished state.
    for (int round = 0; round < 10; ++round) {
        QCoreApplication::processEvents();
    }
}

// The tests that use this path compare it as text inside the commands, so no such folder has to
// exist.
const QString Destination = QStringLiteral("/home/ham/Taviq");

// The expected record comes from ProgmanCommands itself, so a test that uses it checks delivery
// and order. The wording of the commands is pinned by commands_areBuiltWholeWhateverTheFolder.
QStringList executes(const QString& destination) {
    QStringList messages;
    for (const QString& command : ProgmanCommands(destination)) {
        // The prefix is the one the scripted server records with: the first entry reads "execute
        // [CreateGroup(Morse)]".
        messages << QStringLiteral("execute ") + command;
    }
    return messages;
}

} // namespace

// Drives a ProgramGroupConversation against a scripted server that records what it receives.
// CreateProgramGroup does the opening at once and posts the rest, so a check placed before
// deliverPostedMessages sees the state the caller gets back, and one placed after it sees the
// finished exchange. The conversation holds a pointer to its server, so a test declares the server
// first and it is destroyed last.
class TestProgramGroupConversation : public QObject {
    Q_OBJECT

private slots:
    void commands_areBuiltWholeWhateverTheFolder_data() {
        QTest::addColumn<QString>("destination");
        QTest::addRow("a short folder") << "/home/ham/Taviq";
        // 6 characters of "/home/", 58 of x and 6 of "/Taviq" make 70.
        QTest::addRow("a folder of 70 characters") << "/home/" + QString(58, u'x') + "/Taviq";
        QTest::addRow("a folder of 300 characters") << "/" + QString(299, u'y');
        // Comma and brackets are also the punctuation of the commands. The builder puts the folder
        // in as it stands, without escaping, so the reader of a command has to cope with them.
        QTest::addRow("a folder with commas and brackets") << "/srv/a,b (c) [d]";
    }
    void commands_areBuiltWholeWhateverTheFolder() {
        QFETCH(QString, destination);
        // The folder appears in the two AddItem commands alone. A ReplaceItem comes before the
        // AddItem of the same title, so that an earlier item goes before the new one is added.
        QCOMPARE(ProgmanCommands(destination), QStringList({
                                                   "[CreateGroup(Morse)]",
                                                   "[ShowGroup(Morse,1)]",
                                                   "[ReplaceItem(TAVIQ)]",
                                                   "[AddItem(" + destination + "/taviq,TAVIQ)]",
                                                   "[ReplaceItem(TAVIQ.WRI)]",
                                                   "[AddItem(" + destination + "/TAVIQ.WRI,TAVIQ.WRI)]",
                                               }));
    }

    void serverThatNeverAnswers_getsNoCommandAndTheGroupFails() {
        ScriptedServer server;
        // Without an answer to the opening there is no conversation to post commands into, and the
        // group counts as failed.
        server.answersInitiate = false;
        ProgramGroupConversation conversation(&server);
        conversation.CreateProgramGroup(Destination);
        deliverPostedMessages();
        QVERIFY(conversation.groupFailed());
        QVERIFY(!conversation.conversationOpen());
        // The opening is the whole record: neither a command nor a terminate follows it.
        QCOMPARE(server.received, QStringList({"initiate PROGMAN PROGMAN"}));
    }

    void noServerAtAll_theGroupFails() {
        // A null server is a permitted argument and ends like a server that does not answer.
        ProgramGroupConversation conversation(nullptr);
        conversation.CreateProgramGroup(Destination);
        deliverPostedMessages();
        QVERIFY(conversation.groupFailed());
        QVERIFY(!conversation.conversationOpen());
    }

    void answeringServer_getsTheSixCommandsInOrderThenTheEnd() {
        ScriptedServer server;
        ProgramGroupConversation conversation(&server);
        conversation.CreateProgramGroup(Destination);
        // Only the opening is answered at once; the commands are still on their way.
        QCOMPARE(server.received, QStringList({"initiate PROGMAN PROGMAN"}));
        QVERIFY(!conversation.groupFailed());
        QVERIFY(conversation.conversationOpen());
        // The end is asked for before CreateProgramGroup returns, without waiting for the
        // acknowledgements of the commands.
        QVERIFY(conversation.terminatePending());
        deliverPostedMessages();
        // The first positive acknowledgement, with the end still pending, ends it once more.
        QCOMPARE(server.received, QStringList({"initiate PROGMAN PROGMAN"}) + executes(Destination) +
                                      QStringList({"terminate", "terminate"}));
        QVERIFY(!conversation.terminatePending());
        QVERIFY(!conversation.conversationOpen());
        QVERIFY(!conversation.groupFailed());
    }

    void refusedReplaceItem_isNotedAfterTheDecisionAndNotReported() {
        ScriptedServer server;
        // Two of the six commands are refused, those for TAVIQ and TAVIQ.WRI.
        server.accepts = AcceptsAllButReplaceItem;
        ProgramGroupConversation conversation(&server);
        // The spy has to exist before the conversation starts, or an early signal would go
        // uncounted.
        QSignalSpy closes(&conversation, &ProgramGroupConversation::closeRequested);
        conversation.CreateProgramGroup(Destination);
        QVERIFY(!conversation.groupFailed()); // what the install attempt reads
        deliverPostedMessages();
        // The last command, an AddItem, is accepted, yet the failure stands: a later acceptance
        // does not clear it.
        QVERIFY(conversation.groupFailed());
        QVERIFY(!conversation.conversationOpen());
        // setCloseOnTerminate was not called, so the end of the conversation asks for no close.
        QCOMPARE(closes.count(), 0);
        // One opening, six commands and two terminates. A refusal does not hold back the commands
        // after it.
        QCOMPARE(server.received.size(), 1 + 6 + 2);
    }

    void everyCommandRefused_endsTheConversationOnce() {
        ScriptedServer server;
        server.accepts = [](const QString&) { return false; };
        ProgramGroupConversation conversation(&server);
        conversation.CreateProgramGroup(Destination);
        deliverPostedMessages();
        // One terminate, against two when a command is accepted: the repeat hangs on a positive
        // acknowledgement, and here none comes.
        QCOMPARE(server.received,
                 QStringList({"initiate PROGMAN PROGMAN"}) + executes(Destination) + QStringList({"terminate"}));
        // The flag is cleared by a positive acknowledgement, so it stays set here although the
        // conversation is over.
        QVERIFY(conversation.terminatePending());
        QVERIFY(!conversation.conversationOpen());
        QVERIFY(conversation.groupFailed());
    }

    void closeOnTerminate_closesWhenTheServerEndsTheConversation_data() {
        QTest::addColumn<bool>("closeOnTerminate");
        QTest::addColumn<int>("closes");
        QTest::addRow("waiting to close") << true << 1;
        QTest::addRow("not waiting") << false << 0;
    }
    void closeOnTerminate_closesWhenTheServerEndsTheConversation() {
        QFETCH(bool, closeOnTerminate);
        QFETCH(int, closes);
        ScriptedServer server;
        ProgramGroupConversation conversation(&server);
        QSignalSpy spy(&conversation, &ProgramGroupConversation::closeRequested);
        conversation.CreateProgramGroup(Destination);
        if (closeOnTerminate) {
            // Set after the commands are posted but before they are delivered, which is early
            // enough: the server's terminate is handled during delivery.
            conversation.setCloseOnTerminate();
        }
        deliverPostedMessages();
        // The client sends two terminates in this exchange, so a count of 1 also shows that the
        // close is not asked for twice.
        QCOMPARE(spy.count(), closes);
    }

    void serverThatNeverEnds_keepsTheConversationOpenUntilItDoes() {
        ScriptedServer server;
        // The server stays silent on terminate, so the client's own request to end must not be
        // enough to close the conversation.
        server.answersTerminate = false;
        ProgramGroupConversation conversation(&server);
        QSignalSpy closes(&conversation, &ProgramGroupConversation::closeRequested);
        conversation.CreateProgramGroup(Destination);
        conversation.setCloseOnTerminate();
        deliverPostedMessages();
        QVERIFY(conversation.conversationOpen());
        QCOMPARE(closes.count(), 0);
        server.sendTerminate(conversation);
        QCOMPARE(closes.count(), 0); // posted, not sent
        deliverPostedMessages();
        QVERIFY(!conversation.conversationOpen());
        QCOMPARE(closes.count(), 1);
    }

    void strayAcknowledgementAfterTheEnd_doesNotReopen() {
        ScriptedServer server;
        ProgramGroupConversation conversation(&server);
        conversation.CreateProgramGroup(Destination);
        deliverPostedMessages();
        QVERIFY(!conversation.conversationOpen());
        // A positive acknowledgement is the kind that makes an ending conversation act, which
        // makes it the stricter choice for a late one.
        server.sendAcknowledgement(conversation, true);
        deliverPostedMessages();
        QVERIFY(!conversation.conversationOpen());
    }

    void messagesFromAnotherServer_areNotHeard() {
        ScriptedServer server, stranger;
        // Keeps the conversation open after the commands. If the real server had ended it, the
        // check that the stranger's terminate changes nothing would prove nothing.
        server.answersTerminate = false;
        ProgramGroupConversation conversation(&server);
        conversation.CreateProgramGroup(Destination);
        deliverPostedMessages();
        // A refusal, because if it were heard it would set groupFailed, which the last check
        // reads.
        stranger.sendAcknowledgement(conversation, false);
        stranger.sendTerminate(conversation);
        deliverPostedMessages();
        QVERIFY(conversation.conversationOpen());
        QVERIFY(!conversation.groupFailed());
    }

    void clientGoneBeforeDelivery_leavesTheServerUntouched() {
        ScriptedServer server;
        // Held by pointer so that it can be destroyed while its commands are still queued.
        auto conversation = std::make_unique<ProgramGroupConversation>(&server);
        conversation->CreateProgramGroup(Destination);
        conversation.reset();
        deliverPostedMessages();
        // The opening went out directly, before the reset. The posted commands and the terminate
        // must not arrive once their sender is gone.
        QCOMPARE(server.received, QStringList({"initiate PROGMAN PROGMAN"}));
    }
};

// Makes a QCoreApplication, which the delivery of posted messages needs, without asking for a
// display. The moc file is included below because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestProgramGroupConversation)
#include "test_program_group_conversation.moc"
