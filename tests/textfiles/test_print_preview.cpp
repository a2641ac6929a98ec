// SPDX-License-Identifier: GPL-3.0-or-later
// An editor's Print preview and Export as PDF: the preview shows the pages the print job
// lays out, prints on the default printer from its Print button and leaves no dialog
// behind; the PDF holds the window's text as it would print, and a failure is reported.
#include "recording_print_target.h"
#include "shell/message_box.h"
#include "support/file_bytes.h"
#include "support/modal_answers.h"
#include "support/pdf_reading.h"
#include "support/test_paths.h"
#include "textfiles/editor_window.h"
#include "textfiles/file_dialog.h"
#include "textfiles/help_edit.h"
#include "textfiles/page_setup.h"
#include "textfiles/pdf_writer.h"
#include "textfiles/print_target.h"
#include "textfiles/text_printer.h"

#include <QAction>
#include <QApplication>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

using namespace taviq::textfiles;
using namespace taviq::test;
namespace mb = taviq::shell::message_box_testing;

namespace {

// The lines a page carries: without a printer, the preview shows the locale's paper (A4 here).
int linesOnPage() {
    // Measures on a real page target at the print resolution with the A4 layout, so the expected
    // count follows the fonts of the machine running the tests instead of a fixed number.
    QPdfWriter writer(QStringLiteral("unused.pdf"));
    writer.setResolution(kPrintResolution);
    writer.setPageLayout(PdfPageLayout(PaperSize::A4));
    PageDeviceTarget target(writer);
    // Each line takes one and a half font heights, in whole units, and the room of six lines is
    // left out of the count. With a printable height of 6000 and a font height of 80 that is 6000
    // / 120 = 50, less 6, so 44 lines; the division drops a part of a line at the foot.
    return target.printableHeight() / (target.fontHeight() + target.fontHeight() / 2) - 6;
}

// Qt's preview dialog gives no public access to its actions, so they are found by their text,
// which must match exactly. Returns the first match, or nullptr when no action has that text.
QAction* actionNamed(QWidget* dialog, const QString& text) {
    for (QAction* action : dialog->findChildren<QAction*>()) {
        if (action->text() == text) {
            return action;
        }
    }
    return nullptr;
}

// Hidden dialogs also stay among the top-level widgets until they are destroyed, so only a visible
// preview counts as left open.
bool previewLeftOpen() {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QPrintPreviewDialog*>(widget) && widget->isVisible()) {
            return true;
        }
    }
    return false;
}

} // namespace

// Each test opens an editor window on a file in a fresh temporary folder, runs its commands and
// then looks at what the recorders hold: print jobs in m_jobs, message boxes in mb, file dialogs
// in file_dialog_testing. Whatever a modal dialog needs, its keystrokes or its queued answer, must
// be set up before runCommand, which comes back only when the dialog has closed.
class TestPrintPreview : public QObject {
    Q_OBJECT

private slots:
    void init() {
        m_dir = std::make_unique<QTemporaryDir>();
        m_jobs.clear();
        // The factory reaches m_jobs through this object, so cleanup has to take it away before
        // the object is gone.
        text_printer_testing::setTargetFactory([this] { return std::make_unique<RecordingTarget>(m_jobs); });
        mb::clear();
        file_dialog_testing::clear();
        m_owner = std::make_unique<QWidget>();
        m_owner->show();
    }
    void cleanup() {
        m_owner.reset();
        text_printer_testing::setTargetFactory({});
        pdf_writer_testing::setSpaceLeft(-1);
        m_dir.reset();
    }

    void preview_showsThePagesAsTheyPrint_data() {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("pages");
        const int page = linesOnPage();
        QTest::addRow("a short file") << 3 << 1;
        // The rows sit on both sides of a page break: if a page holds 44 lines, 44 lines give one
        // page, 45 give two and 220 give five.
        QTest::addRow("exactly one page") << page << 1;
        QTest::addRow("one line more") << page + 1 << 2;
        QTest::addRow("five pages") << 5 * page << 5;
    }
    void preview_showsThePagesAsTheyPrint() {
        QFETCH(int, lines);
        QFETCH(int, pages);
        FileEditorWindow* window = openWindow(lines);
        // Stays at -1 if the preview does not come up, so the comparison below fails instead of
        // passing on a dialog that was not seen.
        int shown = -1;
        bool pageSetupOffered = false;
        inPreview([&](QPrintPreviewDialog* dialog) {
            shown = dialog->findChild<QPrintPreviewWidget*>()->pageCount();
            for (const char* pageChoice : {"Page setup", "Portrait", "Landscape"}) {
                pageSetupOffered = pageSetupOffered || actionNamed(dialog, pageChoice)->isVisible();
            }
            // Closes the preview; runCommand waits for that.
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        window->runCommand(EdPrintPreview);
        QCOMPARE(shown, pages);
        QVERIFY(!pageSetupOffered); // printing takes the printer's page, not one set up here
        QVERIFY(m_jobs.isEmpty());
        QVERIFY(!previewLeftOpen());
    }

    void previewPrint_printsOnTheDefaultPrinterAndCloses() {
        FileEditorWindow* window = openWindow(3);
        // The typed word is not saved, so finding it in the job shows that the print takes the
        // window's text and not the file's.
        QTest::keyClicks(window->editArea(), "UNSAVED ");
        // Only Print is triggered and nothing here closes the dialog, so the last check shows that
        // printing closes it.
        inPreview([](QPrintPreviewDialog* dialog) { actionNamed(dialog, "Print")->trigger(); });
        window->runCommand(EdPrintPreview);
        QCOMPARE(m_jobs.size(), 1);
        QCOMPARE(m_jobs[0].documentName, m_dir->filePath("TEMPLATA.TST"));
        QCOMPARE(m_jobs[0].texts(), (QStringList{"UNSAVED LINE 1", "LINE 2", "LINE 3"}));
        QVERIFY(m_jobs[0].ended);
        QVERIFY(file_dialog_testing::asked().isEmpty()); // no printer question
        QVERIFY(!previewLeftOpen());
    }

    void exportPdf_writesTheWindowsTextAsItPrints() {
        if (!havePdfTools()) {
            QSKIP("pdftotext, pdfinfo and pdffonts (poppler-utils) are needed");
        }
        const int page = linesOnPage();
        // One line more than a page holds, so the last line must stand alone on page two; the
        // typed prefix lengthens the first line without adding one.
        FileEditorWindow* window = openWindow(page + 1);
        QTest::keyClicks(window->editArea(), "UNSAVED ");
        const QString pdf = m_dir->filePath("sheet.pdf");
        file_dialog_testing::setNextFileName(pdf);
        window->runCommand(EdExportPdf);
        QCOMPARE(file_dialog_testing::asked().size(), 1);
        const FileDialogRecord& asked = file_dialog_testing::asked()[0];
        QCOMPARE(asked.form, FileDialogForm::Save);
        QCOMPARE(asked.caption, QStringLiteral("Export as PDF"));
        QCOMPARE(asked.helpContext, 208);
        QCOMPARE(asked.start, m_dir->filePath("TEMPLATA.pdf"));
        QVERIFY(mb::shown().isEmpty());
        const QList<QStringList> pages = pdfPagesWithoutBlankLines(pdf);
        QCOMPARE(pages.size(), 2);
        QCOMPARE(pages[0].size(), page);
        QCOMPARE(pages[0][0], QStringLiteral("UNSAVED LINE 1"));
        QCOMPARE(pages[1], QStringList{QStringLiteral("LINE %1").arg(page + 1)});
        QCOMPARE(pdfInfo(pdf, "Title"), QStringLiteral("TEMPLATA.TST"));
        QVERIFY(m_jobs.isEmpty());
    }

    // A UTF-8 file prints its letters: the lines the preview prints and the PDF's text.
    void utf8File_printsItsLettersInThePreviewAndThePdf() {
        if (!havePdfTools()) {
            QSKIP("pdftotext, pdfinfo and pdffonts (poppler-utils) are needed");
        }
        const QString file = m_dir->filePath("ZOE.TPL");
        writeBytes(file, readBytes(fixturePath("textfiles/encoding/ZOE_UTF8.TPL")));
        FileEditorWindow* window =
            OpenTextFileWindow(m_owner.get(), "View/Edit template", file, "*.TPL", taviq::help::HcViewTestSheet);
        const QStringList lines{QString::fromUtf16(u"Name: Zo\u00EB M\u00FCller"), "Call: DL1ABC"};
        inPreview([](QPrintPreviewDialog* dialog) { actionNamed(dialog, "Print")->trigger(); });
        window->runCommand(EdPrintPreview);
        QCOMPARE(m_jobs.size(), 1);
        QCOMPARE(m_jobs[0].texts(), lines);
        const QString pdf = m_dir->filePath("zoe.pdf");
        file_dialog_testing::setNextFileName(pdf);
        window->runCommand(EdExportPdf);
        QCOMPARE(pdfPagesWithoutBlankLines(pdf), QList<QStringList>{lines});
    }

    // An existing PDF is replaced only when the user says so, as Save As asks.
    void exportPdf_overAnExistingFile_asksFirst_data() {
        QTest::addColumn<int>("answer");
        QTest::addRow("Yes: replaced") << int(taviq::shell::IdYes);
        QTest::addRow("No: kept") << int(taviq::shell::IdNo);
    }
    void exportPdf_overAnExistingFile_asksFirst() {
        QFETCH(int, answer);
        FileEditorWindow* window = openWindow(3);
        const QString pdf = m_dir->filePath("sheet.pdf");
        writeBytes(pdf, "earlier");
        file_dialog_testing::setNextFileName(pdf);
        mb::queueAnswer(answer);
        window->runCommand(EdExportPdf);
        QCOMPARE(mb::shown().size(), 1);
        QCOMPARE(mb::shown()[0].text, QStringLiteral("%1 already exists.\n\nReplace it?").arg(pdf));
        // Both sides are true or false together: after No the old bytes are still there, after Yes
        // they are not. The next check adds that Yes leaves a PDF header in their place.
        QCOMPARE(readBytes(pdf) == QByteArray("earlier"), answer == int(taviq::shell::IdNo));
        QVERIFY(readBytes(pdf).startsWith("%PDF") || answer == int(taviq::shell::IdNo));
    }

    void exportPdf_fullDisk_isReportedAndTheEarlierFileKept() {
        FileEditorWindow* window = openWindow(200);
        const QString pdf = m_dir->filePath("sheet.pdf");
        writeBytes(pdf, "earlier");
        pdf_writer_testing::setSpaceLeft(1000);
        file_dialog_testing::setNextFileName(pdf);
        // The answers are taken in the order queued: the first lets the export go on, the second
        // closes the error message, which is therefore at index 1 of mb::shown().
        mb::queueAnswer(taviq::shell::IdYes); // replace it
        mb::queueAnswer(taviq::shell::IdOk);
        window->runCommand(EdExportPdf);
        QCOMPARE(mb::shown().size(), 2);
        QCOMPARE(mb::shown()[1].text,
                 QStringLiteral("Could not write the PDF file \"%1\": No space left on device").arg(pdf));
        QCOMPARE(readBytes(pdf), QByteArray("earlier"));
    }

private:
    FileEditorWindow* openWindow(int lines) {
        QByteArray text;
        for (int i = 1; i <= lines; ++i) {
            text += "LINE " + QByteArray::number(i) + "\r\n";
        }
        text.chop(2);
        writeBytes(m_dir->filePath("TEMPLATA.TST"), text);
        return OpenTextFileWindow(m_owner.get(), "View/Edit written test sheet", m_dir->filePath("TEMPLATA.TST"),
                                  "*.TST", taviq::help::HcViewTestSheet);
    }
    // Runs `work` on the preview once it is up.
    void inPreview(const std::function<void(QPrintPreviewDialog*)>& work) {
        // The lambda keeps its own copy of work, because the preview comes up after inPreview has
        // returned.
        taviq::test::whenShown(QStringLiteral("PrintPreview"), [work](QWidget* shown) {
            auto* dialog = qobject_cast<QPrintPreviewDialog*>(shown);
            QVERIFY(dialog);
            work(dialog);
        });
    }

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QWidget> m_owner;
    QList<PrintedJob> m_jobs;
};

QTEST_MAIN(TestPrintPreview)
#include "test_print_preview.moc"
