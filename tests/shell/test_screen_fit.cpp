// SPDX-License-Identifier: GPL-3.0-or-later
// Windows open wholly on the screen that holds the window they belong to, whatever place
// or size they were given: the offscreen platform's screen is a small one, 800 x 600.
#include "shell/screen_fit.h"

#include <QDialog>
#include <QScreen>
#include <QTest>

using taviq::shell::ScreenFit;

// Shows real top-level windows with a ScreenFit built on an owner widget, then checks where they
// end up. One test runs over a table of parent and window geometries, checking place and size; the
// other checks that a dialog stays centred on its parent. Both poll for the result, as a window
// may still move after show().
class TestScreenFit : public QObject {
    Q_OBJECT

private slots:
    void window_opensWhollyOnTheScreen_data() {
        QTest::addColumn<QRect>("parent"); // empty: no parent
        QTest::addColumn<QRect>("placed");
        QTest::addColumn<bool>("keepsItsSize");
        // The parent spans x 450 to 749, so the window starts just beside it and would end at
        // 1151. At 400 x 300 it fits the screen, so only its place may change.
        QTest::addRow("beside its parent, past the right edge")
            << QRect(450, 100, 300, 200) << QRect(751, 100, 400, 300) << true;
        // Both rectangles centre on about (725, 550). 980 x 660 exceeds 800 x 600 both ways, so
        // the window must shrink.
        QTest::addRow("centred over a small parent at the bottom right")
            << QRect(650, 500, 150, 100) << QRect(235, 220, 980, 660) << false;
        QTest::addRow("below its parent, past the bottom edge")
            << QRect(50, 300, 500, 250) << QRect(50, 551, 560, 320) << true;
        QTest::addRow("a place off every screen") << QRect() << QRect(3000, -400, 300, 200) << true;
        QTest::addRow("bigger than the screen") << QRect() << QRect(0, 0, 1200, 900) << false;
    }
    void window_opensWhollyOnTheScreen() {
        QFETCH(QRect, parent);
        QFETCH(QRect, placed);
        QFETCH(bool, keepsItsSize);
        QWidget owner;
        ScreenFit fit(&owner);
        // Without a parent rectangle the owner stays unshown and the window is not its child.
        if (!parent.isNull()) {
            owner.setGeometry(parent);
            owner.show();
        }
        QWidget window(parent.isNull() ? nullptr : &owner, Qt::Window);
        window.setGeometry(placed);
        window.show();
        const QRect area = window.screen()->availableGeometry();
        QTRY_VERIFY2(area.contains(window.frameGeometry()), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                                           .arg(window.x())
                                                                           .arg(window.y())
                                                                           .arg(window.width())
                                                                           .arg(window.height())));
        // Checked both ways: a window that fits must not be resized, and one that is too big must
        // be.
        QCOMPARE(window.size() == placed.size(), keepsItsSize);
        if (window.size() != placed.size()) { // as large as the screen lets it be
            QVERIFY(window.frameGeometry().width() == area.width() || window.frameGeometry().height() == area.height());
        }
    }

    // A message box or dialog still opens over the window it belongs to.
    void dialog_opensOverItsParent() {
        QWidget owner;
        ScreenFit fit(&owner);
        owner.setGeometry(300, 200, 400, 300);
        owner.show();
        QDialog dialog(&owner);
        dialog.resize(200, 100);
        dialog.show();
        QTRY_VERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The sum of the x and y offsets leaves a few pixels for rounding.
        QTRY_VERIFY2((dialog.frameGeometry().center() - owner.frameGeometry().center()).manhattanLength() < 10,
                     qPrintable(QStringLiteral("%1,%2").arg(dialog.x()).arg(dialog.y())));
    }
};

QTEST_MAIN(TestScreenFit)
#include "test_screen_fit.moc"
