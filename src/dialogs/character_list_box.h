// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The list of the 51 characters that a QSO can be required to contain: one row per
// character from "!" to "_" that Morse code can send as the program knows it, in code order,
// each row the code right-aligned in three places, three blanks and the character in a
// field of four; the prosign characters carry their label in a column after a tab. Every
// click selects or deselects one row. A screen reader hears each row as its character (and
// prosign) with its code, ticked when the row is selected: the rows are checkable items
// whose check state follows the selection, drawn without a check box.

#include "common/char_set.h"

#include <QListWidget>
#include <string>

namespace taviq::dialogs {

inline constexpr int kCheckableCount = 51;

// Whether the list offers the character.
using common::IsCheckableCharacter;

// The row of a character: "%3i   %-4c", and for + * = / a tab and (AR), (SK), (BT), (DN).
std::string CharacterRowText(char c);

// What a screen reader says for the row: "A", "+ (AR)".
std::string CharacterRowName(char c);

class CharacterListBox final : public QListWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CharacterListBox)

public:
    explicit CharacterListBox(QWidget* parent);

    // Fills the rows and selects those whose character is in the set.
    void put(const common::CharSet& set);
    // The characters of the selected rows; characters the list does not offer are not there.
    common::CharSet get() const;

    int selectedCount() const;

protected:
    // Space toggles the current row only: every row begins with a blank, so the list's own
    // keyboard search would also move to the next row and select it.
    void keyPressEvent(QKeyEvent* event) override;
    void keyboardSearch(const QString& search) override;

private:
    // Ticks the rows that are selected; a tick set from outside (an assistive tool's
    // toggle) selects or deselects its row.
    void tickSelectedRows();
    void selectTickedRow(QListWidgetItem* row);

    bool m_syncing = false;
};

} // namespace taviq::dialogs
