// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Shell to program" (CUSTOMRUN): the menu texts, program files and working directories of
// the two Run items, in two framed groups of three fields (1001 to 1006).

#include "help/help_dialog.h"

class QLineEdit;

namespace taviq::settings {
struct ProgramSettings;
}

namespace taviq::app {

class CustomRunDialog final : public help::HelpDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CustomRunDialog)

public:
    explicit CustomRunDialog(QWidget* owner);

    // The six Run texts, in the order of the fields.
    void loadFrom(const settings::ProgramSettings& settings);
    void storeTo(settings::ProgramSettings& settings) const;

    void accept() override; // OK ends the dialog with 1

private:
    QLineEdit* m_fields[6] = {};
};

} // namespace taviq::app
