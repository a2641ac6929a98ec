#pragma once
// The script files as a run opens them at every attempt. A file that is still the same file,
// of the same size and modification time, as at its last reading is not read again, so that
// a run of many QSOs costs one stat per file and attempt; a file edited meanwhile is read anew.

#include <array>
#include <filesystem>
#include <string>
#include <sys/stat.h>

#include "common/dos_text.h"

namespace taviq::qso {

class ScriptFiles {
public:
    // The file's text from its start, found whatever the case of its name, or null when it
    // cannot be read. It stays valid until the next open of the same name.
    common::DosText* open(const std::string& name);

private:
    struct Entry {
        std::string name;
        std::filesystem::path found;
        struct stat stamp {};
        common::DosText text;
    };

    Entry& entryFor(const std::string& name);

    std::array<Entry, 2> m_entries; // the phrase file and the topics file
    std::size_t m_next = 0;
};

} // namespace taviq::qso
