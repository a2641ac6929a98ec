// SPDX-License-Identifier: GPL-3.0-or-later
#include "score_history.h"

#include "common/dos_text.h"
#include "common/file_append.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace taviq::copy_check {

namespace {

// The columns of a line without and with the label and the characters to practise.
constexpr std::size_t kFieldsBeforeLabel = 10;
// parseRecord accepts these two counts alone: a line with 11 fields, which has a label but no
// practise column, counts as damaged.
constexpr std::size_t kFieldCount = 12;

// Compares only the columns that both headers share, so one test finds the older header and the
// present one, wherever in the file they stand.
bool isHeader(std::string_view line) {
    return line.starts_with("Date,Student,Source,Character speed,Code speed,Sent,Right,Accuracy,Solid characters,"
                            "Solid seconds");
}

// Quotes a field only where it needs it and doubles the quotes inside: A"B becomes "A""B", which
// splitCsv turns back into A"B.
std::string csvField(std::string_view text) {
    // Line ends are in the set too, because they are replaced only on the quoted path below.
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(text);
    }
    std::string quoted = "\"";
    for (const char c : text) {
        // A line end inside a name would split the record; it becomes a blank.
        quoted += (c == '\r' || c == '\n') ? ' ' : c;
        if (c == '"') {
            quoted += '"';
        }
    }
    return quoted + "\"";
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// The fields of one CSV line; nothing when a quote is not closed.
std::optional<std::vector<std::string>> splitCsv(std::string_view line) {
    // Starts with one empty field, so a line always has one field more than it has separating
    // commas, and a comma at the end gives an empty last field.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Inside quotes, two quotes in a row stand for one; the second is skipped so that it
            // does not end the quoted part. This must be tested before the closing quote.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            // Reached only outside quotes; a comma inside them is part of the field.
            fields.emplace_back();
        } else {
            fields.back() += c;
        }
    }
    if (quoted) {
        return std::nullopt;
    }
    return fields;
}

// The whole text must be a number from 0 up: an empty field, "12x", "-1" and a value too large for
// an int are all refused.
bool parseInt(const std::string& text, int& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() && value >= 0;
}

bool parseDouble(const std::string& text, double& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also reads "inf" and "nan", which the finite test keeps out of the records.
    return error == std::errc() && end == text.data() + text.size() && std::isfinite(value) && value >= 0;
}

// All or nothing: one bad figure rejects the whole line, so no half-filled record reaches the
// history.
std::optional<ScoreRecord> parseRecord(std::string_view line) {
    const auto fields = splitCsv(line);
    if (!fields || (fields->size() != kFieldCount && fields->size() != kFieldsBeforeLabel) || (*fields)[0].empty()) {
        return std::nullopt;
    }
    const std::vector<std::string>& f = *fields;
    ScoreRecord record;
    record.When = f[0];
    record.Student = f[1];
    record.Source = f[2];
    // The shorter lines have no f[10] or f[11]; their label and practise characters stay empty.
    if (f.size() == kFieldCount) {
        record.Label = f[10];
        record.Practise = f[11];
    }
    // Besides the format, the figures must agree: no more right than sent, and an accuracy of at
    // most 100.
    if (!parseDouble(f[3], record.CharacterSpeed) || !parseDouble(f[4], record.CodeSpeed) ||
        !parseInt(f[5], record.Sent) || !parseInt(f[6], record.Right) || !parseDouble(f[7], record.Accuracy) ||
        !parseInt(f[8], record.SolidCharacters) || !parseDouble(f[9], record.SolidSeconds) ||
        record.Right > record.Sent || record.Accuracy > 100.0) {
        return std::nullopt;
    }
    return record;
}

// The form in which names are compared. Blanks inside a name stay, and a name of nothing but
// blanks becomes empty, so it matches records without a student.
std::string trimmedLower(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return common::ToLowerAscii(text.substr(first, last - first + 1));
}

// HOME goes first if it is set and not empty, then the user's entry in the password database, and
// the current directory as a last resort.
std::string homeDirectory() {
    if (const char* home = std::getenv("HOME"); home && *home) {
        return home;
    }
    if (const passwd* entry = ::getpwuid(::getuid()); entry && entry->pw_dir) {
        return entry->pw_dir;
    }
    return ".";
}

} // namespace

// The order here must match kHistoryHeader and the indexes in parseRecord. Only the text fields go
// through csvField; the whole numbers cannot hold a comma or a quote.
std::string HistoryLine(const ScoreRecord& record) {
    return csvField(record.When) + ',' + csvField(record.Student) + ',' + csvField(record.Source) + ',' +
           number(record.CharacterSpeed) + ',' + number(record.CodeSpeed) + ',' + std::to_string(record.Sent) + ',' +
           std::to_string(record.Right) + ',' + number(record.Accuracy) + ',' + std::to_string(record.SolidCharacters) +
           ',' + number(record.SolidSeconds) + ',' + csvField(record.Label) + ',' + csvField(record.Practise) + '\n';
}

// Reads line by line and goes on after a line it cannot parse, so one damaged line costs one
// record and is counted.
History ReadHistory(std::string_view bytes) {
    History history;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        // A last line without LF is read like the others; `start` then lands beyond the end and
        // the loop stops.
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        // Must go before parsing, or the CR would end up in the last field.
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.find_first_not_of(" \t") == std::string_view::npos || isHeader(line)) {
            continue;
        }
        if (auto record = parseRecord(line)) {
            history.Records.push_back(std::move(*record));
        } else {
            ++history.DamagedLines;
        }
    }
    return history;
}

// Copies the matching records and keeps the file's order; since lines are only appended, that puts
// the oldest first.
std::vector<ScoreRecord> RecordsOf(const History& history, std::string_view student) {
    const std::string wanted = trimmedLower(student);
    std::vector<ScoreRecord> records;
    for (const ScoreRecord& record : history.Records) {
        if (trimmedLower(record.Student) == wanted) {
            records.push_back(record);
        }
    }
    return records;
}

fs::path DefaultHistoryPath() {
    fs::path data;
    // An empty value is treated like an unset one.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute()) {
        data = xdg;
    } else {
        data = fs::path(homeDirectory()) / ".local" / "share";
    }
    return data / "taviq" / "scores.csv";
}

std::string AppendToHistory(const fs::path& file, const ScoreRecord& record) {
    // The header gets its LF here, while HistoryLine already ends in one.
    return common::AppendToFile(file, "history file", std::string(kHistoryHeader) + '\n', HistoryLine(record));
}

} // namespace taviq::copy_check
