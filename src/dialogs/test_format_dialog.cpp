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

TestFormatDialog::TestFormatDialog(QWidget* owner, settings::ProgramSettings& settings)
    : help::HelpDialog(owner, QStringLiteral("TestFormat"), help::HcTestFormat),
      m_flags{&settings.FormatQuestionAnswer, &settings.FormatMultipleChoice, &settings.FormatFillBlanks,
              &settings.QsoOnAnswerSheets} {
    setWindowTitle(QStringLiteral("Format for Written Tests"));
    static const char* const kFormats[3] = {"Question and Answer.", "Multiple Choice.", "Fill in the Blanks."};

    auto* frame = new QGroupBox(this);
    auto* column = new QVBoxLayout(frame);
    column->addWidget(new QLabel(QStringLiteral("Select test format"), frame));
    const std::vector<QRadioButton*> radios =
        MakeRadioGroup(frame, column, 102, kFormats, std::span(m_flags).first(std::size(kFormats)));
    std::copy(radios.begin(), radios.end(), m_controls.begin());
    auto* qsoOnAnswers = new QCheckBox(QStringLiteral("QSO on answer sheets."), frame);
    qsoOnAnswers->setObjectName(QStringLiteral("control_109"));
    qsoOnAnswers->setChecked(*m_flags[3] != 0);
    column->addSpacing(fontMetrics().height() / 2);
    column->addWidget(qsoOnAnswers);
    m_controls[3] = qsoOnAnswers;
    LayOutSettingsDialog(this, frame);
}

void TestFormatDialog::accept() {
    for (std::size_t i = 0; i < m_controls.size(); ++i) {
        *m_flags[i] = m_controls[i]->isChecked() ? 1 : 0;
    }
    done(shell::IdOk);
}

} // namespace taviq::dialogs
