// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A class roster: a student a line, "name" or "name, lesson" or "name, lesson, seed";
// lines beginning with ";" and blank lines say nothing. Each student's files are named
// after the student, so the names must give files that differ whatever their case.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace taviq::course {

struct Student {
    std::string Name;
    std::optional<int> Lesson;
    std::optional<std::uint32_t> Seed;
    int Line = 0; // of the roster, from 1
};

struct Roster {
    std::vector<Student> Students;
    std::string Error; // "line 3: ...", empty when the roster was read whole
};

Roster ReadRoster(std::string_view bytes);

// The file name part made of a student's name: letters, digits, "-" and "_" kept, every
// other run of characters one "_" ("Ann Smith" gives "Ann_Smith").
std::string StudentFileName(std::string_view name);

// The seed of a student's material: the roster's own, or one made from the run's seed and
// the student's place, so that no two students of a run get the same text.
std::uint32_t StudentSeed(const Student& student, std::uint32_t runSeed, std::size_t place);

} // namespace taviq::course
