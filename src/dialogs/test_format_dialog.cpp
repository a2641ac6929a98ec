// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_format_dialog.h"

#include "dialog_controls.h"
#include "shell/gui_ids.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace taviq::dialogs {

namespace {

// Pointers to the settings' format fields, so that loading and storing can loop over them. The
// order is a rule: entry i here, caption i of kFormats and button i of m_formats must mean the
// same format, or a choice would be saved under another one.
constexpr std::array kFormatFlags{&settings::ProgramSettings::FormatQuestionAnswer,
                                  &settings::ProgramSettings::FormatMultipleChoice,
                                  &settings::ProgramSettings::FormatFillBlanks};

} // namespace

// Builds the three radio buttons and the check box without setting them; loadFrom() gives them
// their state.
TestFormatDialog::TestFormatDialog(QWidget* owner)
    : help::HelpDialog(owner, QStringLiteral("TestFormat"), help::HcTestFormat) {
    setWindowTitle(QStringLiteral("Format for Written Tests"));
    // Same order as kFormatFlags.
    static const char* const kFormats[3] = {"Question and Answer.", "Multiple Choice.", "Fill in the Blanks."};

    auto* frame = new QGroupBox(this);
    auto* column = new QVBoxLayout(frame);
    column->addWidget(new QLabel(QStringLiteral("Select test format"), frame));
    const std::vector<QRadioButton*> radios = MakeRadioGroup(frame, column, 102, kFormats);
    // std::copy does not check the size of its target. A fourth caption would also need a fourth
    // place in m_formats and a fourth entry in kFormatFlags.
    std::copy(radios.begin(), radios.end(), m_formats.begin());
    m_qsoOnAnswers = new QCheckBox(QStringLiteral("QSO on answer sheets."), frame);
    m_qsoOnAnswers->setObjectName(QStringLiteral("control_109"));
    column->addSpacing(fontMetrics().height() / 2);
    column->addWidget(m_qsoOnAnswers);
    LayOutSettingsDialog(this, frame);
}

// Copies the flags into an array in button order, so that position i of both arguments of
// CheckFirstSet belongs to the same format.
void TestFormatDialog::loadFrom(const settings::ProgramSettings& settings) {
    std::array<std::int16_t, kFormatFlags.size()> flags{};
    for (std::size_t i = 0; i < kFormatFlags.size(); ++i) {
        flags[i] = settings.*kFormatFlags[i];
    }
    CheckFirstSet(m_formats, flags);
    // Any value but 0 checks the box; a stored 2 is therefore written back as 1 on OK.
    m_qsoOnAnswers->setChecked(settings.QsoOnAnswerSheets != 0);
}

// Rewrites every format flag, not just the chosen one, which clears the earlier choice. With
// Multiple Choice checked the three fields become 0, 1, 0; with no button checked they would all
// be 0.
void TestFormatDialog::storeTo(settings::ProgramSettings& settings) const {
    for (std::size_t i = 0; i < kFormatFlags.size(); ++i) {
        settings.*kFormatFlags[i] = m_formats[i]->isChecked() ? 1 : 0;
    }
    settings.QsoOnAnswerSheets = m_qsoOnAnswers->isChecked() ? 1 : 0;
}

// Closes with the id on which runSettingsDialog calls storeTo() and marks the settings as changed.
void TestFormatDialog::accept() {
    done(shell::IdOk);
}

} // namespace taviq::dialogs
