// SPDX-License-Identifier: GPL-3.0-or-later
#include "error_dialog.h"

#include "shell/bitmap_button.h"
#include "shell/dialog_buttons.h"
#include "shell/dialog_units.h"
#include "shell/gui_ids.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace taviq::textfiles {

namespace {

// Shows the result of one script check and lets the user go on to the editor or cancel. The
// constructor does all the work: it fills labels from the result, as plain text so that script
// characters are not read as markup, and lays out the buttons. The dialog opens no file itself;
// the Editor button ends it with the code IdEditor, and acting on that is left to the caller.
QLabel* makeField(QWidget* parent, int id, const QString& text) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QStringLiteral("control_%1").arg(id));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// Latin-1 gives each byte exactly one character, so no byte of a script line can fail to decode.
QString fromBytes(const std::string& text) {
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

} // namespace

ErrorDialog::ErrorDialog(QWidget* owner, const QString& caption, help::HelpContext helpContext,
                         const script::ScriptCheckResult& result)
    : help::HelpDialog(owner, QStringLiteral("ErrorDialog"), helpContext) {
    setWindowTitle(caption);

    // The fields in the order of the result record: 15, 14, 18.
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("control_61"));
    auto* fields = new QFormLayout(frame);
    QLabel* errorCode = makeField(frame, 15, QString::asprintf("%d", int(result.ErrorCode)));
    QLabel* errorLine = makeField(frame, 14, fromBytes(result.ErrorLine));
    QLabel* errorText = makeField(frame, 18, fromBytes(result.ErrorText));
    fields->addRow(QStringLiteral("Error line:"), errorLine);
    fields->addRow(QStringLiteral("Error:"), errorCode);
    fields->addRow(errorText);
    // Read with the dialog as it opens: the error and the line it was found in.
    setAccessibleDescription(QStringLiteral("%1 Error line: %2").arg(errorText->text(), errorLine->text()));

    auto* editor = new shell::BitmapButton(shell::IdEditor, QStringLiteral("Editor"), this);
    // Enter goes to the editor. Cancel gives up its auto-default below, since Qt would otherwise
    // make it the default button whenever it has the focus.
    editor->setDefault(true);
    connect(editor, &QPushButton::clicked, this, [this] { done(shell::IdEditor); });
    QPushButton* cancel =
        shell::MakeDialogButton(this, shell::IdCancel, QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton);
    cancel->setAutoDefault(false);
    connect(cancel, &QPushButton::clicked, this, &ErrorDialog::reject);
    QPushButton* help = createHelpButton();
    shell::SetGlyph(help, QStyle::SP_DialogHelpButton);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(editor);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    buttons->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);

    const shell::DialogUnits units(font());
    // Dialog units follow the font, so the minimum size grows with it.
    setMinimumSize(units.x(264), units.y(70));
    editor->setFocus();
}

} // namespace taviq::textfiles
