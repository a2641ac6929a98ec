// SPDX-License-Identifier: GPL-3.0-or-later
#include "installer/install_dialogs.h"
#include "installer/install_message_box.h"
#include "installer/install_window.h"
#include "installer/installed_files.h"
#include "installer/xdg_menu_service.h"
#include "scripted_server.h"
#include "support/file_bytes.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace taviq::installer;
using taviq::installer::test::AcceptsAllButReplaceItem;
using taviq::installer::test::ScriptedServer;
using namespace taviq::test;

namespace {

// What a modal dialog shows: its name (or "QMessageBox"), caption, texts and buttons.
QString Describe(QWidget* dialog) {
    // Plain message boxes usually carry no object name, so their class name stands in for it.
    QStringList parts{dialog->objectName().isEmpty() ? QString::fromLatin1(dialog->metaObject()->className())
                                                     : dialog->objectName(),
                      dialog->windowTitle()};
    // The text is asked for directly, because a message box also has labels of its own, such as
    // the one for the icon.
    if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
        parts << box->text();
    } else {
        for (auto* label : dialog->findChildren<QLabel*>()) {
            parts << label->text();
        }
    }
    for (auto* button : dialog->findChildren<QPushButton*>()) {
        // The shortcut mark is removed and the default button gets a star: a default "&No" gives
        // [No*].
        parts << "[" + button->text().remove(u'&') + (button->isDefault() ? "*]" : "]");
    }
    return parts.join(u'|');
}

// Answers the modal dialogs of an install attempt one after another, from inside their own
// event loops, and keeps what each of them showed.
class DialogAnswers final : public QObject {
public:
    using Answer = std::function<void(QWidget*)>;

    DialogAnswers() {
        // A modal dialog holds up the code that opened it until it is closed. The timer still
        // fires inside the dialog's own event loop and is the way to reach it.
        connect(&m_timer, &QTimer::timeout, this, &DialogAnswers::poll);
        m_timer.start(10);
    }
    // Answers are used in the order they were added, one for each dialog. They have to be in place
    // before the click that opens the dialogs.
    void add(Answer answer) { m_answers.append(std::move(answer)); }
    const QStringList& shown() const { return m_shown; }

    static Answer press(const QString& text) {
        return [text](QWidget* dialog) {
            for (auto* button : dialog->findChildren<QPushButton*>()) {
                if (button->text().remove(u'&') == text) {
                    button->click();
                    // The click may close the dialog, so the search ends here and touches no
                    // further button.
                    return;
                }
            }
            QFAIL(qPrintable("no button " + text));
        };
    }
    static Answer key(Qt::Key key) {
        return [key](QWidget* dialog) { QTest::keyClick(dialog, key); };
    }

private:
    void poll() {
        QWidget* dialog = QApplication::activeModalWidget();
        // The same dialog stays active over several ticks; comparing with the last one keeps it
        // from being recorded and answered twice.
        if (!dialog || dialog == m_last) {
            return;
        }
        // Set before the answer runs, because an answer may run the event loop itself and let the
        // timer fire again.
        m_last = dialog;
        m_shown << Describe(dialog);
        if (m_answers.isEmpty()) {
            dialog->close(); // an unexpected dialog: end it so that the test can report it
            return;
        }
        m_answers.takeFirst()(dialog);
    }

    QTimer m_timer;
    QList<Answer> m_answers;
    QStringList m_shown;
    // Becomes null when the dialog is destroyed, so a later dialog that happens to get the same
    // address is not taken for the old one.
    QPointer<QWidget> m_last;
};

// The expected texts follow the form that Describe builds: name, caption, labels, then buttons.
const QString GoodTransfer = QStringLiteral("GOODTRANSFER|Taviq Install|Installation complete.|Double click on the "
                                            "icon to run Taviq.|Double click in the TAVIQ.WRI icon for further "
                                            "details|[OK*]");
const QString BadTransfer = QStringLiteral("BADTRANSFER|Taviq Install error|An error occurred while copying files. "
                                           "Are you sure that the chosen directories are valid?|Also, make sure "
                                           "that no files are missing from the source directory.|[OK*]");
const QString BadGroup = QStringLiteral("BADGROUP|Taviq Install error|The files were installed succesfully, but "
                                        "install was unable to set up a program group.|Consult your Microsoft "
                                        "Windows manual for details of how to do this yourself.|[OK*]");

// A distribution folder, made the working folder, and room for the installation.
class Distribution {
public:
    explicit Distribution(const QByteArray& control = "+@/Taviq\r\ntaviq\r\nTAVIQ.WRI\r\nTAVIQ.PHR\r\n") {
        QDir(m_root.path()).mkdir("dist");
        // A null array means no control file at all; an empty but non-null one would still write
        // an empty file.
        if (!control.isNull()) {
            // The at sign stands for the temporary folder, whose path is known only now, so the
            // destination lies beside "dist".
            write("dist/TCONTROL.TXT", QByteArray(control).replace("@", m_root.path().toUtf8()));
        }
        // Split because E would otherwise be read as another digit of the escape.
        write("dist/taviq", "\x7f"
                            "ELF");
        QFile::setPermissions(path("dist/taviq"), QFile::permissions(path("dist/taviq")) | QFile::ExeOwner);
        write("dist/TAVIQ.WRI", "{\\rtf1 Taviq}");
        write("dist/TAVIQ.PHR", "[10:1 CQ]\r\nCQ CQ DE >CALL\r\n");
        // Remembered before the change, so that the destructor can bring the next test back to
        // where it started.
        m_previous = QDir::currentPath();
        QDir::setCurrent(path("dist"));
    }
    // The body runs before the members are destroyed, so the temporary folder is no longer the
    // working folder when it is removed.
    ~Distribution() { QDir::setCurrent(m_previous); }

    QString path(const QString& relative) const { return m_root.filePath(relative); }
    void write(const QString& relative, const QByteArray& bytes) const { writeBytes(path(relative), bytes); }
    // Hidden files are left out, and upper-case names sort before lower-case ones, which is why
    // "taviq" comes last in the expected lists. A missing folder gives an empty list.
    QStringList installed() const { return QDir(path("Taviq")).entryList(QDir::Files, QDir::Name); }

private:
    QTemporaryDir m_root;
    QString m_previous;
};

// Finds a control by its object name, "control" followed by the id. A wrong id or type ends the
// program, so callers can use the result without a check.
template <typename T> T* control(const InstallWindow& window, int id) {
    auto* widget = window.findChild<T*>(QStringLiteral("control%1").arg(id));
    if (!widget) {
        qFatal("no control %d", id);
    }
    return widget;
}

// The click returns only after the install attempt and its modal dialogs are over, so the tests
// can look at the outcome right afterwards.
void pressInstall(InstallWindow& window) {
    control<QPushButton>(window, IdInstall)->click();
}

} // namespace

// Lets an answer be a table column, as the test for a newer file needs.
Q_DECLARE_METATYPE(DialogAnswers::Answer)

class TestInstallWindow : public QObject {
    Q_OBJECT

private slots:
    void setUp_showsTheFoldersAndTicksTheGroupBox() {
        Distribution dist;
        InstallWindow window(nullptr);
        QVERIFY(window.setUp());
        QCOMPARE(window.windowTitle(), QStringLiteral("Install Taviq "));
        // The source folder offered is the working folder, which Distribution has set.
        QCOMPARE(control<QLineEdit>(window, IdCopyFrom)->text(), dist.path("dist"));
        // This one comes from the plus line of the control file.
        QCOMPARE(control<QLineEdit>(window, IdInstallTo)->text(), dist.path("Taviq"));
        QVERIFY(control<QCheckBox>(window, IdCreateGroup)->isChecked());
        QCOMPARE(control<QCheckBox>(window, IdCreateGroup)->text(), QStringLiteral("Create Program Manager group"));
        QVERIFY(control<QPushButton>(window, IdInstall)->isDefault());
        QCOMPARE(control<QPushButton>(window, IdCancel)->text(), QStringLiteral("Cancel"));
        QCOMPARE(control<QLabel>(window, IdTransferring)->text(), QString(16, u' '));
        QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    }

    void setUp_withoutAControlFile_saysSoAndFails() {
        // The braces give a null array, so no control file is written.
        Distribution dist(QByteArray{});
        DialogAnswers answers;
        // Queued before setUp, which itself opens the box and waits for it.
        answers.add(DialogAnswers::press("OK"));
        InstallWindow window(nullptr);
        QVERIFY(!window.setUp());
        QCOMPARE(answers.shown(),
                 QStringList({"QMessageBox|Taviq Install|Install Control File is missing or currupted|[OK*]"}));
    }

    void install_withAnAnsweringService_closesAfterGoodTransfer() {
        Distribution dist;
        QTemporaryDir desktop;
        // The service writes into temporary folders, so the menus of the person running the test
        // stay as they are.
        XdgMenuService menus(desktop.filePath("data"), desktop.filePath("config"));
        InstallWindow window(&menus);
        QVERIFY(window.setUp());
        window.show();
        QSignalSpy finished(&window, &QDialog::finished);
        DialogAnswers answers;
        // The answer waits until the conversation has ended and only then presses OK. This covers
        // the order in which the end comes while the dialog is still open: the window must stay
        // until the dialog is answered.
        answers.add([&](QWidget* dialog) {
            // The service carries the commands out and ends the conversation meanwhile.
            QTRY_VERIFY(!window.conversation().conversationOpen());
            QVERIFY(window.isVisible());
            DialogAnswers::press("OK")(dialog);
        });
        pressInstall(window);
        QCOMPARE(answers.shown(), QStringList({GoodTransfer}));
        // Exactly one signal: the end of the conversation and the end of the dialog must not both
        // close the window.
        QCOMPARE(finished.count(), 1);
        QVERIFY(!window.isVisible());
        QCOMPARE(dist.installed(), QStringList({"TAVIQ.PHR", "TAVIQ.WRI", "taviq"}));
        QVERIFY(QFileInfo::exists(desktop.filePath("data/applications/taviq-morse-taviq.desktop")));
        QVERIFY(QFileInfo::exists(desktop.filePath("config/menus/applications-merged/taviq-morse.menu")));
        // What was copied is recorded, so that a removal keeps what the user edits later.
        const std::optional<InstalledFiles> copied = ReadInstalledFiles(dist.path("Taviq"));
        QVERIFY(copied);
        QCOMPARE(copied->value("TAVIQ.PHR"), FileChecksum(dist.path("Taviq/TAVIQ.PHR")));
        // One record for each of the three entries in the control file.
        QCOMPARE(copied->size(), 3);
    }

    void install_withAServiceThatNeverEnds_waitsWithOnlyCancelLeft() {
        Distribution dist;
        ScriptedServer server;
        // The server takes the commands but does not end the conversation, so the window has to
        // wait after its dialog.
        server.answersTerminate = false;
        server.accepts = AcceptsAllButReplaceItem;
        InstallWindow window(&server);
        QVERIFY(window.setUp());
        window.show();
        QSignalSpy finished(&window, &QDialog::finished);
        DialogAnswers answers;
        answers.add(DialogAnswers::press("OK"));
        pressInstall(window);
        QCOMPARE(answers.shown(), QStringList({GoodTransfer}));
        QVERIFY(window.isVisible());
        // The window has noted that it closes when the end comes; until then Install is disabled
        // and a second attempt cannot start.
        QVERIFY(window.conversation().closeOnTerminate());
        QVERIFY(!control<QPushButton>(window, IdInstall)->isEnabled());
        QVERIFY(control<QPushButton>(window, IdCancel)->isEnabled());
        QCOMPARE(finished.count(), 0);
        // The accessor gives a const reference, while the server needs the conversation itself to
        // deliver the message to.
        server.sendTerminate(const_cast<ProgramGroupConversation&>(window.conversation()));
        QTRY_COMPARE(finished.count(), 1);
        QVERIFY(!window.isVisible());
    }

    void install_withNoServiceAnswering_showsBadGroupAndCloses() {
        Distribution dist;
        ScriptedServer server;
        // With no answer to the first message there is no conversation, so the window closes at
        // once instead of waiting for an end.
        server.answersInitiate = false;
        InstallWindow window(&server);
        QVERIFY(window.setUp());
        window.show();
        DialogAnswers answers;
        answers.add(DialogAnswers::press("OK"));
        pressInstall(window);
        QCOMPARE(answers.shown(), QStringList({BadGroup}));
        QVERIFY(!window.isVisible());
        // Nothing follows the opening message: no command is sent without a partner.
        QCOMPARE(server.received, QStringList({"initiate PROGMAN PROGMAN"}));
        // The files stay installed although the group could not be made.
        QCOMPARE(dist.installed(), QStringList({"TAVIQ.PHR", "TAVIQ.WRI", "taviq"}));
    }

    void install_withTheGroupBoxCleared_sendsNothing() {
        Distribution dist;
        ScriptedServer server;
        InstallWindow window(&server);
        QVERIFY(window.setUp());
        window.show();
        control<QCheckBox>(window, IdCreateGroup)->setChecked(false);
        DialogAnswers answers;
        answers.add(DialogAnswers::press("OK"));
        pressInstall(window);
        QCOMPARE(answers.shown(), QStringList({GoodTransfer}));
        QVERIFY(!window.isVisible());
        QVERIFY(!window.conversation().groupFailed());
        // Not even the opening message goes out, so clearing the box skips the conversation
        // altogether.
        QCOMPARE(server.received, QStringList());
    }

    void install_thatFails_showsBadTransferAndCanBeRepeated() {
        Distribution dist;
        ScriptedServer server;
        InstallWindow window(&server);
        QVERIFY(window.setUp());
        window.show();
        control<QLineEdit>(window, IdInstallTo)->setText(dist.path("no/such/Taviq"));
        DialogAnswers answers;
        answers.add(DialogAnswers::press("OK"));
        pressInstall(window);
        QCOMPARE(answers.shown(), QStringList({BadTransfer}));
        QVERIFY(window.isVisible());
        // The group is left alone when the copying failed.
        QCOMPARE(server.received, QStringList());

        // The trailing slash also checks the item command below, which must hold the path with a
        // single slash before the program name.
        control<QLineEdit>(window, IdInstallTo)->setText(dist.path("Taviq/"));
        // The same object serves both attempts: the first answer is used up, so the second dialog
        // takes this one.
        answers.add(DialogAnswers::press("OK"));
        pressInstall(window);
        QCOMPARE(answers.shown().last(), GoodTransfer);
        QTRY_VERIFY(!window.isVisible());
        // Index 0 is the opening message, so the first command stands at index 1.
        QCOMPARE(server.received.mid(1, 1), QStringList({"execute [CreateGroup(Morse)]"}));
        QVERIFY(server.received.contains("execute [AddItem(" + dist.path("Taviq") + "/taviq,TAVIQ)]"));
    }

    void install_intoAnExistingFolder_asksFirst_data() {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("installed");
        QTest::addRow("OK") << "OK" << QStringList({"TAVIQ.PHR", "TAVIQ.WRI", "taviq"});
        QTest::addRow("Cancel") << "Cancel" << QStringList();
    }
    void install_intoAnExistingFolder_asksFirst() {
        QFETCH(QString, answer);
        QFETCH(QStringList, installed);
        Distribution dist;
        QVERIFY(QDir(dist.path("")).mkdir("Taviq"));
        ScriptedServer server;
        InstallWindow window(&server);
        QVERIFY(window.setUp());
        window.show();
        // The recorded messages and queued answers outlive a single test, so they are emptied
        // before and after use.
        install_message_testing::clear();
        // The queued answer stands in for a real message box, so DialogAnswers does not see this
        // question.
        install_message_testing::queueAnswer(answer == u"OK" ? QMessageBox::Ok : QMessageBox::Cancel);
        DialogAnswers answers;
        answers.add(DialogAnswers::press("OK"));
        pressInstall(window);
        const QList<InstallMessageRecord> asked = install_message_testing::shown();
        install_message_testing::clear();
        // Checked first, because the lines below read element 0.
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].icon, QMessageBox::Question);
        QCOMPARE(asked[0].caption, dist.path("Taviq"));
        QCOMPARE(asked[0].text, QStringLiteral("Destination directory already exists, use it ?"));
        QCOMPARE(asked[0].buttons, QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(asked[0].defaultButton, QMessageBox::Ok);
        // After OK only the closing dialog appears; after Cancel there is none and the window
        // stays open.
        QCOMPARE(answers.shown().size(), answer == u"OK" ? 1 : 0);
        QTRY_COMPARE(window.isVisible(), answer != u"OK");
        QCOMPARE(dist.installed(), installed);
    }

    void install_overANewerFile_asksWithBadDate_data() {
        QTest::addColumn<DialogAnswers::Answer>("answer");
        QTest::addColumn<QByteArray>("kept");
        QTest::addRow("No keeps it") << DialogAnswers::press("No") << QByteArray("my own phrases");
        QTest::addRow("Esc keeps it") << DialogAnswers::key(Qt::Key_Escape) << QByteArray("my own phrases");
        QTest::addRow("Yes replaces it") << DialogAnswers::press("Yes")
                                         << QByteArray("[10:1 CQ]\r\nCQ CQ DE >CALL\r\n");
    }
    void install_overANewerFile_asksWithBadDate() {
        QFETCH(DialogAnswers::Answer, answer);
        QFETCH(QByteArray, kept);
        Distribution dist;
        QVERIFY(QDir(dist.path("")).mkdir("Taviq"));
        dist.write("Taviq/TAVIQ.PHR", "my own phrases");
        QFile edited(dist.path("Taviq/TAVIQ.PHR"));
        QVERIFY(edited.open(QIODevice::ReadWrite));
        // One day ahead is well past the freshly written source. The file has to be open for its
        // time to be set.
        QVERIFY(edited.setFileTime(QDateTime::currentDateTime().addDays(1), QFileDevice::FileModificationTime));
        edited.close();
        ScriptedServer server;
        InstallWindow window(&server);
        QVERIFY(window.setUp());
        window.show();
        DialogAnswers answers;
        // Three dialogs in order: the existing folder, the newer file, the final message. No
        // answer is queued here, so the first is a real message box.
        answers.add(DialogAnswers::press("OK"));
        answers.add(answer);
        answers.add(DialogAnswers::press("OK"));
        pressInstall(window);
        QCOMPARE(answers.shown().size(), 3);
        // No is the default button, so pressing Enter without reading keeps the user's file.
        QCOMPARE(answers.shown().at(1), "BADDATE|Install Taviq |Install is about to overwrite:|" +
                                            dist.path("Taviq/TAVIQ.PHR") +
                                            "|With an OLDER version!|Do you really want to do this ?|[No*]|[Yes]");
        // Keeping a newer file is not an error, so the good message follows all three answers.
        QCOMPARE(answers.shown().at(2), GoodTransfer);
        QCOMPARE(readBytes(dist.path("Taviq/TAVIQ.PHR")), kept);
    }

    void cancel_andEscape_endTheInstaller_data() {
        QTest::addColumn<bool>("escape");
        QTest::addRow("Cancel") << false;
        QTest::addRow("Esc") << true;
    }
    void cancel_andEscape_endTheInstaller() {
        QFETCH(bool, escape);
        Distribution dist;
        InstallWindow window(nullptr);
        QVERIFY(window.setUp());
        window.show();
        QSignalSpy finished(&window, &QDialog::finished);
        if (escape) {
            QTest::keyClick(&window, Qt::Key_Escape);
        } else {
            control<QPushButton>(window, IdCancel)->click();
        }
        QCOMPARE(finished.count(), 1);
        QVERIFY(!window.isVisible());
        // Neither way out creates the destination folder.
        QVERIFY(!QFileInfo::exists(dist.path("Taviq")));
    }
};

// Widgets need a full QApplication, unlike the other installer tests here.
QTEST_MAIN(TestInstallWindow)
#include "test_install_window.moc"
