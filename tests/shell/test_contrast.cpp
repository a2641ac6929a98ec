// SPDX-License-Identifier: GPL-3.0-or-later
// Low vision: a high-contrast palette of the desktop's is kept over the program's grey one,
// and the red of an error gives way to the text colour where it would be hard to read.
#include "shell/contrast.h"
#include "shell/taviq_style.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>
#include <QTest>
#include <memory>

using namespace taviq::shell;

namespace {

QPalette twoColours(const QColor& text, const QColor& background) {
    QPalette palette(text, background, background, background, background, text, text, text, background);
    // The constructor call above passes the text colour in the place of the base brush, so without
    // this line Text would be drawn on a Base of its own colour.
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::Text, text);
    return palette;
}

} // namespace

// Each _data slot feeds the test of the same name. The palette checks work on values alone; the
// look test comes last and changes the application's own palette.
class TestContrast : public QObject {
    Q_OBJECT

private slots:
    void isHighContrast_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<bool>("high");
        QTest::addRow("black on white") << twoColours(Qt::black, Qt::white) << true;
        QTest::addRow("white on black") << twoColours(Qt::white, Qt::black) << true;
        QTest::addRow("yellow on black") << twoColours(Qt::yellow, Qt::black) << true;
        // The background is as black as in the rows above, so it is the distance between text and
        // background that decides, not the darkness of one of them.
        QTest::addRow("grey text on black") << twoColours(QColor(90, 90, 90), Qt::black) << false;
        QTest::addRow("the program's grey look") << TaviqStyle().standardPalette() << false;
        // The factory hands over ownership; the row keeps its own copy of the palette after the
        // style is gone.
        const std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
        QTest::addRow("Fusion's own") << fusion->standardPalette() << false;
    }

    void isHighContrast() {
        QFETCH(QPalette, palette);
        QFETCH(bool, high);
        QCOMPARE(IsHighContrast(palette), high);
    }

    void readableColour_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::addColumn<QColor>("shown");
        const QColor red(0xC0, 0x10, 0x10);
        QTest::addRow("red on white stays red") << twoColours(Qt::black, Qt::white) << red;
        QTest::addRow("red on black gives way to the text") << twoColours(Qt::white, Qt::black) << QColor(Qt::white);
    }

    void readableColour() {
        QFETCH(QPalette, palette);
        QFETCH(QColor, shown);
        QCOMPARE(ReadableColour(QColor(0xC0, 0x10, 0x10), palette), shown);
    }

    void look_keepsTheDesktopsHighContrastPalette_data() {
        QTest::addColumn<QPalette>("desktop");
        QTest::addColumn<QColor>("window");
        QTest::addRow("high contrast kept") << twoColours(Qt::white, Qt::black) << QColor(Qt::black);
        // Text at 40 on a background at 230 is easy to read, yet it does not count as high
        // contrast: the window turns to grey 192.
        QTest::addRow("another palette replaced")
            << twoColours(QColor(40, 40, 40), QColor(230, 230, 230)) << QColor(192, 192, 192);
    }

    void look_keepsTheDesktopsHighContrastPalette() {
        QFETCH(QPalette, desktop);
        QFETCH(QColor, window);
        // The desktop's palette must be in place before the look is applied. Each row sets its
        // own, because the row before leaves its result in the application.
        QApplication::setPalette(desktop);
        ApplyTaviqLook(*qApp);
        QCOMPARE(QApplication::palette().color(QPalette::Window), window);
    }
};

QTEST_MAIN(TestContrast)
#include "test_contrast.moc"
