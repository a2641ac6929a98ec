// The program's look: the grey palette, chiselled group frames, glyphs on standard buttons,
// the bitmap buttons and their faces, and the pictures every window relies on.
#include "shell/bitmap_button.h"
#include "shell/resources.h"
#include "shell/taviq_style.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace taviq::shell;

namespace {

QImage faceImage(int number) {
    return QImage(ButtonFacePath(number)).convertToFormat(QImage::Format_RGB32);
}

QImage shown(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestLook : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ApplyTaviqLook(*qApp); }

    void palette_isLightGrey() {
        const QPalette palette = QApplication::palette();
        QCOMPARE(palette.color(QPalette::Window), QColor(192, 192, 192));
        QCOMPARE(palette.color(QPalette::Button), QColor(192, 192, 192));
        QCOMPARE(palette.color(QPalette::Dark), QColor(128, 128, 128));
        QCOMPARE(palette.color(QPalette::Light), QColor(255, 255, 255));
        QCOMPARE(palette.color(QPalette::Base), QColor(255, 255, 255));
        auto* style = qobject_cast<TaviqStyle*>(QApplication::style());
        QVERIFY(style != nullptr);
        QCOMPARE(style->baseStyle()->name().toLower(), QStringLiteral("fusion"));
        QVERIFY(!QApplication::windowIcon().isNull());
    }

    // The frame of a group is a dark line with a white one inside it, on every side.
    void groupFrame_isChiselled() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* group = new QGroupBox(&window);
        group->setMinimumSize(120, 80);
        layout->addWidget(group);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage image = shown(*group);
        const int midY = image.height() / 2;
        const int midX = image.width() / 2;
        QCOMPARE(QColor(image.pixel(0, midY)), QColor(128, 128, 128));
        QCOMPARE(QColor(image.pixel(1, midY)), QColor(255, 255, 255));
        QCOMPARE(QColor(image.pixel(midX, image.height() - 1)), QColor(255, 255, 255));
        QCOMPARE(QColor(image.pixel(midX, image.height() - 2)), QColor(128, 128, 128));
    }

    void standardButtons_carryTheirGlyphs_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("glyph");
        QTest::addRow("OK") << int(QDialogButtonBox::Ok) << "ok";
        QTest::addRow("Cancel") << int(QDialogButtonBox::Cancel) << "cancel";
        QTest::addRow("Help") << int(QDialogButtonBox::Help) << "help";
        QTest::addRow("Yes") << int(QDialogButtonBox::Yes) << "ok";
        QTest::addRow("No") << int(QDialogButtonBox::No) << "no";
        QTest::addRow("Abort") << int(QDialogButtonBox::Abort) << "abort";
        QTest::addRow("Retry") << int(QDialogButtonBox::Retry) << "retry";
        QTest::addRow("Ignore") << int(QDialogButtonBox::Ignore) << "ignore";
    }

    void standardButtons_carryTheirGlyphs() {
        QFETCH(int, button);
        QFETCH(QString, glyph);
        QDialogButtonBox box{QDialogButtonBox::StandardButton(button)};
        const QIcon icon = box.button(QDialogButtonBox::StandardButton(button))->icon();
        QVERIFY(!icon.isNull());
        const QImage expected = ButtonGlyph(glyph).pixmap(16, 16).toImage();
        QVERIFY(!expected.isNull());
        QCOMPARE(icon.pixmap(16, 16).toImage(), expected);
    }

    void faces_existForEveryButtonAtBothSizes_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QSize>("size");
        for (int id : {60, 101, 102, 103}) {
            for (int base : {1000, 3000, 5000}) {
                QTest::addRow("%d", base + id) << base + id << QSize(63, 39);
                QTest::addRow("%d", base + 1000 + id) << base + 1000 + id << QSize(63, 29);
            }
        }
    }

    void faces_existForEveryButtonAtBothSizes() {
        QFETCH(int, number);
        QFETCH(QSize, size);
        const QImage face(ButtonFacePath(number));
        QCOMPARE(face.size(), size);
        QVERIFY(face.colorCount() <= 16);
    }

    // The three faces of one button differ, so each state shows.
    void faces_ofOneButtonDiffer() {
        for (int id : {60, 101, 102}) {
            QVERIFY(faceImage(1000 + id) != faceImage(3000 + id));
            QVERIFY(faceImage(1000 + id) != faceImage(5000 + id));
            QVERIFY(faceImage(3000 + id) != faceImage(5000 + id));
        }
    }

    void bitmapButton_showsTheFaceOfItsState() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* other = new QPushButton(QStringLiteral("Other"), &window);
        auto* go = new BitmapButton(101, QStringLiteral("&GO!"), &window);
        layout->addWidget(other);
        layout->addWidget(go);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(go->size(), QSize(63, 39));
        QCOMPARE(go->objectName(), QStringLiteral("button_101"));

        other->setFocus();
        QCOMPARE(go->faceNumber(), 1101);
        QCOMPARE(shown(*go), faceImage(1101));

        go->setFocus();
        QCOMPARE(go->faceNumber(), 5101);
        QCOMPARE(shown(*go), faceImage(5101));

        go->setDown(true);
        QCOMPARE(go->faceNumber(), 3101);
        QCOMPARE(shown(*go), faceImage(3101));
        go->setDown(false);

        go->setEnabled(false);
        QVERIFY(shown(*go) != faceImage(1101));
    }

    void bitmapButton_isPressedByItsMnemonic() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* editor = new BitmapButton(60, QStringLiteral("&Editor"), &window);
        layout->addWidget(new QPushButton(QStringLiteral("Other"), &window));
        layout->addWidget(editor);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        int clicks = 0;
        connect(editor, &QPushButton::clicked, [&] { ++clicks; });
        QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(clicks, 1); // a mnemonic shows the press for a moment before the click
    }

    void helpCursor_pointsWithItsTip() {
        const QCursor cursor = HelpCursor();
        QCOMPARE(cursor.hotSpot(), QPoint(0, 0));
        const QImage image = cursor.pixmap().toImage();
        QCOMPARE(image.size(), QSize(32, 32));
        QVERIFY(qAlpha(image.pixel(0, 0)) > 0);
        // The question mark stands to the right of the arrow.
        bool mark = false;
        for (int x = 14; x < 32 && !mark; ++x) {
            for (int y = 0; y < 24 && !mark; ++y) {
                mark = qAlpha(image.pixel(x, y)) > 0 && qGray(image.pixel(x, y)) < 64;
            }
        }
        QVERIFY(mark);
    }

    void icon_comesInTheUsualSizes() {
        const QIcon icon = TaviqIcon();
        for (int size : {16, 32, 48, 64}) {
            QVERIFY(icon.availableSizes().contains(QSize(size, size)));
        }
    }
};

QTEST_MAIN(TestLook)
#include "test_look.moc"
