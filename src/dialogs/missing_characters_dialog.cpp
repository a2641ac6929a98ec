#include "missing_characters_dialog.h"

#include "dialog_controls.h"
#include "shell/gui_ids.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace taviq::dialogs {

MissingCharactersDialog::MissingCharactersDialog(QWidget* owner, settings::ProgramSettings& settings)
    : help::HelpDialog(owner, QStringLiteral("MissingCharacters"), help::HcMissingAction),
      m_flags{&settings.MissingShowMessage, &settings.MissingNoAction, &settings.MissingInsertWarning,
              &settings.MissingReplaceQso} {
    setWindowTitle(QStringLiteral("Character checking"));
    static const char* const kTexts[4] = {"Display error message.", "Take no action.",
                                          "Insert warning in generated code.", "Discard QSO, produce a replacement."};

    auto* frame = new QGroupBox(this);
    auto* column = new QVBoxLayout(frame);
    column->addWidget(new QLabel(QStringLiteral("If characters are missing from QSO..."), frame));
    const std::vector<QRadioButton*> radios = MakeRadioGroup(frame, column, 305, kTexts, m_flags);
    std::copy(radios.begin(), radios.end(), m_radios.begin());
    LayOutSettingsDialog(this, frame);
}

void MissingCharactersDialog::accept() {
    for (std::size_t i = 0; i < m_radios.size(); ++i) {
        *m_flags[i] = m_radios[i]->isChecked() ? 1 : 0;
    }
    done(shell::IdOk);
}

} // namespace taviq::dialogs
