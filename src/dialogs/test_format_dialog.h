// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Written Tests > Format... (resource TestFormat, "Format for Written Tests", help 35): one of
// the three test formats (radio buttons 102 to 104) and whether the whole QSO is printed on
// the answer sheets (check box 109), the four flags of TestFormatFlags.

#include "help/help_dialog.h"
#include "settings/settings.h"

#include <array>

class QCheckBox;
class QRadioButton;

namespace taviq::dialogs {

class TestFormatDialog final : public help::HelpDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TestFormatDialog)

public:
    explicit TestFormatDialog(QWidget* owner);

    // The slice: FormatQuestionAnswer, FormatMultipleChoice, FormatFillBlanks and
    // QsoOnAnswerSheets of settings.
    void loadFrom(const settings::ProgramSettings& settings);
    void storeTo(settings::ProgramSettings& settings) const;

    void accept() override; // OK ends the dialog with 1

private:
    std::array<QRadioButton*, 3> m_formats{};
    QCheckBox* m_qsoOnAnswers = nullptr;
};

} // namespace taviq::dialogs
