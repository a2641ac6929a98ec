// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Character Checking > Action... (resource MissingCharacters, "Character checking", help
// 70): what a generation run does with a QSO that lacks required characters, one of four
// radio buttons (305 to 308), stored as the four flags of CheckFlags.

#include "help/help_dialog.h"
#include "settings/settings.h"

#include <array>

class QRadioButton;

namespace taviq::dialogs {

class MissingCharactersDialog final : public help::HelpDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MissingCharactersDialog)

public:
    explicit MissingCharactersDialog(QWidget* owner);

    // The slice: MissingShowMessage, MissingNoAction, MissingInsertWarning and
    // MissingReplaceQso of settings.
    void loadFrom(const settings::ProgramSettings& settings);
    void storeTo(settings::ProgramSettings& settings) const;

    void accept() override; // OK ends the dialog with 1

private:
    std::array<QRadioButton*, 4> m_radios{};
};

} // namespace taviq::dialogs
