// SPDX-License-Identifier: GPL-3.0-or-later
#include "check_characters_dialog.h"

#include "character_list_box.h"
#include "dialog_controls.h"
#include "shell/dialog_units.h"
#include "shell/gui_ids.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

namespace taviq::dialogs {

// Puts the character list and a running count of its selected rows into a settings dialog. The
// caller passes the required characters in with loadFrom() and fetches the choice with storeTo();
// the dialog writes to no setting itself. In between, the list holds the state, and its selection
// signal drives showCount().
CheckCharactersDialog::CheckCharactersDialog(QWidget* owner)
    : help::HelpDialog(owner, QStringLiteral("CheckCharacters"), help::HcCheckFor) {
    setWindowTitle(QStringLiteral("Character checking"));
    const shell::DialogUnits units(font());

    auto* frame = new QGroupBox(this);
    auto* grid = new QGridLayout(frame);
    auto* label = new QLabel(QStringLiteral("Check for characters..."), frame);
    grid->addWidget(label, 0, 0, 1, 2);
    m_list = new CharacterListBox(frame);
    label->setBuddy(m_list);
    m_list->setMinimumSize(units.x(90), units.y(150));
    // The list spans grid rows 1 to 3 while the count stands in row 1. Row 3 takes the spare
    // height, which keeps the count level with the top of the list.
    grid->addWidget(m_list, 1, 0, 3, 1);
    m_count = MakeStatic(frame, 312, QString());
    m_count->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Room for three digits keeps the text beside the number from shifting when the count goes
    // from 9 to 10.
    m_count->setMinimumWidth(m_count->fontMetrics().horizontalAdvance(QStringLiteral("000")));
    auto* countRow = new QHBoxLayout;
    countRow->addWidget(m_count);
    countRow->addWidget(new QLabel(QStringLiteral("Characters selected."), frame));
    grid->addLayout(countRow, 1, 1, Qt::AlignTop);
    grid->setRowStretch(3, 1);

    LayOutSettingsDialog(this, frame);

    showCount();
    connect(m_list, &CharacterListBox::itemSelectionChanged, this, &CheckCharactersDialog::showCount);
    m_list->setFocus();
}

void CheckCharactersDialog::showCount() {
    m_count->setText(QString::number(m_list->selectedCount()));
}

void CheckCharactersDialog::loadFrom(const common::CharSet& set) {
    m_list->put(set);
    // An empty set selects no row, so the count is refreshed here and does not depend on a
    // selection signal.
    showCount();
}

void CheckCharactersDialog::storeTo(common::CharSet& set) const {
    set = m_list->get();
}

void CheckCharactersDialog::accept() {
    done(shell::IdOk);
}

} // namespace taviq::dialogs
