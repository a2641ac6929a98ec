// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The Generate QSO and Generate test sheets dialogs, one class given its form and its run: the number of QSOs or
// tests on scroll bar 105 with its number 110, the type of QSO on 106 with 107, GO!, Cancel
// and Help. GO! runs the generation while the dialog stays on the screen: the dialog owns
// the run's messages and characters-missing prompts, its count follows the QSO being made
// and its number shows the failed attempts ("3[1]" ... "3[11]"), painted as they happen, since
// the run handles no events. Then the dialog ends with GO!'s id.

#include "dialog_controls.h"
#include "help/help_dialog.h"
#include "qso/qso_run_ui.h"
#include "run_messages.h"
#include "settings/settings.h"
#include "shell/gui_ids.h"

#include <functional>
#include <memory>

namespace taviq::shell {
class BitmapButton;
}

namespace taviq::dialogs {

struct GenerationForm {
    const char* resourceName;
    const char* caption;
    help::HelpContext helpContext;
    int goId; // 101 or 103, also the id of the button's faces
    const char* countLabel;
    const char* typeLabel;
};

// QSO > Generate (resource QSOGenerate): how many QSOs the QSO file gets (1 to 26) and the
// type of QSO (1 to 9). GO! writes the QSOs to the temporary file and ends with 101; the
// command then puts that file in place of the QSO file.
inline constexpr GenerationForm kQsoGenerateForm{"QSOGenerate",  "Generate QSO",   help::HcGenerateQso,
                                                 shell::IdQsoGo, "QSO's in file:", "Type of QSO:"};
// Written Tests > Generate (resource TestGenerate): the number of tests (1 to 26) and the type
// of QSO. GO! makes the code text and the work files of every test letter (the first phase)
// and ends with 103; the command then merges the sheets.
inline constexpr GenerationForm kTestGenerateForm{"TestGenerate",  "Generate test sheets", help::HcGenerateTests,
                                                  shell::IdTestGo, "Number of tests:",     "Type of QSO:"};

class GenerationDialog final : public help::HelpDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GenerationDialog)

public:
    // What GO! runs: the generation with the count and type chosen, the dialog's controls as
    // its display and the dialog as the owner of its prompts.
    using Run = std::function<void(int count, int type, const qso::QsoRunUi& ui, qso::QsoCounter& counter)>;

    GenerationDialog(QWidget* owner, const GenerationForm& form, Run run);
    ~GenerationDialog() override;

    // The slice: the number and the type of the generation. The number stored after GO! is
    // where the run left it, the last QSO or test attempted.
    void loadFrom(const settings::SliderSetting& count, const settings::SliderSetting& type);
    void storeTo(settings::SliderSetting& count, settings::SliderSetting& type) const;

    NumberedScrollBar& countControl() { return *m_count; }
    NumberedScrollBar& typeControl() { return *m_type; }
    shell::BitmapButton* goButton() const { return m_go; }

    // The dialog cannot be ended while its run goes on.
    void done(int result) override;

private:
    class RunDisplay;

    void go();

    const GenerationForm m_form;
    Run m_run;
    NumberedScrollBar* m_count;
    NumberedScrollBar* m_type;
    shell::BitmapButton* m_go;
    RunMessages m_messages;
    std::unique_ptr<RunDisplay> m_display;
    bool m_running = false;
};

} // namespace taviq::dialogs
