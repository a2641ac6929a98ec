// SPDX-License-Identifier: GPL-3.0-or-later
#include "dialog_sizes.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QLayout>
#include <QMessageBox>
#include <QVariant>

namespace taviq::shell {

namespace {

const char* const kResizable = "taviqResizable";

// Watches every window as it shows: a dialog is then laid out and at its size already.
class DialogSizeKeeper final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && dialog->isWindow()) {
                keepAtSize(*dialog);
            }
        }
        return false;
    }

private:
    static void keepAtSize(QDialog& dialog) {
        // A message box sizes itself to its text, and holds that size.
        if (dialog.property(kResizable).toBool() || qobject_cast<QMessageBox*>(&dialog) != nullptr) {
            return;
        }
        // A layout holds the dialog at its size hint, and follows its contents when they
        // change; a dialog placed by hand keeps the size it was given.
        if (QLayout* layout = dialog.layout()) {
            layout->setSizeConstraint(QLayout::SetFixedSize);
            layout->activate();
        } else {
            dialog.setFixedSize(dialog.size());
        }
    }
};

} // namespace

void KeepDialogsAtTheirSize(QApplication& app) {
    app.installEventFilter(new DialogSizeKeeper(&app));
}

void LetDialogResize(QDialog* dialog) {
    dialog->setProperty(kResizable, true);
}

} // namespace taviq::shell
