// The phrase loader and the expander, in QSO and in test mode, on any pair of scripts.
// Input: class, mode, required set, seed (one byte each), the phrase file's length (two
// bytes, little-endian), the phrase file, and the topics file as the rest.

#include "qso/qso_expander.h"
#include "script/script_model.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

using namespace taviq;

namespace {

common::CharSet requiredSet(std::uint8_t choice) {
    switch (choice % 3) {
    case 0:
        return {};
    case 1:
        return common::CharSet::of("*+,./0123456789=?ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    default: {
        common::CharSet all;
        for (int c = 0; c < 256; ++c) {
            all.insert(static_cast<char>(c));
        }
        return all;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    constexpr std::size_t kHeader = 6;
    if (size < kHeader) {
        return 0;
    }
    const int phraseClass = data[0] % 9 + 1;
    const std::optional<char> testLetter =
        data[1] % 2 ? std::optional<char>(static_cast<char>('A' + data[1] / 2 % 26)) : std::nullopt;
    common::CharSet missing = requiredSet(data[2]);
    common::Random random(data[3]);
    const std::string_view rest(reinterpret_cast<const char*>(data) + kHeader, size - kHeader);
    const std::size_t phraseLength = std::min<std::size_t>(data[4] | (data[5] << 8), rest.size());

    common::DosText phraseFile(std::string(rest.substr(0, phraseLength)));
    common::DosText topicsFile(std::string(rest.substr(phraseLength)));
    script::PhraseList sections = script::LoadPhraseSections(phraseFile, phraseClass, random);
    const script::TopicList topics = script::LoadTopics(topicsFile, random);
    qso::ExpandQso(sections, topics, phraseFile, testLetter, missing, random);

    for (const auto& section : sections) {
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
