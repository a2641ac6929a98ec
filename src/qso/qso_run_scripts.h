// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The script files as a run uses them at every attempt, parsed once. Each file read stays
// open and watched (inotify), and at every attempt one look at what the watch saw tells
// whether either is still the file of that name as it was read: then it is neither read nor
// parsed again, so that a run of many QSOs costs one look per attempt; a file edited,
// replaced, renamed or removed meanwhile is found and read anew. Where no watch can be set,
// the look is a stat of each open file, compared with the one taken when it was read. The model of an attempt is kept
// too, so that its objects are used again instead of made anew, and so are the phrase lines taken apart, until either
// file is read anew.

#include "qso/compiled_lines.h"
#include "qso/qso_text.h"
#include "script/phrase_script.h"
#include "script/script_model.h"
#include "script/topics_script.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace taviq::qso {

// What one attempt draws from the parsed scripts.
struct AttemptModel {
    script::PhraseList sections;
    std::vector<std::uint32_t> parsed; // each section's number in the parsed phrase file
    script::TopicDraw topics;
    // The same sections as numbers and text only, for a QSO of which only the text is written.
    script::DrawnOrder order;
    QsoText text;
};

class ScriptFiles {
public:
    ScriptFiles() = default;
    ~ScriptFiles();
    ScriptFiles(const ScriptFiles&) = delete; // the parsed forms point into the bytes held here
    ScriptFiles& operator=(const ScriptFiles&) = delete;

    // The parsed file, found whatever the case of its name, or null when it cannot be read.
    // It stays valid until the next call for the same kind of file. The bytes it points
    // into are upper-cased, as the loaders upper-case every line they keep.
    const script::PhraseScript* phrases(const std::string& name);
    const script::TopicsScript* topics(const std::string& name);

    // Why the last call of phrases or topics that gave null could not read its file, in the
    // shared reader's shape: "Could not read TAVIQ.PHR: it is a folder".
    const std::string& failure() const { return m_failure; }

    // What changed since the last look; once at the start of each attempt.
    void look();

    AttemptModel& model() { return m_model; }

    // The lines of the two files as the last calls of phrases and topics gave them.
    CompiledLines& lines();

private:
    struct Entry {
        std::string name;
        std::filesystem::path found;
        int fd = -1; // the file as read
        struct stat stamp {};
        int watch = -1; // its watch descriptor, -1 without one
        std::string bytes;
        bool current = false; // read, and unchanged at the last look
    };

    // Whether the entry holds the file of that name as it is now; reads it when not.
    // False when it cannot be read.
    bool refresh(Entry& entry, const std::string& name, bool& reread);
    void watch(Entry& entry) const;

    int m_watches = -1; // the inotify descriptor, -1 when none could be made
    bool m_watchTried = false;
    int m_looks = 0;
    std::string m_failure;
    Entry m_phraseFile;
    Entry m_topicsFile;
    std::optional<script::PhraseScript> m_phrases;
    std::optional<script::TopicsScript> m_topics;
    std::optional<CompiledLines> m_lines;
    AttemptModel m_model;
};

} // namespace taviq::qso
