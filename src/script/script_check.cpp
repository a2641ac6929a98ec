#include "script_check.h"

#include "common/bounded_read.h"
#include "common/dos_text.h"
#include "common/file_ops.h"
#include "common/string_table.h"
#include "script/name_order.h"
#include "script/name_set.h"
#include "script/script_chars.h"
#include "script/script_model.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace taviq::script {
namespace {

constexpr std::size_t kTopicsReadLength = 80;
constexpr std::size_t kTopicsLineLength = 40;
constexpr std::size_t kPhraseReadLength = 255;
constexpr std::size_t kPhraseLineLength = 80;
constexpr int kTopicMessageBase = 24999;
constexpr int kPhraseMessageBase = 25999;

char at(std::string_view line, std::size_t position) {
    return position < line.size() ? line[position] : '\0';
}

// ErrorLine is a zero-terminated field: a NUL byte in the line ends what it shows.
void copyIntoErrorLine(ScriptCheckResult& result, std::string_view line) {
    line = line.substr(0, kErrorLineCopy);
    result.ErrorLine.assign(line.substr(0, line.find('\0')));
}

// Reads the one or two characters of a sequence number as an integer: leading blanks are
// skipped and a sign is accepted; anything else must be digits.
std::optional<int> readSequenceNumber(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) {
        return std::nullopt;
    }
    int value = 0;
    for (char c : text) {
        if (!IsDigit(c)) {
            return std::nullopt;
        }
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// The line counter and the result record of one check. Lines are read in place and
// upper-cased into one buffer, so that a check allocates nothing per line; ErrorLine is
// filled once, from the last line read, when the check ends.
class Checker {
public:
    explicit Checker(common::DosText& text) : m_reader(text) {}
    bool atEnd() const { return m_reader.atEnd(); }

    // Reads, counts and upper-cases the next line, noting on the way which of the
    // characters the rules look for it holds.
    std::string_view readLine(std::size_t maxLength) {
        const std::string_view raw = m_reader.readLine(maxLength);
        ++m_check.LineNumber;
        unsigned found = 0;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            const char c = raw[i];
            m_line[i] = upperAscii(c);
            found |= c == '[' ? kBracket : c == ' ' ? kBlank : c == '#' ? kHash : 0u;
        }
        m_found = found;
        m_length = raw.size();
        return {m_line.data(), m_length};
    }
    bool hasBracket() const { return (m_found & kBracket) != 0; }
    bool hasBlank() const { return (m_found & kBlank) != 0; }
    bool hasHash() const { return (m_found & kHash) != 0; }

    ScriptCheck fail(std::int16_t errorCode) {
        m_check.Result.ErrorCode = errorCode;
        return finish();
    }
    ScriptCheck pass() { return finish(); }

private:
    ScriptCheck finish() {
        if (m_check.LineNumber > 0) {
            copyIntoErrorLine(m_check.Result, {m_line.data(), m_length});
        }
        return std::move(m_check);
    }

    static constexpr unsigned kBracket = 1;
    static constexpr unsigned kBlank = 2;
    static constexpr unsigned kHash = 4;

    ScriptReader m_reader;
    std::array<char, kPhraseReadLength> m_line{};
    std::size_t m_length = 0;
    unsigned m_found = 0;
    ScriptCheck m_check;
};

ScriptCheck checkFile(const std::filesystem::path& file, ScriptCheck (*check)(common::DosText&),
                      std::string (*errorText)(int)) {
    const std::filesystem::path found = common::FindFileAnyCase(file);
    ScriptCheck checked;
    if (common::BoundedRead read = common::ReadBoundedFile(found, common::kTextFileLimit); read.bytes) {
        common::DosText text(std::move(*read.bytes));
        checked = check(text);
        if (checked.Result.ErrorCode > 0) {
            checked.Result.ErrorText = errorText(checked.Result.ErrorCode);
        }
    } else {
        checked.Result.ErrorCode = -1;
    }
    checked.CheckedFile = found;
    return checked;
}

// The topic references of a phrase line: each runs from a marker (> or #) up to the next
// blank, marker or the end of the line. Returns the error number, or 0.
std::int16_t checkTopicReferences(std::string_view line) {
    std::size_t marker = FindFirst(line, 0, IsMarker);
    while (marker < line.size()) {
        const std::size_t start = marker + 1;
        const std::size_t end = FindFirst(line, start, EndsReference);
        if (at(line, start) == ',') {
            return 12;
        }
        for (std::size_t i = start; i < end; ++i) {
            if (!IsCapital(line[i]) && !IsDigit(line[i]) && line[i] != ',') {
                return 13;
            }
        }
        if (end == start) {
            return 14;
        }
        marker = FindFirst(line, end, IsMarker);
    }
    return 0;
}

std::string paddedField(std::string_view text) {
    std::string padded(text);
    padded.resize(kErrorFieldLength, ' ');
    return padded;
}

} // namespace

std::string InitialErrorLine() {
    return paddedField("Error line");
}

ScriptCheck CheckTopicsFile(const std::filesystem::path& topicsFile) {
    return checkFile(topicsFile, CheckTopicsFile, TopicErrorText);
}

ScriptCheck CheckTopicsFile(common::DosText& topicsFile) {
    Checker checker(topicsFile);
    NameSet headers;
    bool headerSeen = false;
    bool previousWasHeader = false;
    while (!checker.atEnd()) {
        const std::string_view line = checker.readLine(kTopicsReadLength);
        if (line.size() > kTopicsLineLength) {
            return checker.fail(1);
        }
        if (at(line, 0) == ';') {
            continue;
        }
        const bool hasBracket = checker.hasBracket();
        if (!headerSeen && !hasBracket) {
            return checker.fail(12);
        }
        if (!hasBracket) {
            previousWasHeader = false;
            continue;
        }
        if (line[0] != '[') {
            return checker.fail(2);
        }
        headerSeen = true;
        if (checker.hasBlank()) {
            return checker.fail(6);
        }
        if (checker.hasHash()) {
            return checker.fail(15);
        }
        if (previousWasHeader) {
            return checker.fail(3);
        }
        previousWasHeader = true;
        if (!IsCapital(at(line, 1))) {
            return checker.fail(4);
        }
        if (line.back() != ']') {
            return checker.fail(14);
        }
        const std::size_t arrow = line.find('>', 1);
        std::string_view name;
        if (arrow != std::string_view::npos) {
            // The line ends with ']', so one follows the '>'.
            const std::size_t close = line.find(']', arrow + 1);
            name = line.substr(1, arrow - 1);
            const std::string_view reference = line.substr(arrow + 1, close - arrow - 1);
            if (!IsCapital(at(reference, 0))) {
                return checker.fail(4);
            }
            if (reference.size() < 2) {
                return checker.fail(8);
            }
            if (!headers.contains(reference)) {
                return checker.fail(9);
            }
        } else {
            name = line.substr(1, line.find(']') - 1);
            if (name.size() < 2) {
                return checker.fail(11);
            }
        }
        if (!headers.insert(name)) {
            return checker.fail(13);
        }
    }
    if (!headerSeen) {
        return checker.fail(10);
    }
    return checker.pass();
}

ScriptCheck CheckPhraseFile(const std::filesystem::path& phraseFile) {
    return checkFile(phraseFile, CheckPhraseFile, PhraseErrorText);
}

ScriptCheck CheckPhraseFile(common::DosText& phraseFile) {
    Checker checker(phraseFile);
    NameSet titles;
    bool headerSeen = false;
    bool previousWasHeader = false;
    while (!checker.atEnd()) {
        const std::string_view line = checker.readLine(kPhraseReadLength);
        if (line.size() > kPhraseLineLength) {
            return checker.fail(1);
        }
        if (at(line, 0) == ';') {
            continue;
        }
        const bool hasBracket = checker.hasBracket();
        if (!headerSeen && !hasBracket) {
            return checker.fail(2);
        }
        if (!hasBracket) {
            previousWasHeader = false;
            if (const std::int16_t error = checkTopicReferences(line)) {
                return checker.fail(error);
            }
            continue;
        }
        if (line[0] != '[') {
            return checker.fail(3);
        }
        headerSeen = true;
        const bool twoDigits = IsDigit(at(line, 2));
        const std::optional<int> sequence = readSequenceNumber(line.substr(1, twoDigits ? 2 : 1));
        if (!sequence || *sequence < 0 || *sequence > 99) {
            return checker.fail(4);
        }
        const std::size_t k = twoDigits ? 3 : 2;
        if (at(line, k) != ':') {
            return checker.fail(5);
        }
        if (!IsDigit(at(line, k + 1))) {
            return checker.fail(6);
        }
        if (at(line, k + 2) != ' ') {
            return checker.fail(7);
        }
        if (!IsCapital(at(line, k + 3))) {
            return checker.fail(8);
        }
        const std::size_t close = line.find(']', k + 3);
        if (close == std::string_view::npos) {
            return checker.fail(9);
        }
        if (previousWasHeader) {
            return checker.fail(11);
        }
        // A new title needs phrase lines before the next header; a repeated one does not.
        previousWasHeader = titles.insert(line.substr(k + 3, close - k - 3));
    }
    return checker.pass();
}

std::string TopicErrorText(int errorCode) {
    if (auto text = common::LoadString(kTopicMessageBase + errorCode, kErrorMessageRoom)) {
        return std::move(*text);
    }
    return paddedField("Unknown topic error");
}

std::string PhraseErrorText(int errorCode) {
    if (auto text = common::LoadString(kPhraseMessageBase + errorCode, kErrorMessageRoom)) {
        return std::move(*text);
    }
    return paddedField("Unknown phrase error");
}

const ScriptChecker kTopicsChecker{CheckTopicsFile, &settings::ProgramSettings::Topics, kTopicsOpenFailure};
const ScriptChecker kPhraseChecker{CheckPhraseFile, &settings::ProgramSettings::Phrases, kPhraseOpenFailure};

} // namespace taviq::script
