#include "dialog_buttons.h"

#include "help_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace taviq::shell {

QPushButton* makeDialogButton(QWidget* dialog, int id, const QString& text, QStyle::StandardPixmap glyph) {
    auto* button = new QPushButton(text, dialog);
    button->setObjectName(QStringLiteral("button_%1").arg(id));
    setGlyph(button, glyph);
    return button;
}

void setGlyph(QPushButton* button, QStyle::StandardPixmap glyph) {
    button->setIcon(button->style()->standardIcon(glyph));
}

QHBoxLayout* makeOkCancelHelpRow(HelpDialog* dialog) {
    QPushButton* ok = makeDialogButton(dialog, 1, QStringLiteral("OK"), QStyle::SP_DialogOkButton);
    ok->setDefault(true);
    QPushButton* cancel = makeDialogButton(dialog, 2, QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton);
    cancel->setAutoDefault(false);
    QPushButton* help = dialog->createHelpButton();
    setGlyph(help, QStyle::SP_DialogHelpButton);
    QObject::connect(ok, &QPushButton::clicked, dialog, &HelpDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &HelpDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    buttons->addStretch(1);
    return buttons;
}

} // namespace taviq::shell
