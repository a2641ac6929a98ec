#pragma once
// Written Tests > Generate (resource TestGenerate, "Generate test sheets", help 40): the
// number of tests (1 to 26) and the type of QSO. GO! makes the code text and the work files
// of every test letter in the run's directory (the first phase) and ends with 103; the
// command then merges the sheets.

#include "common/random.h"
#include "generation_dialog.h"
#include "written_tests/test_run.h"

#include <filesystem>

namespace taviq::dialogs {


class TestGenerateDialog final : public GenerationDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TestGenerateDialog)

public:
    // TestNum and TestClass are the dialog's slice; the run reads the rest of settings.
    // random: the generator that the merge of the sheets goes on with.
    TestGenerateDialog(QWidget* owner, settings::ProgramSettings& settings, std::filesystem::path directory,
                       common::Random& random);

    // What the first phase of GO! did.
    const written_tests::TestCodesResult& codesResult() const { return m_result; }

protected:
    void runGeneration(int count, int type, const qso::QsoRunUi& ui, qso::QsoCounter& counter) override;

private:
    const settings::ProgramSettings& m_settings;
    std::filesystem::path m_directory;
    common::Random& m_random;
    written_tests::TestCodesResult m_result;
};

} // namespace taviq::dialogs
