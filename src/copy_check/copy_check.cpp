// SPDX-License-Identifier: GPL-3.0-or-later
#include "copy_check.h"

#include "common/input_file.h"
#include "common/replace_together.h"
#include "copy_check/text_reading.h"
#include "written_tests/speed_details.h"

#include <algorithm>

namespace taviq::copy_check {

namespace {

// A byte-order mark is no character of the text.
std::string_view withoutByteOrderMark(std::string_view bytes) {
    // A text shorter than the three bytes gives a shorter prefix, which compares unequal, so it
    // comes back whole. The result is a view into the caller's bytes.
    constexpr std::string_view kMark = "\xEF\xBB\xBF";
    return bytes.substr(0, kMark.size()) == kMark ? bytes.substr(kMark.size()) : bytes;
}

// Where a Ctrl+Z ends the text before more of it: the line it stands on, or 0.
std::size_t cutAtLine(std::string_view bytes) {
    const std::size_t end = bytes.find('\x1a');
    if (end == std::string_view::npos || bytes.find_first_not_of(" \t\r\n\f\x1a", end) == std::string_view::npos) {
        return 0;
    }
    return 1 +
           static_cast<std::size_t>(std::count(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(end), '\n'));
}

} // namespace

std::string ReadCheckedFile(const std::filesystem::path& file, std::string& bytes) {
    return common::ReadInputFile(file, kLargestCheckedFile, common::InputContent::Any, bytes);
}

std::string ReadCodeSource(const std::filesystem::path& file, std::string& bytes) {
    common::CompleteInterruptedReplacements(file.parent_path());
    return ReadCheckedFile(file, bytes);
}

std::size_t MaximumCopyLength(std::size_t sent) {
    // The fixed 50 leaves room where the source is very short: 10 sent characters allow 70 copied
    // ones. A copy of exactly this length is still accepted.
    return 2 * sent + 50;
}

// The refusals run before the scoring they spare, and each returns with the fields filled so far.
// CopyCheckErrorText reads the sizes of Sent and Copied for CopyTooLong, so both must be read
// before that refusal.
CopyCheck CheckCopy(std::string_view sourceBytes, std::string_view copyBytes, sender::Speeds defaults,
                    const ScoredPart& part, const std::stop_token& stop) {
    CopyCheck check;
    // Taken before the mark is stripped: the difference between the two sizes later tells how far
    // to shift part.SourceEnd.
    const std::size_t fileSize = sourceBytes.size();
    sourceBytes = withoutByteOrderMark(sourceBytes);
    copyBytes = withoutByteOrderMark(copyBytes);
    if (common::LooksBinary(sourceBytes)) {
        check.Error = CopyCheckError::SourceNotText;
        return check;
    }
    if (common::LooksBinary(copyBytes)) {
        check.Error = CopyCheckError::CopyNotText;
        return check;
    }
    // The answer sheet counts the whole file, whatever part of it is scored.
    const std::uint64_t weighted = written_tests::CountCodeCharacters(sourceBytes);
    // The exercise starts are indexes into this list, made from the whole source. The scored text
    // is a prefix of the same bytes, so the offsets here hold for it too.
    const std::vector<sender::SentCharacter> whole = sender::ParseSendText(sourceBytes, defaults).Characters;
    const std::vector<std::size_t> starts = ExerciseStarts(whole);
    check.Exercises = starts.size();
    std::string_view scored = sourceBytes;
    // The end is an offset in the file as it was, its byte-order mark included.
    if (const std::size_t mark = fileSize - sourceBytes.size(); part.SourceEnd < fileSize) {
        // With a three-byte mark, an end of 103 scores 100 bytes. An end inside the mark gives 0,
        // as the unsigned subtraction would otherwise wrap round and score the whole source.
        scored = sourceBytes.substr(0, part.SourceEnd > mark ? part.SourceEnd - mark : 0);
        check.PlayedOnly = true;
    }
    check.Sent = ReadSentText(scored, defaults);
    if (check.Sent.Characters.empty()) {
        check.Error = CopyCheckError::NothingSent;
        return check;
    }
    check.Copied = ReadCopyText(copyBytes);
    check.CopyCutAtLine = cutAtLine(copyBytes);
    if (check.Copied.Characters.size() > MaximumCopyLength(check.Sent.Characters.size())) {
        check.Error = CopyCheckError::CopyTooLong;
        return check;
    }
    const std::uint64_t cells = AlignmentCells(check.Sent.characters(), check.Copied.characters(), stop);
    // This must come before the size test: a stopped count is that of the whole table and could
    // pass for TooDifferent.
    if (stop.stop_requested()) {
        check.Error = CopyCheckError::Stopped;
        return check;
    }
    // Two unrelated texts of 30,000 characters need 30,000 x 30,001 cells, about 900 million, and
    // pass; at 32,000 each they need 1,024 million and are refused.
    if (cells > kMostAlignedCells) {
        check.Error = CopyCheckError::TooDifferent;
        return check;
    }
    check.Score = ScoreCopy(check.Sent, check.Copied, weighted, stop);
    if (stop.stop_requested()) {
        check.Error = CopyCheckError::Stopped;
        // A stopped alignment is not the best one, so its figures are dropped.
        check.Score = {};
        return check;
    }
    // An exercise counts as heard once its first character lies in the scored part, even if its
    // end does not: starts at 0, 400 and 900 with 900 bytes scored give two.
    const std::vector<std::size_t> heard(
        starts.begin(), std::find_if(starts.begin(), starts.end(),
                                     [&](std::size_t start) { return whole[start].Offset >= scored.size(); }));
    check.ExercisesScored = heard.size();
    if (part.TriedOnly && heard.size() > 1) {
        // The alignment with the whole source may match a short copy's common words (DE, a
        // call) in later exercises: the first exercises are tried from the last one the copy
        // seems to reach downwards, for as long as leaving one more out fits the copy better.
        const std::size_t reached = TriedExercises(heard, check.Sent.Characters.size(), check.Score);
        long long best = FitOfCopy(check.Score);
        long long last = best;
        // k is the number of exercises kept. All of them together are already scored above, so the
        // search starts at one fewer at most, and it never goes below one.
        for (std::size_t k = std::min(reached, heard.size() - 1); k > 0; --k) {
            // Cutting where exercise k starts, counted from 0, keeps exercises 0 to k - 1.
            KeyedText sent = ReadSentText(scored.substr(0, whole[heard[k]].Offset), defaults);
            CopyScore score = ScoreCopy(sent, check.Copied, weighted, stop);
            if (stop.stop_requested()) {
                check.Error = CopyCheckError::Stopped;
                check.Score = {};
                return check;
            }
            const long long fit = FitOfCopy(score);
            // The edits in a score index into the text it was made with, so Sent and Score are
            // replaced together. A tie keeps the larger number of exercises and goes on: fits of
            // 50, 60, 60, 55 keep the first 60 and end at 55.
            if (fit > best) {
                best = fit;
                check.Sent = std::move(sent);
                check.Score = std::move(score);
                check.ExercisesScored = k;
            } else if (fit < last) {
                break;
            }
            last = fit;
        }
    }
    return check;
}

// The switch has no default, so a compiler that warns about unhandled enumerators can point out a
// new error without a message.
std::string CopyCheckErrorText(const CopyCheck& check, std::string_view sourceName, std::string_view copyName) {
    const std::string source(sourceName);
    const std::string copy(copyName);
    switch (check.Error) {
    case CopyCheckError::None:
        return {};
    case CopyCheckError::SourceNotText:
        return source + " is not a text file: choose the code source (.QST) or the QSO file.";
    case CopyCheckError::CopyNotText:
        return copy + " is not a text file: the copy must be plain text.";
    case CopyCheckError::NothingSent:
        return source + " holds no character that is sent in Morse code: nothing to compare the copy with.";
    case CopyCheckError::CopyTooLong:
        return copy + " holds " + std::to_string(check.Copied.Characters.size()) + " characters, far more than the " +
               std::to_string(check.Sent.Characters.size()) + " sent in " + source +
               ": is it the copy of this code source?";
    case CopyCheckError::TooDifferent:
        return copy + " and " + source +
               " differ in too many places to be compared: is it the copy of this code source?";
    case CopyCheckError::Stopped:
        return "The check of " + copy + " against " + source + " was stopped before it ended.";
    }
    return {};
}

} // namespace taviq::copy_check
