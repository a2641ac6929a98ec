// SPDX-License-Identifier: GPL-3.0-or-later
#include "custom_run_dialog.h"

#include "settings/settings.h"
#include "shell/dialog_buttons.h"
#include "shell/gui_ids.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QScreen>
#include <QVBoxLayout>
#include <QValidator>
#include <algorithm>

namespace taviq::app {

namespace {

constexpr int kFirstFieldId = 1001;
// The width of a field, in average letters; longer texts scroll.
constexpr int kVisibleLetters = 81;

// The settings file keeps at most 4,095 bytes of a text, the longest path the system takes: a
// field takes no more than that, so that a name with accented letters comes back whole at the
// next start.
class SettingTextValidator final : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int& /*position*/) const override {
        return input.toUtf8().size() <= qsizetype(settings::kSettingPathLength) ? Acceptable : Invalid;
    }
};

struct FieldText {
    std::string settings::ProgramSettings::*setting;
    const char* label;
};

// In the order of the fields 1001 to 1006 and of the dialog's transfer record.
constexpr FieldText kFields[6] = {
    {&settings::ProgramSettings::ItemName1, "Name for menu item1:"},
    {&settings::ProgramSettings::RunName1, "Program name1:"},
    {&settings::ProgramSettings::RunPath1, "Path to program1:"},
    {&settings::ProgramSettings::ItemName2, "Name for menu item2:"},
    {&settings::ProgramSettings::RunName2, "Program name2:"},
    {&settings::ProgramSettings::RunPath2, "Path to program2:"},
};

// Room for the letters, yet at a large font never so wide that the dialog leaves the screen.
int fieldWidth(const QLineEdit& field) {
    const int letters = field.fontMetrics().averageCharWidth() * kVisibleLetters;
    const QScreen* screen = field.screen();
    return screen ? std::min(letters, screen->availableGeometry().width() * 3 / 5) : letters;
}

} // namespace

CustomRunDialog::CustomRunDialog(QWidget* owner)
    : help::HelpDialog(owner, QStringLiteral("CustomRun"), help::HcShellToProgram) {
    setWindowTitle(QStringLiteral("Shell to program"));

    auto* validator = new SettingTextValidator(this);
    auto* layout = new QVBoxLayout(this);
    for (int group = 0; group < 2; ++group) {
        auto* frame = new QGroupBox(this);
        auto* form = new QFormLayout(frame);
        for (int i = group * 3; i < group * 3 + 3; ++i) {
            auto* field = new QLineEdit(frame);
            field->setObjectName(QStringLiteral("control_%1").arg(kFirstFieldId + i));
            field->setMaxLength(int(settings::kSettingPathLength));
            field->setValidator(validator);
            field->setMinimumWidth(fieldWidth(*field));
            form->addRow(QString::fromLatin1(kFields[i].label), field);
            m_fields[i] = field;
        }
        layout->addWidget(frame);
    }

    layout->addLayout(help::MakeOkCancelHelpRow(this));

    m_fields[0]->setFocus();
}

void CustomRunDialog::loadFrom(const settings::ProgramSettings& settings) {
    for (int i = 0; i < 6; ++i) {
        m_fields[i]->setText(QString::fromStdString(settings.*kFields[i].setting));
    }
}

void CustomRunDialog::storeTo(settings::ProgramSettings& settings) const {
    for (int i = 0; i < 6; ++i) {
        settings.*kFields[i].setting = m_fields[i]->text().toStdString();
    }
}

void CustomRunDialog::accept() {
    done(shell::IdOk);
}

} // namespace taviq::app
