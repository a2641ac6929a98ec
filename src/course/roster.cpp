// SPDX-License-Identifier: GPL-3.0-or-later
#include "roster.h"

#include "common/random.h"

#include <algorithm>
#include <charconv>

namespace taviq::course {

namespace {

// Reads a class roster line by line and derives a file name and a seed for a student. ReadRoster
// stops at the first bad line: Error is then set and Students holds only those before it, so a
// caller must look at Error before using the list. StudentFileName also serves ReadRoster as the
// test for a usable name and, in lower case, for two students whose files would collide.
std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

template <typename Number> bool parseWhole(std::string_view text, Number& value) {
    // from_chars stops at the first character it cannot use, so the end is checked too: "12x"
    // fails, as do an empty field and a number too large for the type.
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

std::string lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return text;
}

} // namespace

Roster ReadRoster(std::string_view bytes) {
    Roster roster;
    int number = 0;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos) {
            end = bytes.size();
        }
        std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        // Blank and comment lines count too, so that a message names the line's true place in the
        // roster.
        ++number;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (trimmed(line).empty() || trimmed(line).starts_with(';')) {
            continue;
        }
        std::vector<std::string_view> fields;
        for (std::size_t from = 0;;) {
            const std::size_t comma = line.find(',', from);
            // Without a further comma the length is huge, and substr cuts it to the rest of the
            // line.
            fields.push_back(trimmed(line.substr(from, comma - from)));
            if (comma == std::string_view::npos) {
                break;
            }
            from = comma + 1;
        }
        const std::string where = "line " + std::to_string(number) + ": ";
        Student student;
        student.Name = std::string(fields[0]);
        student.Line = number;
        if (fields.size() > 3) {
            roster.Error = where + "a line holds a name, a lesson and a seed, no more";
            return roster;
        }
        // Refuses a name whose file name is empty or only underscores: "?!" gives "_".
        if (StudentFileName(student.Name).find_first_not_of('_') == std::string::npos) {
            roster.Error = where + "the student needs a name of letters or digits";
            return roster;
        }
        int lesson = 0;
        if (fields.size() > 1 && !fields[1].empty()) {
            if (!parseWhole(fields[1], lesson) || lesson < 1) {
                roster.Error = where + "the lesson is a whole number, 1 or more";
                return roster;
            }
            student.Lesson = lesson;
        }
        std::uint32_t seed = 0;
        if (fields.size() > 2 && !fields[2].empty()) {
            if (!parseWhole(fields[2], seed)) {
                roster.Error = where + "the seed is a whole number from 0 to 4294967295";
                return roster;
            }
            student.Seed = seed;
        }
        // "Ann Smith" and "ann_smith" both become ann_smith, one and the same file where file
        // names ignore case.
        const std::string file = lower(StudentFileName(student.Name));
        for (const Student& other : roster.Students) {
            if (lower(StudentFileName(other.Name)) == file) {
                roster.Error = where + "\"" + student.Name + "\" gives the same file name as \"" + other.Name +
                               "\" of line " + std::to_string(other.Line);
                return roster;
            }
        }
        roster.Students.push_back(std::move(student));
    }
    if (roster.Students.empty()) {
        roster.Error = "the roster names no student";
    }
    return roster;
}

std::string StudentFileName(std::string_view name) {
    std::string file;
    for (const char c : name) {
        const bool kept =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (kept) {
            file += c;
        } else if (file.empty() || file.back() != '_') {
            // An underscore kept from the name also absorbs what follows it: "a_ b" gives a_b.
            file += '_';
        }
    }
    return file;
}

std::uint32_t StudentSeed(const Student& student, std::uint32_t runSeed, std::size_t place) {
    // Tests whether a seed was given, not its value, so a roster seed of 0 is used.
    if (student.Seed) {
        return *student.Seed;
    }
    // The arithmetic wraps at 32 bits; as the factor is odd, different places below 2^32 still
    // give Fmix32 different inputs.
    return common::Fmix32(runSeed + static_cast<std::uint32_t>(place) * 0x9E3779B9u);
}

} // namespace taviq::course
