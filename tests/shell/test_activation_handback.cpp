// SPDX-License-Identifier: GPL-3.0-or-later
// The activation after a window of the program is hidden or closed: back to the dialog
// still open, else to the window the user came from, else to the window the hidden one was
// opened over, else to the main window.
#include "shell/activation_handback.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

using taviq::shell::ActivationHandback;

class TestActivationHandback : public QObject {
    Q_OBJECT

    static QString activeName() {
        const QWidget* active = QApplication::activeWindow();
        return active == nullptr ? QStringLiteral("(none)") : active->isVisible() ? active->objectName() : "(hidden)";
    }

private slots:
    void hiddenWindow_handsActivationBack_data() {
        QTest::addColumn<QString>("openedOver"); // the window the dialog belongs to
        QTest::addColumn<bool>("modal");
        QTest::addColumn<QString>("expected");
        // The editor, shown last, is where the user is when the dialog opens.
        QTest::addRow("modeless over the main window") << "main" << false << "editor";
        QTest::addRow("modal over the main window") << "main" << true << "editor";
        QTest::addRow("modeless over an editor") << "editor" << false << "editor";
        QTest::addRow("modal over an editor") << "editor" << true << "editor";
        QTest::addRow("over an editor closed meanwhile") << "closed editor" << false << "main";
    }

    void hiddenWindow_handsActivationBack() {
        QFETCH(QString, openedOver);
        QFETCH(bool, modal);
        QFETCH(QString, expected);
        QWidget main;
        main.setObjectName("main");
        new ActivationHandback(&main);
        main.show();
        auto* editor = new QWidget(&main, Qt::Window);
        editor->setObjectName("editor");
        editor->show();
        QDialog dialog(openedOver == "main" ? &main : editor);
        if (openedOver == "closed editor") {
            editor->hide();
        }

        bool dialogWasActive = false;
        if (modal) {
            QTimer::singleShot(0, &dialog, [&] {
                dialogWasActive = QTest::qWaitForWindowActive(&dialog);
                dialog.accept();
            });
            dialog.exec();
        } else {
            dialog.show();
            dialog.activateWindow();
            dialogWasActive = QTest::qWaitForWindowActive(&dialog);
            dialog.hide();
        }

        QVERIFY(dialogWasActive);
        QTRY_COMPARE(activeName(), expected);
    }

    // Help from an editor, Print from a score window, a score window from a Copy window: the
    // window the user came from gets the activation back, its focus where it was.
    void hiddenWindow_handsActivationBackWhereTheUserCameFrom_data() {
        QTest::addColumn<QString>("kind"); // of the window opened from the editor
        QTest::addColumn<bool>("editorClosedMeanwhile");
        QTest::addColumn<QString>("expected");
        QTest::addRow("a window of its own (help)") << "own" << false << "editor";
        QTest::addRow("a dialog of the main window (print)") << "dialog" << false << "editor";
        QTest::addRow("another window of the main window (score)") << "child" << false << "editor";
        QTest::addRow("the editor closed meanwhile") << "own" << true << "main";
    }
    void hiddenWindow_handsActivationBackWhereTheUserCameFrom() {
        QFETCH(QString, kind);
        QFETCH(bool, editorClosedMeanwhile);
        QFETCH(QString, expected);
        QWidget main;
        main.setObjectName("main");
        new ActivationHandback(&main);
        main.show();
        auto* editor = new QWidget(&main, Qt::Window);
        editor->setObjectName("editor");
        auto* layout = new QVBoxLayout(editor);
        layout->addWidget(new QLineEdit(editor));
        auto* focused = new QLineEdit(editor);
        layout->addWidget(focused);
        editor->show();
        editor->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(editor));
        focused->setFocus();

        std::unique_ptr<QWidget> opened;
        if (kind == "own") {
            opened = std::make_unique<QWidget>();
        } else if (kind == "dialog") {
            opened = std::make_unique<QDialog>(&main);
        } else {
            opened = std::make_unique<QWidget>(&main, Qt::Window);
        }
        opened->show();
        opened->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(opened.get()));
        if (editorClosedMeanwhile) {
            editor->close();
            opened->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(opened.get()));
        }
        opened->hide();

        QTRY_COMPARE(activeName(), expected);
        if (expected == "editor") {
            QCOMPARE(QApplication::focusWidget(), focused);
        }
    }

    // A window that never had the activation leaves it where it is.
    void windowThatWasNotActive_leavesActivationAlone() {
        QWidget main;
        main.setObjectName("main");
        new ActivationHandback(&main);
        main.show();
        QWidget other;
        other.setObjectName("other");
        other.show();
        QDialog dialog(&main);
        dialog.show();
        other.activateWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &other);
        dialog.hide();
        QCoreApplication::processEvents();
        QCOMPARE(QApplication::activeWindow(), &other);
    }
};

QTEST_MAIN(TestActivationHandback)
#include "test_activation_handback.moc"
