// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A phrase file parsed once, to draw the sections of many attempts from: each section's
// title, type, sequence number and lines as offsets into the file's bytes, and the order of
// the titles for the links between sections. Drawing the sections of an attempt then costs
// the calls of Random, the placing and the linking, and no reading of lines.

#include "common/random.h"
#include "script/script_model.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace taviq::script {

// The sections one attempt draws, in list order: each one's number in the parsed file, its
// sequence number, and the place in the list of the section it repeats, if any.
struct DrawnOrder {
    static constexpr std::uint32_t kNoLink = 0xFFFFFFFFu;
    std::vector<std::uint32_t> sections;
    std::vector<std::int16_t> sequences;
    std::vector<std::uint32_t> links;
};

class PhraseScript {
public:
    // Parses the bytes from `from` on by the loader's rules. The bytes must stay as they are
    // while the script is used; they are at most 4 GB, as script files are read up to 256 MB.
    PhraseScript(std::string_view bytes, std::size_t from);

    std::size_t end() const { return m_end; } // where reading stopped

    // The sections of the class or lower in list order, as a fresh loading builds them, with
    // the same calls of Random in the same order. The objects of `sections` are used again;
    // parsed receives, for each, the number of its parsed section, for pickLine.
    void drawSections(int phraseClass, common::Random& random, PhraseList& sections,
                      std::vector<std::uint32_t>& parsed) const;

    // The same drawing, as numbers only, for a QSO whose sections need no objects of their own.
    void drawOrder(int phraseClass, common::Random& random, DrawnOrder& drawn) const;

    // How many lines a parsed section draws among, as its LineCount.
    std::int32_t lineCount(std::uint32_t section) const { return m_sections[section].lineCount; }

    // The line that draw n (from 1) of a section picks, as the expander reads it at the
    // section's FilePosition: the nth line that is no comment, cut at 255 characters, as it
    // stands in the bytes; empty past the end of the file.
    std::string_view pickLine(std::uint32_t section, std::int32_t n) const;

    // The same in two steps, for callers that keep something for each line: the number of
    // the line that draw n picks, or pickCount() past the end of the file, and its text.
    std::uint32_t pick(std::uint32_t section, std::int32_t n) const;
    std::uint32_t pickCount() const { return static_cast<std::uint32_t>(m_picks.size()); }
    std::string_view pickText(std::uint32_t pick) const {
        return pick < m_picks.size() ? m_bytes.substr(m_picks[pick].start, m_picks[pick].length) : std::string_view();
    }

private:
    struct Section {
        std::uint32_t title = 0; // in m_titles
        std::uint8_t titleLength = 0;
        std::uint8_t phraseClass = 1;
        std::int16_t sequence = 0;
        std::uint32_t filePosition = 0;
        std::int32_t lineCount = 0;
        std::uint32_t firstPick = 0; // in m_picks: the first line after the header that is no comment
        // The sorted titles that begin with this one's: the sections it may link to.
        std::uint32_t linkFrom = 0;
        std::uint32_t linkTo = 0;
        std::uint32_t sortedPosition = 0;
        bool linkable = false; // some later section's title is a beginning of this one's
        // The earlier sections it may link to, when the file has few such pairs.
        std::uint32_t firstCandidate = 0; // in m_candidates
        std::uint32_t candidates = 0;
    };
    struct Pick {
        std::uint32_t start = 0;
        std::uint8_t length = 0; // lines are cut at 255 characters
    };

    // What the drawings of one class share: the sections of the class in file order, the
    // runs they start (and whether placing one draws a side), the sequence numbers in use
    // and, for each section, the earlier ones it may link to.
    struct ClassPlan {
        struct Run {
            std::uint32_t first = 0; // in loaded
            std::uint8_t group = 0;  // the sequence number, counted from the lowest
            bool drawn = false;      // the number has a run already
        };
        std::vector<std::uint32_t> loaded;
        std::vector<Run> runs;
        std::vector<std::uint8_t> groups;
        // The sections that may link, each with its candidates: places in loaded.
        struct Linking {
            std::uint32_t section = 0; // in loaded
            std::uint32_t first = 0;   // in candidates
            std::uint32_t end = 0;
        };
        std::vector<Linking> linking;
        std::vector<std::uint32_t> candidates;
    };
    const ClassPlan& planFor(int phraseClass) const;

    std::string_view title(const Section& section) const {
        return std::string_view(m_titles).substr(section.title, section.titleLength);
    }
    void sortTitles();

    std::string_view m_bytes;
    std::size_t m_end = 0;
    std::string m_titles;
    std::vector<Section> m_sections; // in file order
    std::vector<Pick> m_picks;       // every line that is no comment, in file order
    std::vector<std::uint32_t> m_candidates;
    bool m_anyLinks = false;
    bool m_linksByTree = false; // too many pairs to list: the drawing searches a tree instead
    // Made at a class's first drawing; a script is drawn from by one run at a time.
    mutable std::array<std::unique_ptr<ClassPlan>, 10> m_plans;
};

} // namespace taviq::script
