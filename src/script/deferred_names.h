// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The name checks of a script check (a header defined twice, a cross reference to no header
// above it), done a few headers after the line that asks for them. A file of many names
// spreads them over a table larger than the processor's caches; asked for early, the part of
// the table a check reads is fetched while the lines in between are checked. The checks are
// still done in the order of the lines, and the first that fails is the one reported.

#include "script/name_set.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace taviq::script {

class DeferredNames {
public:
    // As much of a line as a failure keeps: more than an error shows of it.
    static constexpr std::size_t kKeptLine = 40;

    // A check that failed: its error number, and the line that asked for it.
    struct Failure {
        std::int16_t errorCode = 0;
        std::int32_t lineNumber = 0;
        std::array<char, kKeptLine> line{}; // its beginning, as read
        std::uint8_t lineLength = 0;
        std::string_view lineText() const { return {line.data(), lineLength}; }
    };

    // Adds the name (of at most kLongestName characters); fails with duplicateError when it
    // is there already, unless that is 0.
    std::optional<Failure> insert(std::string_view name, std::int32_t lineNumber, std::string_view line,
                                  std::int16_t duplicateError);
    // Fails with missingError when the name is not there, as far as the lines before it go.
    std::optional<Failure> require(std::string_view name, std::int32_t lineNumber, std::string_view line,
                                   std::int16_t missingError);
    // Room for about that many names (see NameSet::reserve).
    void reserve(std::size_t names) { m_names.reserve(names); }

    // Does every check asked for; the first that failed.
    std::optional<Failure> drain();
    // After drain: whether the last name added was new.
    bool lastWasNew() const { return m_lastWasNew; }

    static constexpr std::size_t kLongestName = 80;

private:
    struct Pending {
        std::uint64_t hash = 0;
        bool insert = false;
        std::uint8_t length = 0;
        std::array<char, kLongestName> name{};
        Failure failure; // what is reported when the check fails
    };
    static constexpr std::size_t kAhead = 16;

    std::optional<Failure> ask(bool insert, std::string_view name, std::int32_t lineNumber, std::string_view line,
                               std::int16_t errorCode);
    std::optional<Failure> doOldest();

    NameSet m_names;
    std::array<Pending, kAhead> m_pending;
    std::size_t m_first = 0;
    std::size_t m_count = 0;
    bool m_lastWasNew = false;
};

} // namespace taviq::script
