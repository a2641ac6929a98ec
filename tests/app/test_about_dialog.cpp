// SPDX-License-Identifier: GPL-3.0-or-later
// The About box: its texts, its layout in dialog units of its font, and the picture painted
// at its own size inside its frame.
#include "app/about_dialog.h"
#include "shell/dialog_units.h"
#include "shell/gui_ids.h"
#include "shell/resources.h"
#include "shell/taviq_style.h"
#include "support/modal_answers.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace taviq::shell;
using namespace taviq::app;

namespace {

QWidget* control(const QWidget& dialog, int id) {
    return dialog.findChild<QWidget*>(QStringLiteral("control_%1").arg(id));
}

QString text(const QWidget& dialog, int id) {
    return qobject_cast<QLabel*>(control(dialog, id))->text();
}

} // namespace

class TestAboutDialog : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ApplyTaviqLook(*qApp); }

    void texts() {
        AboutDialog about(nullptr);
        QCOMPARE(about.windowTitle(), QStringLiteral("Taviq 0.00"));
        QCOMPARE(text(about, 103), QString());
        QCOMPARE(text(about, 106), QStringLiteral("Suggestions, bug reports, comments to:"));
        QVERIFY(text(about, 107).contains(QStringLiteral("Taviq project")));
        QVERIFY(!text(about, 108).isEmpty());
        QVERIFY(!text(about, 109).isEmpty());
        // A caption bar, but no system menu and so no close button: OK or Escape close it.
        QVERIFY(about.windowFlags().testFlag(Qt::WindowTitleHint));
        QVERIFY(!about.windowFlags().testFlag(Qt::WindowSystemMenuHint));
        QVERIFY(!about.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    }

    void layout_followsTheDialogFont_data() {
        QTest::addColumn<int>("pointSize");
        QTest::addColumn<int>("grows"); // 1: the frame grows to hold the picture; 0: it keeps its size
        QTest::addRow("small font, picture larger than its frame") << 6 << 1;
        QTest::addRow("usual font") << 9 << -1;
        QTest::addRow("large font, frame larger than the picture") << 16 << 0;
    }

    void layout_followsTheDialogFont() {
        QFETCH(int, pointSize);
        QFETCH(int, grows);
        const QFont original = QApplication::font();
        QFont font = original;
        font.setPointSize(pointSize);
        QApplication::setFont(font);
        AboutDialog about(nullptr);
        QApplication::setFont(original);

        const DialogUnits du(about.font());
        QCOMPARE(about.font().pointSize(), pointSize);
        const QRect picture = control(about, 102)->geometry();
        const QRect pictureFrame = control(about, 105)->geometry();
        const QRect textFrame = control(about, 104)->geometry();
        const QRect ok = control(about, 1)->geometry();
        const QRect layoutFrame = du.rect(6, 10, 183, 47);

        QCOMPARE(picture.size(), QSize(360, 91));
        QCOMPARE(picture.topLeft(), QPoint(du.x(7), du.y(11)));
        // The frame always holds the whole picture; it keeps its layout size when that is enough.
        QVERIFY(pictureFrame.adjusted(1, 1, -1, -1).contains(picture));
        QCOMPARE(pictureFrame.topLeft(), layoutFrame.topLeft());
        QCOMPARE(pictureFrame.right(), std::max(layoutFrame.right(), picture.right() + 1));
        QCOMPARE(pictureFrame.bottom(), std::max(layoutFrame.bottom(), picture.bottom() + 1));
        const int growX = pictureFrame.width() - layoutFrame.width();
        const int growY = pictureFrame.height() - layoutFrame.height();
        if (grows != -1) {
            QCOMPARE(growX > 0 && growY > 0, grows == 1);
            QCOMPARE(growX == 0 && growY == 0, grows == 0);
        }

        // What lies below follows the frame by as much as it grew.
        QCOMPARE(textFrame, du.rect(5, 68, 185, 62).translated(0, growY).adjusted(0, 0, growX, 0));
        for (int id : {103, 106, 107, 108, 109}) {
            QVERIFY2(textFrame.contains(control(about, id)->geometry()), qPrintable(QString::number(id)));
        }
        QCOMPARE(ok, du.rect(81, 141, 32, 20).translated(growX / 2, growY));
        QCOMPARE(about.size(), QSize(du.x(195) + growX, du.y(167) + growY));
        QVERIFY(about.rect().contains(about.childrenRect()));
    }

    void picture_isPaintedInFullAtItsOwnSize() {
        AboutDialog about(nullptr);
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        const QImage expected = QImage(BitmapPath(QStringLiteral("Taviq"))).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(expected.size(), QSize(360, 91));
        QVERIFY(QImage(BitmapPath(QStringLiteral("Taviq"))).colorCount() <= 16);
        QWidget* picture = control(about, 102);
        // Every paint, the first and any after the box was covered, draws the whole picture.
        for (int paint = 0; paint < 2; ++paint) {
            const QImage shown = picture->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QCOMPARE(shown, expected);
        }
    }

    // OK ends the box with its id; Escape closes it without.
    void okAndEscape_closeTheBox_data() {
        QTest::addColumn<bool>("escape");
        QTest::addColumn<bool>("endsWithOk");
        QTest::addRow("OK") << false << true;
        QTest::addRow("Escape") << true << false;
    }

    void okAndEscape_closeTheBox() {
        QFETCH(bool, escape);
        QFETCH(bool, endsWithOk);
        AboutDialog about(nullptr);
        taviq::test::whenShown(QStringLiteral("About"), [&](QWidget*) {
            if (escape) {
                QTest::keyClick(&about, Qt::Key_Escape);
            } else {
                qobject_cast<QPushButton*>(control(about, 1))->click();
            }
        });
        const int result = about.exec();
        QVERIFY(!about.isVisible());
        QCOMPARE(result == IdOk, endsWithOk);
    }
};

QTEST_MAIN(TestAboutDialog)
#include "test_about_dialog.moc"
