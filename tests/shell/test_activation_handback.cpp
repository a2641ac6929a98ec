// SPDX-License-Identifier: GPL-3.0-or-later
// The activation after a window of the program is hidden or closed: back to the dialog
// still open, else to the window the hidden one was opened over, else to the main window.
#include "shell/activation_handback.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <memory>

using taviq::shell::ActivationHandback;

class TestActivationHandback : public QObject {
    Q_OBJECT

private slots:
    void hiddenWindow_handsActivationBack_data() {
        QTest::addColumn<QString>("openedOver"); // the window the dialog belongs to
        QTest::addColumn<bool>("modal");
        QTest::addColumn<QString>("expected");
        QTest::addRow("modeless over the main window") << "main" << false << "main";
        QTest::addRow("modal over the main window") << "main" << true << "main";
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
        QTRY_VERIFY(QApplication::activeWindow() != nullptr);
        QCOMPARE(QApplication::activeWindow()->objectName(), expected);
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
