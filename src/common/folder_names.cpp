// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/folder_names.h"

#include "common/replace_together.h"
#include "common/temporary_files.h"

#include <algorithm>
#include <atomic>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace taviq::common {

namespace {

// Reads a folder's names once into one string, with an end offset for each name, and builds a hash
// table over them so that a name is found whatever the case of its ASCII letters. The constructor
// fills all of this and file() answers from it, so names created later are not seen.
// removeStaleTemporaryFiles() works from indices noted in the same reading, then enters the
// folder's device and inode in a process-wide list. IsSweptFolder() searches that list, and the
// destructor takes the entry out again.
char folded(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::uint64_t foldedHash(std::string_view name) {
    std::uint64_t hash = 14695981039346656037ULL; // FNV-1a
    for (char c : name) {
        // Folding before hashing puts "README" and "readme" on the same probe path; file() would
        // otherwise miss names that sameFolded() calls equal.
        hash = (hash ^ static_cast<unsigned char>(folded(c))) * 1099511628211ULL;
    }
    return hash;
}

bool sameFolded(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return folded(x) == folded(y); });
}

// The folders that live FolderNames have swept, by device and inode, so that any spelling
// of a folder's path is the same folder.
std::mutex g_sweptMutex;
// One entry for each object that has swept, so two objects on one folder make two equal entries.
// Guarded by g_sweptMutex.
std::vector<std::pair<dev_t, ino_t>> g_swept;
// Changed together with g_swept under the mutex, but read without it, so that IsSweptFolder()
// costs neither a stat nor a lock while nothing is swept.
std::atomic<int> g_sweptCount{0};

const char* listed(const fs::path& folder) {
    return folder.empty() ? "." : folder.c_str();
}

} // namespace

FolderNames::FolderNames(fs::path folder) : m_folder(std::move(folder)) {
    DIR* dir = ::opendir(listed(m_folder));
    // The table stays without slots here, so file() has to ask m_ends before it derives a mask
    // from the table's size.
    if (!dir) {
        return;
    }
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name == "." || name == "..") {
            continue;
        }
        if (name.front() == '.' && IsTemporaryFileName(name)) {
            // m_ends has not grown yet, so its size is the index this name is about to get.
            m_temporaries.push_back(static_cast<std::uint32_t>(m_ends.size()));
        }
        m_bytes.append(name);
        m_ends.push_back(static_cast<std::uint32_t>(m_bytes.size()));
    }
    ::closedir(dir);
    // At most half full, so that a look-up probes a slot or two.
    std::size_t size = 16;
    // The size stays a power of two, so that "& (size - 1)" wraps a slot number. Twenty names take
    // it from 16 over 32 to 64.
    while (size < 2 * m_ends.size()) {
        size *= 2;
    }
    m_slots.assign(size, 0);
    for (std::uint32_t i = 0; i < m_ends.size(); ++i) {
        std::size_t slot = foldedHash(nameAt(i)) & (size - 1);
        while (m_slots[slot] != 0) {
            slot = (slot + 1) & (size - 1);
        }
        m_slots[slot] = i + 1;
    }
}

FolderNames::~FolderNames() {
    if (!m_swept) {
        return;
    }
    const std::lock_guard lock(g_sweptMutex);
    // Takes out one matching entry only: that of another live object on the same folder stays.
    const auto found = std::find(g_swept.begin(), g_swept.end(), std::pair{m_device, m_inode});
    if (found != g_swept.end()) {
        g_swept.erase(found);
        --g_sweptCount;
    }
}

std::string_view FolderNames::nameAt(std::uint32_t index) const {
    // With "A.TXT" and "bc" read, m_ends is 5, 7, so index 1 starts at 5 and is 2 bytes long.
    const std::uint32_t start = index == 0 ? 0 : m_ends[index - 1];
    return std::string_view(m_bytes).substr(start, m_ends[index] - start);
}

fs::path FolderNames::file(std::string_view name) const {
    if (m_ends.empty()) {
        return m_folder / name;
    }
    const std::size_t mask = m_slots.size() - 1;
    std::uint32_t first = 0; // index + 1 of the first name on disk that matches
    for (std::size_t slot = foldedHash(name) & mask; m_slots[slot] != 0; slot = (slot + 1) & mask) {
        const std::uint32_t index = m_slots[slot] - 1;
        const std::string_view candidate = nameAt(index);
        if (candidate == name) {
            return m_folder / name;
        }
        // The search goes on after a folded match, as an exact one may follow. With "Log.txt" at
        // index 3 and "LOG.TXT" at 7, "log.txt" gives "Log.txt", but "LOG.TXT" gives itself.
        if (sameFolded(candidate, name) && (first == 0 || index + 1 < first)) {
            first = index + 1;
        }
    }
    return m_folder / (first == 0 ? name : nameAt(first - 1));
}

void FolderNames::removeStaleTemporaryFiles() {
    // A killed run's new files that an intent record names are a set half in place: they
    // are renamed into place first, and what a live run's record names is left to it.
    std::vector<std::string> named;
    for (std::uint32_t index = 0; index < m_ends.size(); ++index) {
        if (IsIntentRecordName(nameAt(index))) {
            // Completing comes before the names are collected, so that the records read next are
            // those still left. Both calls look through the whole folder, so one record name is
            // enough to start them.
            CompleteInterruptedReplacements(m_folder);
            named = FilesNamedByIntentRecords(m_folder);
            break;
        }
    }
    for (const std::uint32_t index : m_temporaries) {
        const std::string_view name = nameAt(index);
        if (!IsStaleTemporaryFileName(name) || std::find(named.begin(), named.end(), name) != named.end()) {
            continue;
        }
        const fs::path path = m_folder / name;
        struct stat st {};
        // The names are from the earlier reading, so a file may be gone or renamed by now. lstat
        // looks at a link itself, which is then left alone.
        if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            ::unlink(path.c_str());
        }
    }
    struct stat st {};
    // A second call must not add a second entry, since the destructor removes one.
    if (m_swept || ::stat(listed(m_folder), &st) != 0) {
        return;
    }
    m_swept = true;
    m_device = st.st_dev;
    m_inode = st.st_ino;
    const std::lock_guard lock(g_sweptMutex);
    g_swept.emplace_back(m_device, m_inode);
    ++g_sweptCount;
}

bool IsSweptFolder(const fs::path& folder) {
    struct stat st {};
    if (g_sweptCount.load() == 0 || ::stat(listed(folder), &st) != 0) {
        return false;
    }
    const std::lock_guard lock(g_sweptMutex);
    return std::find(g_swept.begin(), g_swept.end(), std::pair{st.st_dev, st.st_ino}) != g_swept.end();
}

} // namespace taviq::common
