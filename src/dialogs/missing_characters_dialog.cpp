// SPDX-License-Identifier: GPL-3.0-or-later
#include "missing_characters_dialog.h"

#include "dialog_controls.h"
#include "shell/gui_ids.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace taviq::dialogs {

namespace {

// Lets the user choose one of four ways to treat a QSO that lacks characters and keeps the choice
// as four separate flags. Index i stands for the same choice in this table, in the button texts
// and in the radio buttons, so the three have to be reordered together. Loading gathers the flags
// in that order to check a button, and storing writes them back from the buttons.
constexpr std::array kFlags{&settings::ProgramSettings::MissingShowMessage, &settings::ProgramSettings::MissingNoAction,
                            &settings::ProgramSettings::MissingInsertWarning,
                            &settings::ProgramSettings::MissingReplaceQso};

} // namespace

MissingCharactersDialog::MissingCharactersDialog(QWidget* owner)
    : help::HelpDialog(owner, QStringLiteral("MissingCharacters"), help::HcMissingAction) {
    setWindowTitle(QStringLiteral("Character checking"));
    static const char* const kTexts[4] = {"Display error message.", "Take no action.",
                                          "Insert warning in generated code.", "Discard QSO, produce a replacement."};

    auto* frame = new QGroupBox(this);
    auto* column = new QVBoxLayout(frame);
    column->addWidget(new QLabel(QStringLiteral("If characters are missing from QSO..."), frame));
    const std::vector<QRadioButton*> radios = MakeRadioGroup(frame, column, 305, kTexts);
    // m_radios has four places, so the group may not have more buttons than that.
    std::copy(radios.begin(), radios.end(), m_radios.begin());
    LayOutSettingsDialog(this, frame);
}

void MissingCharactersDialog::loadFrom(const settings::ProgramSettings& settings) {
    std::array<std::int16_t, kFlags.size()> flags{};
    for (std::size_t i = 0; i < kFlags.size(); ++i) {
        flags[i] = settings.*kFlags[i];
    }
    CheckFirstSet(m_radios, flags);
}

void MissingCharactersDialog::storeTo(settings::ProgramSettings& settings) const {
    for (std::size_t i = 0; i < kFlags.size(); ++i) {
        // All four flags are written, which clears the one chosen before. With the third button
        // checked they become 0, 0, 1, 0.
        settings.*kFlags[i] = m_radios[i]->isChecked() ? 1 : 0;
    }
}

void MissingCharactersDialog::accept() {
    done(shell::IdOk);
}

} // namespace taviq::dialogs
