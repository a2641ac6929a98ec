// SPDX-License-Identifier: GPL-3.0-or-later
#include "script_check.h"

#include "common/bounded_read.h"
#include "common/dos_text.h"
#include "common/dos_text_stream.h"
#include "common/file_ops.h"
#include "common/string_table.h"
#include "common/text_copy.h"
#include "script/deferred_names.h"
#include "script/name_order.h"
#include "script/script_chars.h"
#include "script/script_model.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <cstring>
#include <optional>
#include <unistd.h>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// A topic or a section takes some tens of bytes: room for names is made for a file of that
// many, so that a large file's table neither grows step by step nor takes much more memory
// than the file where the guess is high.
constexpr std::uint64_t kBytesPerName = 40;
constexpr std::uint64_t kMostNamesGuessed = std::uint64_t{1} << 24;

// The line counter and the result record of one check. Lines are read in place; the rules
// of most lines look at characters that are no letters, so only a line whose names are read
// is upper-cased, into one buffer, and a check allocates nothing per line. ErrorLine is
// filled once, from the last line read, when the check ends.
template <typename Lines> class Checker {
public:
    Checker(Lines& lines, std::uint64_t fileSize) : m_reader(lines) {
        m_names.reserve(static_cast<std::size_t>(std::min(fileSize / kBytesPerName, kMostNamesGuessed)));
    }
    bool atEnd() const { return m_reader.atEnd(); }

    // Reads and counts the next line, as it stands in the file.
    std::string_view readLine(std::size_t maxLength) {
        m_raw = m_reader.readLine(maxLength, '[', m_hasBracket);
        ++m_check.LineNumber;
        return m_raw;
    }
    // Whether the whole line last read, also past what is kept of it, holds a "[".
    bool hasBracket() const { return m_hasBracket; }
    // The line last read, upper-cased, noting on the way where the characters stand that
    // the rules of a header look for.
    std::string_view upperLine() {
        m_marks = {};
        const std::size_t size = m_raw.size();
        common::CopyText(m_line.data(), m_raw.data(), size);
#if defined(__SSE2__)
        // Sixteen bytes a step, in the buffer's spare room past the line.
        for (std::size_t i = 0; i < size; i += 16) {
            auto* at = reinterpret_cast<__m128i*>(m_line.data() + i);
            const __m128i block = _mm_loadu_si128(at);
            const __m128i lower = _mm_and_si128(_mm_cmpgt_epi8(block, _mm_set1_epi8('a' - 1)),
                                                _mm_cmpgt_epi8(_mm_set1_epi8('z' + 1), block));
            _mm_storeu_si128(at, _mm_sub_epi8(block, _mm_and_si128(lower, _mm_set1_epi8('a' - 'A'))));
            const unsigned inLine = size - i >= 16 ? 0xFFFFu : (1u << (size - i)) - 1;
            auto found = [&](char c) {
                return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(c)))) & inLine;
            };
            m_marks.blank = m_marks.blank || found(' ') != 0;
            m_marks.hash = m_marks.hash || found('#') != 0;
            if (const unsigned arrows = found('>'); arrows != 0 && m_marks.arrow == std::string_view::npos) {
                m_marks.arrow = i + static_cast<std::size_t>(std::countr_zero(arrows));
            }
            if (const unsigned closes = found(']'); closes != 0 && m_marks.close == std::string_view::npos) {
                m_marks.close = i + static_cast<std::size_t>(std::countr_zero(closes));
            }
        }
#else
        for (std::size_t i = 0; i < size; ++i) {
            const char c = m_line[i];
            m_line[i] = UpperAscii(c);
            if (c == ' ' || c == '#' || c == '>' || c == ']') {
                mark(c, i);
            }
        }
#endif
        return {m_line.data(), size};
    }
    // In the line last upper-cased: whether it holds a blank or a "#", where its first ">"
    // and its first "]" stand (npos when it holds none).
    bool holdsBlank() const { return m_marks.blank; }
    bool holdsHash() const { return m_marks.hash; }
    std::size_t firstArrow() const { return m_marks.arrow; }
    std::size_t firstClose() const { return m_marks.close; }

    std::int32_t lineNumber() const { return m_check.LineNumber; }
    std::string_view rawLine() const { return m_raw; }
    // The checks of names, which fail at the line that asked for them.
    DeferredNames& names() { return m_names; }

    // An error in the line last read, unless a check of names asked for before it fails.
    ScriptCheck fail(std::int16_t errorCode) {
        if (const auto failed = m_names.drain()) {
            return fail(*failed);
        }
        m_check.Result.ErrorCode = errorCode;
        m_raw = m_reader.lastLine(); // the same, or at the end of the file kept past the last look
        return finish();
    }
    ScriptCheck fail(const DeferredNames::Failure& failed) {
        m_failed = failed;
        m_check.LineNumber = failed.lineNumber;
        m_raw = m_failed.lineText();
        m_check.Result.ErrorCode = failed.errorCode;
        return finish();
    }
    ScriptCheck pass() {
        if (const auto failed = m_names.drain()) {
            return fail(*failed);
        }
        m_raw = m_reader.lastLine();
        return finish();
    }

private:
    ScriptCheck finish() {
        if (m_check.LineNumber > 0) {
            copyIntoErrorLine(m_check.Result, upperLine());
        }
        return std::move(m_check);
    }

#if !defined(__SSE2__)
    void mark(char c, std::size_t i) {
        if (c == ' ') {
            m_marks.blank = true;
        } else if (c == '#') {
            m_marks.hash = true;
        } else if (c == '>') {
            m_marks.arrow = std::min(m_marks.arrow, i);
        } else {
            m_marks.close = std::min(m_marks.close, i);
        }
    }
#endif

    struct Marks {
        bool blank = false;
        bool hash = false;
        std::size_t arrow = std::string_view::npos;
        std::size_t close = std::string_view::npos;
    };

    Lines& m_reader;
    std::string_view m_raw;
    bool m_hasBracket = false;
    Marks m_marks;
    std::array<char, kPhraseReadLength + 16> m_line{}; // room to look at a line sixteen bytes a step
    DeferredNames m_names;
    DeferredNames::Failure m_failed; // the line of a check of names that failed
    ScriptCheck m_check;
};

static_assert(kErrorLineCopy <= DeferredNames::kKeptLine, "a failed check of names keeps what ErrorLine shows");

// Reads the file in parts, as it checks it: a file of any size takes the memory of its names.
ScriptCheck checkFile(const std::filesystem::path& file, ScriptCheck (*check)(common::DosTextStream&),
                      std::string (*errorText)(int)) {
    const std::filesystem::path found = common::FindFileAnyCase(file);
    ScriptCheck checked;
    const int fd = common::OpenForReading(found);
    const std::string refusal = fd >= 0 ? common::ReadRefusal(fd, common::kTextFileLimit) : std::strerror(errno);
    if (refusal.empty()) {
        common::DosTextStream text(fd, common::kTextFileLimit);
        checked = check(text);
        if (!text.error().empty()) {
            checked = ScriptCheck{};
            checked.Result.ErrorCode = -1;
            checked.ReadError = text.error();
        } else if (checked.Result.ErrorCode > 0) {
            checked.Result.ErrorText = errorText(checked.Result.ErrorCode);
        }
    } else {
        checked.Result.ErrorCode = -1;
        checked.ReadError = refusal;
    }
    if (fd >= 0) {
        ::close(fd);
    }
    checked.CheckedFile = found;
    return checked;
}

// The topic references of a phrase line, as it stands in the file: each runs from a marker
// (> or #) up to the next blank, marker or the end of the line. Returns the error number, or 0.
std::int16_t checkTopicReferences(std::string_view line) {
    std::size_t marker = FindFirst(line, 0, IsMarker);
    while (marker < line.size()) {
        const std::size_t start = marker + 1;
        const std::size_t end = FindFirst(line, start, EndsReference);
        if (at(line, start) == ',') {
            return 12;
        }
        for (std::size_t i = start; i < end; ++i) {
            if (!IsCapital(UpperAscii(line[i])) && !IsDigit(line[i]) && line[i] != ',') {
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

namespace {

template <typename Lines> ScriptCheck checkTopics(Lines& lines, std::uint64_t fileSize) {
    Checker<Lines> checker(lines, fileSize);
    DeferredNames& headers = checker.names();
    bool headerSeen = false;
    bool previousWasHeader = false;
    while (!checker.atEnd()) {
        const std::string_view raw = checker.readLine(kTopicsReadLength);
        if (raw.size() > kTopicsLineLength) {
            return checker.fail(1);
        }
        if (at(raw, 0) == ';') {
            continue;
        }
        if (at(raw, 0) != '[') {
            const bool hasBracket = checker.hasBracket();
            if (!headerSeen && !hasBracket) {
                return checker.fail(12);
            }
            if (!hasBracket) {
                previousWasHeader = false;
                continue;
            }
            return checker.fail(2);
        }
        const std::string_view line = checker.upperLine();
        headerSeen = true;
        if (checker.holdsBlank()) {
            return checker.fail(6);
        }
        if (checker.holdsHash()) {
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
        const std::size_t arrow = checker.firstArrow(); // the line begins with "["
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
            if (const auto failed = headers.require(reference, checker.lineNumber(), checker.rawLine(), 9)) {
                return checker.fail(*failed);
            }
        } else {
            name = line.substr(1, checker.firstClose() - 1);
            if (name.size() < 2) {
                return checker.fail(11);
            }
        }
        if (const auto failed = headers.insert(name, checker.lineNumber(), checker.rawLine(), 13)) {
            return checker.fail(*failed);
        }
    }
    if (!headerSeen) {
        return checker.fail(10);
    }
    return checker.pass();
}

template <typename Lines> ScriptCheck checkPhrases(Lines& lines, std::uint64_t fileSize) {
    Checker<Lines> checker(lines, fileSize);
    DeferredNames& titles = checker.names();
    bool headerSeen = false;
    bool previousWasHeader = false;
    while (!checker.atEnd()) {
        const std::string_view raw = checker.readLine(kPhraseReadLength);
        if (raw.size() > kPhraseLineLength) {
            return checker.fail(1);
        }
        if (at(raw, 0) == ';') {
            continue;
        }
        if (at(raw, 0) != '[') {
            const bool hasBracket = checker.hasBracket();
            if (!headerSeen && !hasBracket) {
                return checker.fail(2);
            }
            if (hasBracket) {
                return checker.fail(3);
            }
            previousWasHeader = false;
            if (const std::int16_t error = checkTopicReferences(raw)) {
                return checker.fail(error);
            }
            continue;
        }
        const std::string_view line = checker.upperLine();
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
        // Up to k + 3 the line holds "[", digits, ":" and a blank.
        const std::size_t close = checker.firstClose();
        if (close == std::string_view::npos) {
            return checker.fail(9);
        }
        // A new title needs phrase lines before the next header; a repeated one does not.
        if (previousWasHeader) {
            if (const auto failed = titles.drain()) {
                return checker.fail(*failed);
            }
            if (titles.lastWasNew()) {
                return checker.fail(11);
            }
        }
        previousWasHeader = true;
        titles.insert(line.substr(k + 3, close - k - 3), checker.lineNumber(), checker.rawLine(), 0);
    }
    return checker.pass();
}

} // namespace

ScriptCheck CheckTopicsFile(const std::filesystem::path& topicsFile) {
    return checkFile(topicsFile, CheckTopicsFile, TopicErrorText);
}

ScriptCheck CheckTopicsFile(common::DosText& topicsFile) {
    ScriptReader lines(topicsFile);
    return checkTopics(lines, topicsFile.bytes().size());
}

ScriptCheck CheckTopicsFile(common::DosTextStream& topicsFile) {
    return checkTopics(topicsFile, topicsFile.fileSize());
}

ScriptCheck CheckPhraseFile(const std::filesystem::path& phraseFile) {
    return checkFile(phraseFile, CheckPhraseFile, PhraseErrorText);
}

ScriptCheck CheckPhraseFile(common::DosText& phraseFile) {
    ScriptReader lines(phraseFile);
    return checkPhrases(lines, phraseFile.bytes().size());
}

ScriptCheck CheckPhraseFile(common::DosTextStream& phraseFile) {
    return checkPhrases(phraseFile, phraseFile.fileSize());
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
