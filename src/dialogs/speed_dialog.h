// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Written Tests > Speed... (resource Speed, "Speed codes", help 75): the code speed and the
// character speed (5 to 40 words per minute each) and whether speed codes are put in the
// code files. The two speeds are coupled while the dialog is open: the code speed, the
// overall speed, never stands above the character speed.

#include "help/help_dialog.h"
#include "settings/settings.h"

class QCheckBox;

namespace taviq::dialogs {

class NumberedScrollBar;

class SpeedDialog final : public help::HelpDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SpeedDialog)

public:
    explicit SpeedDialog(QWidget* owner);

    // The slice: CodeSpeed, CharacterSpeed and EmbedSpeedCodes of settings.
    void loadFrom(const settings::ProgramSettings& settings);
    void storeTo(settings::ProgramSettings& settings) const;

    NumberedScrollBar& codeSpeed() { return *m_code; }
    NumberedScrollBar& characterSpeed() { return *m_character; }

    void accept() override; // OK ends the dialog with 1

private:
    NumberedScrollBar* m_code;
    NumberedScrollBar* m_character;
    QCheckBox* m_embed;
};

} // namespace taviq::dialogs
