#pragma once
// Written Tests > Format... (resource TestFormat, "Format for Written Tests", help 35): one of
// the three test formats (radio buttons 102 to 104) and whether the whole QSO is printed on
// the answer sheets (check box 109), the four flags of TestFormatFlags.

#include "help/help_dialog.h"
#include "settings/settings.h"

#include <array>
#include <cstdint>

class QAbstractButton;

namespace taviq::dialogs {

class TestFormatDialog final : public help::HelpDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TestFormatDialog)

public:
    // The slice: FormatQuestionAnswer, FormatMultipleChoice, FormatFillBlanks and
    // QsoOnAnswerSheets of settings, shown now and stored only by OK.
    TestFormatDialog(QWidget* owner, settings::ProgramSettings& settings);

    void accept() override;

private:
    std::array<std::int16_t*, 4> m_flags;
    std::array<QAbstractButton*, 4> m_controls{};
};

} // namespace taviq::dialogs
