#pragma once
// The script files as a run uses them at every attempt, parsed once. A file that is still the
// same file, of the same size and modification time, as at its last reading is neither read
// nor parsed again, so that a run of many QSOs costs one stat per file and attempt; a file
// edited meanwhile is read anew. The model of an attempt is kept too, so that its objects
// are used again instead of made anew, and the phrase lines taken apart, until either file
// is read anew.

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
    ScriptFiles(const ScriptFiles&) = delete; // the parsed forms point into the bytes held here
    ScriptFiles& operator=(const ScriptFiles&) = delete;

    // The parsed file, found whatever the case of its name, or null when it cannot be read.
    // It stays valid until the next call for the same kind of file. The bytes it points
    // into are upper-cased, as the loaders upper-case every line they keep.
    const script::PhraseScript* phrases(const std::string& name);
    const script::TopicsScript* topics(const std::string& name);

    AttemptModel& model() { return m_model; }

    // The lines of the two files as the last calls of phrases and topics gave them.
    CompiledLines& lines();

private:
    struct Entry {
        std::string name;
        std::filesystem::path found;
        struct stat stamp {};
        std::string bytes;
        bool current = false; // read, and unchanged at the last look
    };

    // Whether the entry holds the file of that name as it is now; reads it when not.
    // False when it cannot be read.
    static bool refresh(Entry& entry, const std::string& name, bool& reread);

    Entry m_phraseFile;
    Entry m_topicsFile;
    std::optional<script::PhraseScript> m_phrases;
    std::optional<script::TopicsScript> m_topics;
    std::optional<CompiledLines> m_lines;
    AttemptModel m_model;
};

} // namespace taviq::qso
