// SPDX-License-Identifier: GPL-3.0-or-later
// The phrase loader and the expander, in QSO and in test mode, on any pair of scripts
// (input as expand_input.h reads it).

#include "expand_input.h"
#include "qso/qso_expander.h"
#include "script/script_model.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

using namespace taviq;

// Loads the phrase sections of one class and the topics, expands the sections in place and aborts
// if a text or answer exceeds its limit. Input too short for the header is skipped. One generator
// serves both loads and then the expansion, so the seed byte governs the draws of the whole run.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = fuzz::ReadExpandInput(data, size);
    if (!input) {
        return 0;
    }
    const int phraseClass = input->phraseClass;
    const std::optional<char> testLetter = input->testLetter;
    common::CharSet missing = input->required;
    common::Random random(input->seed);
    common::DosText phraseFile{std::string(input->phrases)};
    common::DosText topicsFile{std::string(input->topics)};
    script::PhraseList sections = script::LoadPhraseSections(phraseFile, phraseClass, random);
    const script::TopicList topics = script::LoadTopics(topicsFile, random);
    qso::ExpandQso(sections, topics, phraseFile, testLetter, missing, random);

    for (const auto& section : sections) {
        // Checked after expansion, since filling in topics can lengthen a text. A size equal to
        // the limit passes.
        if (section->Text.size() > script::kSectionTextLength ||
            section->TestText.size() > script::kSectionTextLength) {
            std::abort();
        }
        for (const std::string& answer : section->Answers) {
            if (answer.size() > script::kAnswerLength) {
                std::abort();
            }
        }
    }
    return 0;
}
