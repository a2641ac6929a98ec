/*
 * Adapts the shared GenerationDialog to written tests. The form constant gives the base its
 * captions, help topic and button id, and runGeneration hands the count and type to
 * written_tests::GenerateTestCodes, whose outcome codesResult() then offers to the caller.
 */
#include "test_generate_dialog.h"

#include "shell/gui_ids.h"

namespace taviq::dialogs {

namespace {
constexpr GenerationForm kTestGenerate{"TestGenerate", "Generate test sheets", help::HcGenerateTests,
                                       shell::IdTestGo,      "Number of tests:",     "Type of QSO"};
}

// settings and random are held by reference and must outlive the dialog. Sharing the generator
// lets later work continue its sequence.
TestGenerateDialog::TestGenerateDialog(QWidget* owner, settings::ProgramSettings& settings, std::filesystem::path directory,
                                       common::Random& random)
    : GenerationDialog(owner, kTestGenerate, settings.TestNum, settings.TestClass), m_settings(settings),
      m_directory(std::move(directory)), m_random(random) {}

// Overwrites the result of any earlier run.
void TestGenerateDialog::runGeneration(int count, int type, const qso::QsoRunUi& ui, qso::QsoCounter& counter) {
    m_result = written_tests::GenerateTestCodes(m_settings, count, type, m_directory, ui, counter, m_random);
}

} // namespace taviq::dialogs
