/*
 * Adapts the shared GenerationDialog to QSOs. The form constant gives the base its captions, help
 * topic and button id, and runGeneration passes the count and type it receives to
 * qso::RunQsoGeneration, keeping the outcome for runResult().
 */
#include "qso_generate_dialog.h"

#include "shell/gui_ids.h"

namespace taviq::dialogs {

namespace {
constexpr GenerationForm kQsoGenerate{"QSOGenerate", "Generate QSO", help::HcGenerateQso, shell::IdQsoGo, "QSO's in file:", "Type of QSO:"};
}

// settings and random are kept as references, so both must outlive the dialog; the path is the
// dialog's own.
QsoGenerateDialog::QsoGenerateDialog(QWidget* owner, settings::ProgramSettings& settings, std::filesystem::path tempFile,
                                     common::Random& random)
    : GenerationDialog(owner, kQsoGenerate, settings.QSONum, settings.QSOClass), m_settings(settings),
      m_tempFile(std::move(tempFile)), m_random(random) {}

// Each run replaces m_result, so runResult() tells of the latest run only.
void QsoGenerateDialog::runGeneration(int count, int type, const qso::QsoRunUi& ui, qso::QsoCounter& counter) {
    m_result = qso::RunQsoGeneration(m_settings, count, type, m_tempFile, ui, counter, m_random);
}

} // namespace taviq::dialogs
