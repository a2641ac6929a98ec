// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the dialog tests answer dialogs that a command runs modally: act on the dialog of a
// name as soon as it is shown. A dialog that does not come within a few seconds leaves the
// test's own checks to fail, and whatever stands in its place is closed, as is a dialog that
// act left open, so that a test never hangs on an unexpected window or a failed check.
// endWith ends a dialog as a user would: with Escape, the close box or a button.

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace taviq::test {

// Closes a window; a dialog that refuses to close (a message box without Cancel) is ended
// all the same, so that its modal loop returns.
inline void endAnyway(QWidget* window) {
    const QPointer<QWidget> guard(window);
    window->close();
    if (auto* dialog = qobject_cast<QDialog*>(guard.data()); dialog && dialog->isVisible()) {
        dialog->done(QDialog::Rejected);
    }
}

// Returns the watcher; a test deletes it when the dialog is, rightly, not to come.
inline QPointer<QTimer> whenShown(const QString& objectName, std::function<void(QWidget*)> act) {
    auto* timer = new QTimer;
    timer->setInterval(2);
    QElapsedTimer clock;
    clock.start();
    QObject::connect(timer, &QTimer::timeout, [timer, clock, objectName, act] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool found = modal && modal->isVisible() && modal->objectName() == objectName;
        if (!found && clock.elapsed() < 5000) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (found) {
            const QPointer<QWidget> dialog(modal);
            act(modal);
            // A check that failed inside act returned before the dialog was ended.
            if (dialog && dialog->isVisible()) {
                endAnyway(dialog);
            }
        } else if (modal) {
            qWarning("expected the dialog %s, found %s", qPrintable(objectName), qPrintable(modal->objectName()));
            endAnyway(modal);
        }
    });
    timer->start();
    return timer;
}

// how: "Escape", "close box", or the object name of the button to click.
inline void endWith(QWidget* dialog, const QString& how) {
    if (how == QLatin1String("Escape")) {
        QTest::keyClick(dialog, Qt::Key_Escape);
    } else if (how == QLatin1String("close box")) {
        dialog->close();
    } else {
        QTest::mouseClick(dialog->findChild<QPushButton*>(how), Qt::LeftButton);
    }
}

} // namespace taviq::test
