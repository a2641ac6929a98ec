// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Checking a copy: the code source and the copy read, refused with a reason when they
// cannot be compared, and scored.

#include "copy_check/copy_score.h"
#include "copy_check/keyed_text.h"
#include "copy_check/scored_part.h"
#include "copy_check/text_reading.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <stop_token>
#include <string>
#include <string_view>

namespace taviq::copy_check {

enum class CopyCheckError {
    None,
    SourceNotText, // the code source holds binary data
    CopyNotText,   // the copy holds binary data
    NothingSent,   // the code source holds no character that is sent
    CopyTooLong,   // the copy holds far more characters than were sent
    TooDifferent,  // the copy and the source are so long and so unlike that comparing them would take minutes
    Stopped,       // the check was asked to stop before it ended
};

struct CopyCheck {
    CopyCheckError Error = CopyCheckError::None;
    KeyedText Sent;
    KeyedText Copied;
    // The line of the copy where a Ctrl+Z ended it with more text after it; 0 when none did.
    std::size_t CopyCutAtLine = 0;
    CopyScore Score; // when Error is None
    // The source's exercises and how many of them, from the first, were scored: fewer when
    // the copy tried only the first ones, or only they were played.
    std::size_t Exercises = 0;
    std::size_t ExercisesScored = 0;
    bool PlayedOnly = false; // the source was scored up to where its playing stopped
};

// A code source or a copy is text of some kilobytes; a file above this is neither.
inline constexpr std::uintmax_t kLargestCheckedFile = 16 * 1024 * 1024;

// Reads a code source or a copy whole through the shared reader. Returns an error text
// naming the file (missing, a folder, not a regular file, too large), empty on success.
[[nodiscard]] std::string ReadCheckedFile(const std::filesystem::path& file, std::string& bytes);
// The same for a code source, after completing a test set that a killed run left half in
// place in its folder, so that the source is never older than its sheets.
[[nodiscard]] std::string ReadCodeSource(const std::filesystem::path& file, std::string& bytes);

// The largest comparison table a copy is scored with: about four seconds, two unrelated texts
// of 30,000 characters. Copies of the source need a small part of theirs.
inline constexpr std::uint64_t kMostAlignedCells = 1'000'000'000;

// The most characters a copy may hold for `sent` sent characters: a copy much longer than
// that is not a copy of this source.
std::size_t MaximumCopyLength(std::size_t sent);

// Scores the copy against the part of the source that `part` describes. A check asked to
// `stop` (its window closed) ends early with CopyCheckError::Stopped.
CopyCheck CheckCopy(std::string_view sourceBytes, std::string_view copyBytes, sender::Speeds defaults,
                    const ScoredPart& part = {}, const std::stop_token& stop = {});

// The message for a refused check, naming the two files.
std::string CopyCheckErrorText(const CopyCheck& check, std::string_view sourceName, std::string_view copyName);

} // namespace taviq::copy_check
