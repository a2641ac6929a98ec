// SPDX-License-Identifier: GPL-3.0-or-later
// The program's look: our style and icon, chiselled group frames, glyphs on standard buttons,
// the bitmap buttons and their faces, and the pictures every window relies on.
#include "shell/bitmap_button.h"
#include "shell/resources.h"
#include "shell/taviq_style.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QPushButton>
#include <QStyleOption>
#include <QTest>
#include <QVBoxLayout>

using namespace taviq::shell;

namespace {

// Loads a face in the pixel format that shown() also delivers, so that the two can be compared
// pixel by pixel. A path that cannot be read gives a null image.
QImage faceImage(int number) {
    return QImage(ButtonFacePath(number)).convertToFormat(QImage::Format_RGB32);
}

// Renders the widget into an image without reading the screen, so windows lying over it do not
// matter. The fixed pixel positions in the tests count on one image pixel for each widget unit.
QImage shown(QWidget& widget) {
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The part of a button face left of the caption, where the glyph stands.
QImage glyphArea(const QImage& image) {
    return image.copy(0, 0, 21, image.height());
}

// The height of the black ink of a button's caption, right of its glyph.
int captionInkHeight(const QImage& image) {
    // Both start outside the image, so the first dark pixel sets them. With no ink at all the
    // result is negative: for a height of 39 it is -1 - 39 + 1 = -39.
    int top = image.height();
    int bottom = -1;
    // The margin of 4 pixels keeps the button's border out of the measurement, and starting at
    // column 24 clears the 21 columns of the glyph.
    for (int y = 4; y < image.height() - 4; ++y) {
        for (int x = 24; x < image.width() - 4; ++x) {
            // The limit takes only nearly black pixels, so the pale edges of smoothed letters do
            // not add to the height.
            if (qGray(image.pixel(x, y)) < 64) {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // Both rows count: ink from row 12 to row 20 is 9 pixels high.
    return bottom - top + 1;
}

} // namespace

// The tests build small windows, grab their widgets and compare pixels with fixed colours or with
// the stored face images. A face number is a base plus the button's id: 1000 for the resting
// state, 3000 for pressed and 5000 for focused, each with a lower variant 1000 further on. Button
// 101 thus rests as 1101 and has 2101 as the lower face.
class TestLook : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test; the style set here is the one all the later widgets are
    // drawn with.
    void initTestCase() { ApplyTaviqLook(*qApp); }

    void look_isOurStyleOverFusionWithTheIcon() {
        // The cast gives null when another style is installed, which the next line catches before
        // baseStyle() is called.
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
        // The size keeps the middle of each side, where the pixels are read, well away from the
        // corners.
        group->setMinimumSize(120, 80);
        layout->addWidget(group);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage image = shown(*group);
        const int midY = image.height() / 2;
        const int midX = image.width() / 2;
        QCOMPARE(QColor(image.pixel(0, midY)), QColor(128, 128, 128));
        QCOMPARE(QColor(image.pixel(1, midY)), QColor(255, 255, 255));
        // At the bottom the order counted from the edge is the reverse of that on the left: the
        // outermost row is white and the grey one lies above it.
        QCOMPARE(QColor(image.pixel(midX, image.height() - 1)), QColor(255, 255, 255));
        QCOMPARE(QColor(image.pixel(midX, image.height() - 2)), QColor(128, 128, 128));
    }

    // A group's title stands whole: no frame line runs through its letters.
    void groupTitle_standsAboveItsFrameLine() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* group = new QGroupBox(QStringLiteral("Test list includes:"), &window);
        group->setMinimumSize(160, 80);
        layout->addWidget(group);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage image = shown(*group);
        int frameTop = -1;
        // Walks down the leftmost column, which the title's letters do not reach, to the first
        // pixel of the frame's grey. If there is none, frameTop stays -1 and the comparison below
        // fails.
        for (int y = 0; y < image.height() && frameTop < 0; ++y) {
            if (QColor(image.pixel(0, y)) == QColor(128, 128, 128)) {
                frameTop = y;
            }
        }
        // The option is filled by hand because the group's own initStyleOption() is protected. The
        // text and the sub-controls have to be set as well, since initFrom() knows only what is
        // common to all widgets.
        QStyleOptionGroupBox option;
        option.initFrom(group);
        option.text = group->title();
        option.subControls = QStyle::SC_GroupBoxLabel | QStyle::SC_GroupBoxFrame;
        const QRect title =
            group->style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, group);
        // bottom() is the last row of the title's rectangle, and the frame may overlap it by two
        // rows: with a title ending at row 14, a frame at row 13 passes and one at row 12 does
        // not.
        QVERIFY2(
            frameTop > title.bottom() - 2,
            qPrintable(QStringLiteral("frame %1, title %2 to %3").arg(frameTop).arg(title.top()).arg(title.bottom())));
    }

    void standardButtons_carryTheirGlyphs_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("glyph");
        QTest::addRow("OK") << int(QDialogButtonBox::Ok) << "ok";
        QTest::addRow("Cancel") << int(QDialogButtonBox::Cancel) << "cancel";
        QTest::addRow("Help") << int(QDialogButtonBox::Help) << "help";
        // Yes shares the picture of OK, whereas No and Cancel each have their own.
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
        // Icons cannot be compared directly, so both are rendered at 16 by 16 and their images
        // compared. The check for null keeps two empty images from passing as equal.
        const QImage expected = ButtonGlyph(glyph).pixmap(16, 16).toImage();
        QVERIFY(!expected.isNull());
        QCOMPARE(icon.pixmap(16, 16).toImage(), expected);
    }

    void faces_existForEveryButtonAtBothSizes_data() {
        QTest::addColumn<int>("number");
        QTest::addColumn<QSize>("size");
        // Four ids, three states and two heights make 24 rows; id 60, for example, gives 1060,
        // 3060 and 5060 at 63 by 39 and 2060, 4060 and 6060 at 63 by 29.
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
        // A face that fails to load has an empty size, so this also proves that the image exists.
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
        // A widget has the keyboard focus only while its window is active, so being exposed would
        // not be enough for the focus changes below.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(go->size(), QSize(63, 39));
        QCOMPARE(go->objectName(), QStringLiteral("button_101"));

        // The focus goes to the other button first, so that the resting face is seen whichever
        // widget had the focus after show().
        other->setFocus();
        QCOMPARE(go->faceNumber(), 1101);
        // Only the glyph's area is compared, because the button draws the caption itself and its
        // letters depend on the font.
        QCOMPARE(glyphArea(shown(*go)), glyphArea(faceImage(1101)));

        go->setFocus();
        QCOMPARE(go->faceNumber(), 5101);
        QCOMPARE(glyphArea(shown(*go)), glyphArea(faceImage(5101)));

        // The button still has the focus here, so this also shows that pressed wins over focused:
        // 3101, not 5101. setDown() changes the look without sending a click.
        go->setDown(true);
        QCOMPARE(go->faceNumber(), 3101);
        QCOMPARE(glyphArea(shown(*go)), glyphArea(faceImage(3101)));
        go->setDown(false);

        // The face must differ from the resting one, so a disabled button can be told apart by its
        // glyph as well as by its caption.
        go->setEnabled(false);
        QVERIFY(glyphArea(shown(*go)) != glyphArea(faceImage(1101)));
    }

    // The caption is drawn in the button's font, the dialog's, not in one of the face's own.
    void bitmapButton_captionTakesTheDialogFont() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* small = new BitmapButton(102, QStringLiteral("&Ignore"), &window);
        auto* large = new BitmapButton(102, QStringLiteral("&Ignore"), &window);
        QFont font = window.font();
        // setFont() takes a copy, so one QFont serves both buttons. It ends at 16 pixels, which is
        // the font the width check at the end measures with.
        font.setPixelSize(10);
        small->setFont(font);
        font.setPixelSize(16);
        large->setFont(font);
        layout->addWidget(small);
        layout->addWidget(large);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const int smallInk = captionInkHeight(shown(*small));
        const int largeInk = captionInkHeight(shown(*large));
        QVERIFY2(largeInk > smallInk + 3, qPrintable(QStringLiteral("%1 %2").arg(smallInk).arg(largeInk)));
        // The caption is measured without its ampersand, which marks the mnemonic and is not
        // drawn; 21 is the width of the glyph's area.
        QVERIFY(large->width() >= QFontMetrics(font).horizontalAdvance(QStringLiteral("Ignore")) + 21);
    }

    // Only the button that Enter presses has the black default frame.
    void bitmapButton_hasTheDefaultFrameOnlyAsTheDefault() {
        QDialog dialog;
        auto* layout = new QHBoxLayout(&dialog);
        auto* retry = new QPushButton(QStringLiteral("&Retry"), &dialog);
        auto* ignore = new BitmapButton(102, QStringLiteral("&Ignore"), &dialog);
        // Push buttons in a dialog are auto-default, and such a button becomes the default when it
        // gets the focus. With that off, only setDefault() can give this one the frame.
        ignore->setAutoDefault(false);
        layout->addWidget(retry);
        layout->addWidget(ignore);
        retry->setDefault(true);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Grabs the button anew at each call, so the second reading shows the state after the
        // default has moved from Retry.
        const auto topEdge = [&] { return QColor(shown(*ignore).pixel(ignore->width() / 2, 0)); };
        QVERIFY(topEdge() != QColor(Qt::black));
        ignore->setDefault(true);
        QCOMPARE(topEdge(), QColor(Qt::black));
    }

    // The GO! of test generation shows a red and a white sheet of paper, not the QSO's arrow.
    void testGenerationGo_hasItsOwnFace() {
        for (int base : {1000, 2000, 3000, 4000, 5000, 6000}) {
            const QImage sheets = glyphArea(faceImage(base + 103));
            QVERIFY(sheets != glyphArea(faceImage(base + 101)));
            bool red = false;
            bool white = false;
            for (int y = 0; y < sheets.height(); ++y) {
                for (int x = 3; x < sheets.width(); ++x) {
                    red = red || QColor(sheets.pixel(x, y)) == QColor(Qt::red);
                    // White counts only below row 3 and right of column 5, so that a light edge
                    // along the face's border is not taken for the sheet of paper.
                    white = white || (QColor(sheets.pixel(x, y)) == QColor(Qt::white) && y > 3 && x > 5);
                }
            }
            QVERIFY(red);
            QVERIFY(white);
        }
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
        // The key goes to the window and not to the button, so the click can only come from the
        // Alt+E shortcut made out of the caption's "&E".
        QTest::keyClick(&window, Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(clicks, 1); // a mnemonic shows the press for a moment before the click
    }

    void helpCursor_pointsWithItsTip() {
        const QCursor cursor = HelpCursor();
        QCOMPARE(cursor.hotSpot(), QPoint(0, 0));
        const QImage image = cursor.pixmap().toImage();
        QCOMPARE(image.size(), QSize(32, 32));
        // The hot spot is the top left corner, so that pixel must be painted, or the arrow would
        // seem to miss what it points at.
        QVERIFY(qAlpha(image.pixel(0, 0)) > 0);
        // The question mark stands to the right of the arrow.
        bool mark = false;
        for (int x = 14; x < 32 && !mark; ++x) {
            for (int y = 0; y < 24 && !mark; ++y) {
                // The alpha test is needed because a fully transparent pixel can read as black and
                // would pass for ink.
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
