// SPDX-License-Identifier: GPL-3.0-or-later
#include "search_dialog.h"

#include "help/help_key.h"
#include "shell/dialog_buttons.h"
#include "shell/gui_ids.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace taviq::textfiles {

namespace {

QLineEdit* makeTextEdit(QWidget* parent, int id, const QString& text) {
    auto* edit = new QLineEdit(text, parent);
    edit->setObjectName(QStringLiteral("control_%1").arg(id));
    // Qt cuts a text that is already longer to this limit, so the dialog may show less than the
    // settings held.
    edit->setMaxLength(kSearchTextLength);
    edit->setMinimumWidth(edit->fontMetrics().averageCharWidth() * 36);
    return edit;
}

QCheckBox* makeCheckBox(QWidget* parent, int id, const QString& text, bool checked) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(QStringLiteral("control_%1").arg(id));
    box->setChecked(checked);
    return box;
}

} // namespace

// The settings are kept by reference and written on OK, so they must outlive the dialog. The kind
// decides which controls are built: Find leaves the three replace pointers null.
SearchDialog::SearchDialog(QWidget* owner, SearchDialogKind kind, SearchSettings& settings)
    : QDialog(owner), m_kind(kind), m_settings(settings) {
    const bool replace = kind == SearchDialogKind::Replace;
    setObjectName(replace ? QStringLiteral("32531") : QStringLiteral("32530"));
    setWindowTitle(replace ? QStringLiteral("Replace") : QStringLiteral("Search"));
    help::SetWindowHelpContext(this, help::HcSearchBox);

    // The controls take their parent here and the layouts are installed on it, so Qt's object tree
    // deletes them along with the dialog.
    auto* frame = new QGroupBox(this);
    auto* form = new QFormLayout(frame);
    m_findEdit = makeTextEdit(frame, 100, settings.FindText);
    form->addRow(QStringLiteral("Search for:"), m_findEdit);
    if (replace) {
        m_newTextEdit = makeTextEdit(frame, 102, settings.NewText);
        form->addRow(QStringLiteral("Replace with:"), m_newTextEdit);
    }
    m_matchCaseBox = makeCheckBox(frame, 101, QStringLiteral("Case sensitive"), settings.MatchCase);
    form->addRow(m_matchCaseBox);
    if (replace) {
        m_replaceEveryBox = makeCheckBox(frame, 103, QStringLiteral("All occurrences"), settings.ReplaceEvery);
        m_askEachBox = makeCheckBox(frame, 104, QStringLiteral("Prompt on replace"), settings.AskEach);
        form->addRow(m_replaceEveryBox);
        form->addRow(m_askEachBox);
    }

    QPushButton* ok = shell::MakeDialogButton(this, shell::IdOk, QStringLiteral("OK"), QStyle::SP_DialogOkButton);
    // As the default button, OK is also pressed by Enter while the caret is in a text field.
    ok->setDefault(true);
    QPushButton* cancel =
        shell::MakeDialogButton(this, shell::IdCancel, QStringLiteral("Cancel"), QStyle::SP_DialogCancelButton);
    connect(ok, &QPushButton::clicked, this, &SearchDialog::accept);
    // Escape reaches the same override through QDialog, so it ends the dialog with the same result
    // as Cancel.
    connect(cancel, &QPushButton::clicked, this, &SearchDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    // With the old text selected and focused, typing replaces it at once, while Enter repeats the
    // last search.
    m_findEdit->selectAll();
    m_findEdit->setFocus();
}

// Stores the controls before done() ends the dialog, so the caller finds the new settings once
// exec() returns. ReplaceMode is not set here.
void SearchDialog::accept() {
    m_settings.FindText = m_findEdit->text();
    m_settings.MatchCase = m_matchCaseBox->isChecked();
    // The replace controls exist only in this kind. For Find the pointers are null, and the stored
    // replace settings keep their values.
    if (m_kind == SearchDialogKind::Replace) {
        m_settings.NewText = m_newTextEdit->text();
        m_settings.ReplaceEvery = m_replaceEveryBox->isChecked();
        m_settings.AskEach = m_askEachBox->isChecked();
    }
    done(shell::IdOk);
}

void SearchDialog::reject() {
    // QDialog's own reject would end with 0; callers get the button's id instead, as they do for
    // OK.
    done(shell::IdCancel);
}

} // namespace taviq::textfiles
