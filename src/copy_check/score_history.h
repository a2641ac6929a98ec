// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The history of scorings: scores.csv, one line per scoring, appended and never rewritten,
// so that a line that cannot be written costs that line and nothing else. Lines end in LF,
// as CSV files on Linux do; CR LF lines of older files read alike, and so do the lines of
// histories from before the label and practise columns.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace taviq::copy_check {

struct ScoreRecord {
    std::string When; // local date and time, "2026-12-18 19:50"
    std::string Student;
    std::string Source; // the code source's file name
    double CharacterSpeed = 0.0;
    double CodeSpeed = 0.0;
    int Sent = 0;
    int Right = 0;
    double Accuracy = 0.0; // percent
    int SolidCharacters = 0;
    double SolidSeconds = 0.0;
    std::string Label;    // the week or exercise the scoring belongs to ("WEEK3"); may be empty
    std::string Practise; // the characters this copy says to practise, worst first
    bool operator==(const ScoreRecord&) const = default;
};

// The first line of a new history file; the label and the characters to practise came last,
// so that a history's older columns keep their places.
inline constexpr std::string_view kHistoryHeader = "Date,Student,Source,Character speed,Code speed,Sent,Right,"
                                                   "Accuracy,Solid characters,Solid seconds,Label,Practise";

// One record as a CSV line with LF; fields that hold a comma or a quote are quoted.
std::string HistoryLine(const ScoreRecord& record);

struct History {
    std::vector<ScoreRecord> Records; // in file order
    int DamagedLines = 0;             // lines passed over because they could not be read
};

// Reads the history's bytes; header lines (this one or the older one without the label and
// the characters to practise) and blank lines are passed over.
History ReadHistory(std::string_view bytes);

// The records of one student (names compared ignoring case and outer blanks), oldest first.
std::vector<ScoreRecord> RecordsOf(const History& history, std::string_view student);

// $XDG_DATA_HOME/taviq/scores.csv, ~/.local/share when the variable is unset or relative.
std::filesystem::path DefaultHistoryPath();

// Appends the record, creating the file (with its header) and its folder on first use,
// through the shared appender: a regular file only, locked while the line goes in.
// A failed write is taken back so the file holds no part line. Returns an error text,
// empty on success.
[[nodiscard]] std::string AppendToHistory(const std::filesystem::path& file, const ScoreRecord& record);

} // namespace taviq::copy_check
