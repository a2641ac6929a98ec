// SPDX-License-Identifier: GPL-3.0-or-later
#include "speed_dialog.h"

#include "dialog_controls.h"
#include "shell/dialog_units.h"
#include "shell/gui_ids.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QScrollBar>

namespace taviq::dialogs {

// Builds the controls and couples the two scroll bars. No values are set here: loadFrom() must run
// before the dialog is shown, and storeTo() after it ends with OK, as runSettingsDialog does.
SpeedDialog::SpeedDialog(QWidget* owner) : help::HelpDialog(owner, QStringLiteral("Speed"), help::HcSpeed) {
    setWindowTitle(QStringLiteral("Speed codes"));
    const shell::DialogUnits units(font());

    auto* frame = new QGroupBox(this);
    // The frame is handed to both scroll bars and to the check box, and the grid below places the
    // bar and the number of each as separate widgets.
    m_code = new NumberedScrollBar(frame, 1004, 1008);
    m_character = new NumberedScrollBar(frame, 1005, 1009);
    m_embed = new QCheckBox(QStringLiteral("Insert code in file"), frame);
    m_embed->setObjectName(QStringLiteral("control_1001"));

    auto* grid = new QGridLayout(frame);
    grid->setHorizontalSpacing(units.x(6));
    grid->addWidget(MakeStatic(frame, 1003, QStringLiteral("Place Zembrit speed codes in file")), 0, 0, 1, 3);
    QLabel* codeLabel = MakeStatic(frame, 1006, QStringLiteral("Code speed:"));
    codeLabel->setBuddy(m_code->bar());
    grid->addWidget(codeLabel, 1, 0);
    grid->addWidget(m_code->bar(), 1, 1);
    grid->addWidget(m_code->number(), 1, 2);
    QLabel* characterLabel = MakeStatic(frame, 1007, QStringLiteral("Character speed:"));
    characterLabel->setBuddy(m_character->bar());
    grid->addWidget(characterLabel, 2, 0);
    grid->addWidget(m_character->bar(), 2, 1);
    grid->addWidget(m_character->number(), 2, 2);
    grid->addWidget(m_embed, 3, 0, 1, 3);
    grid->setColumnStretch(1, 1);
    LayOutSettingsDialog(this, frame);

    // A code speed moved above the character speed pulls the character speed up with it. With code
    // 12 and character 13, moving the code to 20 sets the character to 20. Should that change
    // report a move in turn, the other handler tests 20 < 20 and does nothing, so the two cannot
    // chase each other.
    connect(m_code, &NumberedScrollBar::moved, this, [this](int code) {
        if (m_character->value() < code) {
            m_character->bar()->setValue(code);
        }
    });
    // The same rule from the other side: with code 18 and character 20, lowering the character to
    // 10 brings the code down to 10. Both handlers compare strictly, so equal speeds are left
    // alone.
    connect(m_character, &NumberedScrollBar::moved, this, [this](int character) {
        if (character < m_code->value()) {
            m_code->bar()->setValue(character);
        }
    });
}

// The character speed is loaded last, so its stored value replaces whatever the coupling may have
// given that bar while the code speed was loaded.
void SpeedDialog::loadFrom(const settings::ProgramSettings& settings) {
    m_code->loadFrom(settings.CodeSpeed);
    m_character->loadFrom(settings.CharacterSpeed);
    // Only 1 counts as set. A stored 2 shows an empty box, and OK would then write it back as 0.
    m_embed->setChecked(settings.EmbedSpeedCodes == 1);
}

// Writes straight into the caller's settings and does not mark them as changed; runSettingsDialog
// does that afterwards.
void SpeedDialog::storeTo(settings::ProgramSettings& settings) const {
    m_code->storeTo(settings.CodeSpeed);
    m_character->storeTo(settings.CharacterSpeed);
    settings.EmbedSpeedCodes = m_embed->isChecked() ? 1 : 0;
}

// Ends with the id that runSettingsDialog compares with the result of exec(); any other result
// leaves the settings untouched.
void SpeedDialog::accept() {
    done(shell::IdOk);
}

} // namespace taviq::dialogs
