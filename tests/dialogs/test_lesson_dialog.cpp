// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialogs/lesson_dialog.h"
#include "support/file_bytes.h"
#include "support/settings_file.h"
#include "support/temp_folder.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>

using namespace taviq;
using taviq::test::readBytes;
using taviq::test::TempFolder;

namespace {

// Looks a widget up by its object name. A missing one ends the whole test program through qFatal,
// so callers use the result without a null check.
template <typename T> T* child(QWidget& dialog, const char* name) {
    T* widget = dialog.findChild<T*>(QString::fromLatin1(name));
    if (!widget) {
        qFatal("no %s", name);
    }
    return widget;
}

} // namespace

// Each test drives a real dialog on its own folder and settings store, made anew by init, so
// neither an edited order nor a written lesson file carries over to the next test.
class TestLessonDialog : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<TempFolder> m_folder;
    std::unique_ptr<settings::SettingsStore> m_store;

private slots:
    void init() {
        m_folder = std::make_unique<TempFolder>();
        // These two speeds come back as the first line of a lesson file, "@18,5", which the first
        // test looks for.
        taviq::test::writeSettingsFile(m_folder->path / "TAVIQ.INI", "CharacterSpeed=18\r\nCodeSpeed=5\r\n");
        m_store = std::make_unique<settings::SettingsStore>(m_folder->path / "TAVIQ.INI");
    }

    void lessonChoice_showsItsCharacters_andGoWritesTheirGroups() {
        dialogs::LessonDialog dialog(nullptr, *m_store, m_folder->path);
        dialog.show();
        auto* lesson = child<QSpinBox>(dialog, "lesson");
        QCOMPARE(lesson->maximum(), 40);
        QTest::keyClick(lesson, Qt::Key_Up);
        lesson->setValue(7);
        // Lesson n teaches the first n + 1 characters of the order: lesson 7 shows eight, and the
        // last of them, A, is the new one.
        QCOMPARE(child<QLabel>(dialog, "characters")->text(), QStringLiteral("K M U R E S N A   (new: A)"));
        QCOMPARE(child<QLineEdit>(dialog, "file")->text(), QStringLiteral("LESSON7.QST"));
        child<QDoubleSpinBox>(dialog, "minutes")->setValue(1);
        QTest::mouseClick(child<QPushButton>(dialog, "go"), Qt::LeftButton);
        // Polls with the event loop running, so the result may also arrive after the click has
        // returned.
        QTRY_VERIFY(dialog.resultText().contains("code groups"));
        QVERIFY2(dialog.resultText().startsWith("LESSON7.QST written: lesson 7 (K M U R E S N A)"),
                 qPrintable(dialog.resultText()));
        const QByteArray text = readBytes(m_folder->path / "LESSON7.QST");
        QVERIFY(text.startsWith("@18,5\r\n"));
        // Skips the 7 bytes of the speed line "@18,5\r\n", whose digits, @ and comma the pattern
        // would reject.
        QVERIFY(QRegularExpression(QStringLiteral("^[KMURESNA \\r\\n]*$"))
                    .match(QString::fromLatin1(text.mid(7)))
                    .hasMatch());
        QVERIFY(dialog.isVisible());
        // A lesson made with the order untouched leaves the settings unchanged; the next test
        // shows that an edited order marks them.
        QVERIFY(!m_store->isChanged());
    }

    void editedOrder_isTaught_andKeptInTheSettings() {
        dialogs::LessonDialog dialog(nullptr, *m_store, m_folder->path);
        dialog.show();
        auto* order = child<QLineEdit>(dialog, "order");
        order->selectAll();
        QTest::keyClicks(order, "EISHH");
        QVERIFY(!child<QPushButton>(dialog, "go")->isEnabled());
        QVERIFY2(child<QLabel>(dialog, "characters")->text().contains("twice"),
                 qPrintable(child<QLabel>(dialog, "characters")->text()));
        // Takes away the second H, the repeated character that disabled the button; with T and M
        // added the order is EISHTM.
        QTest::keyClick(order, Qt::Key_Backspace);
        QTest::keyClicks(order, "TM");
        QVERIFY(child<QPushButton>(dialog, "go")->isEnabled());
        // Six characters make five lessons, by the same n + 1 rule.
        QCOMPARE(child<QSpinBox>(dialog, "lesson")->maximum(), 5);
        child<QSpinBox>(dialog, "lesson")->setValue(2);
        child<QDoubleSpinBox>(dialog, "minutes")->setValue(0.5);
        QVERIFY(dialog.generate());
        QCOMPARE(m_store->settings().LessonOrder, std::string("EISHTM"));
        QVERIFY(m_store->isChanged());
        QVERIFY(readBytes(m_folder->path / "LESSON2.QST").contains("E"));
    }

    void words_withoutTheWordList_sayWhyAndWriteNothing() {
        dialogs::LessonDialog dialog(nullptr, *m_store, m_folder->path);
        // The test folder holds only the settings file, so this kind finds no word list there.
        child<QComboBox>(dialog, "kind")->setCurrentIndex(1);
        QVERIFY(!child<QLineEdit>(dialog, "weak")->isEnabled());
        QVERIFY(!dialog.generate());
        QVERIFY2(dialog.resultText().contains("Could not open the word list"), qPrintable(dialog.resultText()));
        // The lesson number was never touched here, so a written file would have had the name for
        // lesson 1.
        QVERIFY(!std::filesystem::exists(m_folder->path / "LESSON1.QST"));
    }
};

QTEST_MAIN(TestLessonDialog)
#include "test_lesson_dialog.moc"
