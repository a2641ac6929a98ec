#pragma once
// QSO > Generate (resource QSOGenerate, "Generate QSO", help 5): how many QSOs the QSO file
// gets (1 to 26) and the type of QSO (1 to 9). GO! writes the QSOs to the temporary file and
// ends with 101; the command then puts that file in place of the QSO file.

#include "common/random.h"
#include "qso/qso_run.h"
#include "generation_dialog.h"

#include <filesystem>

namespace taviq::dialogs {


class QsoGenerateDialog final : public GenerationDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QsoGenerateDialog)

public:
    // The run reads the scripts, the required characters and the speeds of settings, and
    // writes tempFile; QSONum and QSOClass are the dialog's slice.
    QsoGenerateDialog(QWidget* owner, settings::ProgramSettings& settings, std::filesystem::path tempFile,
                      common::Random& random);

    // What the run of GO! did.
    const qso::QsoRunResult& runResult() const { return m_result; }

protected:
    void runGeneration(int count, int type, const qso::QsoRunUi& ui, qso::QsoCounter& counter) override;

private:
    const settings::ProgramSettings& m_settings;
    std::filesystem::path m_tempFile;
    common::Random& m_random;
    qso::QsoRunResult m_result;
};

} // namespace taviq::dialogs
