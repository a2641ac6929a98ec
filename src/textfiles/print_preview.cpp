// SPDX-License-Identifier: GPL-3.0-or-later
#include "print_preview.h"

#include "help/help_key.h"
#include "page_setup.h"
#include "print_target.h"
#include "shell/dialog_sizes.h"
#include "text_printer.h"

#include <QAction>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>

namespace taviq::textfiles {

namespace {

void drawPages(QPrinter* printer, const QString& title, const QStringList& lines, int tabSpacing) {
    PageDeviceTarget target(*printer);
    if (target.startDocument(title)) {
        TextPrinter layout(target, tabSpacing);
        for (const QString& line : lines) {
            layout.printLine(line);
        }
        layout.finish();
    }
    target.finish();
}

} // namespace

void ShowPrintPreview(QWidget* owner, const QString& title, const QStringList& lines, int tabSpacing,
                      const std::function<void()>& print) {
    // A PDF printer never asks the print service; the page is the default printer's all the same.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(DefaultPrinterPage().value_or(PdfPageLayout(LocalePaperSize())));
    printer.setResolution(kPrintResolution);
    printer.setDocName(title);

    QPrintPreviewDialog dialog(&printer, owner);
    dialog.setObjectName(QStringLiteral("PrintPreview"));
    dialog.setWindowTitle(QStringLiteral("Print preview - %1").arg(title));
    help::SetWindowHelpContext(&dialog, help::HcPrintPreview);
    shell::LetDialogResize(&dialog); // the larger, the larger its pages
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&](QPrinter* device) { drawPages(device, title, lines, tabSpacing); });

    bool printChosen = false;
    for (QAction* action : dialog.findChildren<QAction*>()) {
        const QString text = action->text();
        // Printing takes the printer's own page: the preview offers no other.
        if (text == QLatin1String("Page setup") || text == QLatin1String("Portrait") ||
            text == QLatin1String("Landscape")) {
            action->setVisible(false);
        } else if (text == QLatin1String("Print")) {
            // The preview's own Print asks for a printer; ours prints on the default one.
            QObject::disconnect(action, &QAction::triggered, &dialog, nullptr);
            action->setToolTip(QStringLiteral("Print on the default printer"));
            QObject::connect(action, &QAction::triggered, &dialog, [&dialog, &printChosen] {
                printChosen = true;
                dialog.accept();
            });
        }
    }
    // Pages need room: three quarters of the screen, in its middle.
    if (const QScreen* screen = dialog.screen()) {
        const QRect area = screen->availableGeometry();
        dialog.resize(area.size() * 3 / 4);
        dialog.move(area.center() - dialog.rect().center());
    }
    dialog.exec();
    if (printChosen && print) {
        print();
    }
}

} // namespace taviq::textfiles
