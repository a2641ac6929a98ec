// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Character Checking > Check for... (resource CheckCharacters, "Character checking", help
// 65): the characters every generated QSO must contain, chosen in the character list, with
// the number of rows selected beside it, counted again at every click.

#include "common/char_set.h"
#include "help/help_dialog.h"

class QLabel;

namespace taviq::dialogs {

class CharacterListBox;

class CheckCharactersDialog final : public help::HelpDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CheckCharactersDialog)

public:
    explicit CheckCharactersDialog(QWidget* owner);

    // The slice: the required characters.
    void loadFrom(const common::CharSet& set);
    void storeTo(common::CharSet& set) const;

    CharacterListBox* list() const { return m_list; }

    void accept() override; // OK ends the dialog with 1

private:
    void showCount();

    CharacterListBox* m_list = nullptr;
    QLabel* m_count = nullptr;
};

} // namespace taviq::dialogs
