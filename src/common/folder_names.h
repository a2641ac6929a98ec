// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The names in a folder, read once, for a run that derives many names in it: each name the
// run gives is found whatever its case on disk by a look-up in what was read, not by reading
// the folder again, so that a run costs the same beside thousands of unrelated files. The
// same reading finds the temporary files that killed processes left behind.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace taviq::common {

class FolderNames {
public:
    // Reads the folder ("" is the current one); a folder that cannot be read has no names.
    explicit FolderNames(std::filesystem::path folder);
    ~FolderNames();
    FolderNames(const FolderNames&) = delete;
    FolderNames& operator=(const FolderNames&) = delete;

    const std::filesystem::path& folder() const { return m_folder; }

    // The file of that name in the folder: spelt exactly so when it was there, else as the
    // first name on disk that differs only in the case of A to Z, else as given.
    std::filesystem::path file(std::string_view name) const;

    // Removes the temporary files among the names read whose processes no longer run, and
    // spares each save in the folder its own look for them while this lives.
    void removeStaleTemporaryFiles();

private:
    std::string_view nameAt(std::uint32_t index) const;

    std::filesystem::path m_folder;
    std::string m_bytes;                      // every name, each after the one before
    std::vector<std::uint32_t> m_ends;        // where each name ends in m_bytes
    std::vector<std::uint32_t> m_slots;       // open addressing by the case-folded name: index + 1, 0 empty
    std::vector<std::uint32_t> m_temporaries; // the names that are those of temporary files
    bool m_swept = false;
    dev_t m_device = 0;
    ino_t m_inode = 0;
};

// Whether a FolderNames that lives has swept this folder of stale temporary files.
bool IsSweptFolder(const std::filesystem::path& folder);

} // namespace taviq::common
