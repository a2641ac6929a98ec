// SPDX-License-Identifier: GPL-3.0-or-later
#include "temporary_files.h"

#include "common/folder_names.h"
#include "common/replace_together.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace taviq::common {

namespace {

constexpr std::string_view kMark = ".taviq-new-";
constexpr std::string_view kUnique = "XXXXXX";
constexpr long kDefaultNameMax = 255;

// The files to remove when a signal stops the process. A signal handler may only read them,
// so each slot holds a path made before it is published and taken out before it is freed.
constexpr int kSlots = 256;
std::atomic<char*> g_slots[kSlots];

constexpr int kStopSignals[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction g_previous[std::size(kStopSignals)];

void removeRegisteredAndStop(int signal) {
    for (std::atomic<char*>& slot : g_slots) {
        if (const char* path = slot.load()) {
            ::unlink(path);
        }
    }
    // Then what the signal did before: stop the program, with the same exit status, or the
    // handler someone else had installed. The signal is blocked here and arrives on return.
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        if (kStopSignals[i] == signal) {
            ::sigaction(signal, &g_previous[i], nullptr);
        }
    }
    ::raise(signal);
}

// Installed with each temporary file, as a handler set meanwhile (or reset in a child
// process) would otherwise stay alone; a signal the program ignores stays ignored.
void installHandlers() {
    for (std::size_t i = 0; i < std::size(kStopSignals); ++i) {
        struct sigaction current {};
        if (::sigaction(kStopSignals[i], nullptr, &current) != 0 || current.sa_handler == SIG_IGN ||
            (!(current.sa_flags & SA_SIGINFO) && current.sa_handler == removeRegisteredAndStop)) {
            continue;
        }
        g_previous[i] = current;
        struct sigaction action {};
        action.sa_handler = removeRegisteredAndStop;
        sigemptyset(&action.sa_mask);
        ::sigaction(kStopSignals[i], &action, nullptr);
    }
}

int registerPath(const fs::path& path) {
    installHandlers();
    char* copy = ::strdup(path.c_str());
    if (!copy) {
        return -1;
    }
    for (int i = 0; i < kSlots; ++i) {
        char* expected = nullptr;
        if (g_slots[i].compare_exchange_strong(expected, copy)) {
            return i;
        }
    }
    std::free(copy); // more than kSlots at once: the next save removes it if a signal leaves it
    return -1;
}

void unregisterPath(int slot) {
    if (slot >= 0) {
        std::free(g_slots[slot].exchange(nullptr));
    }
}

// The target's name cut so that the temporary name fits the folder's limit; never cut
// inside a UTF-8 character.
std::string namePart(std::string_view name, std::size_t room) {
    if (name.size() <= room) {
        return std::string(name);
    }
    std::size_t end = room;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
        --end;
    }
    return std::string(name.substr(0, end));
}

long nameMaxOf(const fs::path& folder) {
    const long nameMax = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return nameMax > 0 ? nameMax : kDefaultNameMax;
}

// The room left for the target's name beside the mark, the process number and the unique part.
std::size_t roomForName(const fs::path& folder, std::size_t pidDigits) {
    const std::size_t fixed = 1 + kMark.size() + pidDigits + 1 + kUnique.size();
    const auto nameMax = static_cast<std::size_t>(nameMaxOf(folder));
    return nameMax > fixed ? nameMax - fixed : 0;
}

// Built by appending: GCC 12 at -O3 sees a false overlap (-Wrestrict) in "." + name.
std::string hidden(std::string_view name) {
    std::string text(1, '.');
    text += name;
    return text;
}

std::string prefixFor(const fs::path& folder, std::string_view targetName, pid_t pid) {
    const std::string pidText = std::to_string(pid);
    std::string prefix = hidden(namePart(targetName, roomForName(folder, pidText.size())));
    prefix += kMark;
    prefix += pidText;
    prefix += '-';
    return prefix;
}

// How the temporary files of a target begin, whatever process made them. A long name is cut
// by a length that depends on the process number: only the part every cut keeps is compared.
std::string startOfTemporaryNames(const fs::path& folder, std::string_view targetName) {
    constexpr std::size_t kMostPidDigits = 10;
    const std::size_t room = roomForName(folder, kMostPidDigits);
    if (targetName.size() <= room) {
        return hidden(targetName) += kMark;
    }
    return hidden(namePart(targetName, room));
}

// The process number in a temporary file's name, or 0 when the name is not one.
pid_t ownerOf(std::string_view name) {
    if (name.empty() || name.front() != '.') {
        return 0;
    }
    const std::size_t mark = name.rfind(kMark);
    if (mark == std::string_view::npos) {
        return 0;
    }
    std::string_view rest = name.substr(mark + kMark.size());
    const std::size_t dash = rest.find('-');
    if (dash == 0 || dash == std::string_view::npos || rest.size() - dash - 1 != kUnique.size()) {
        return 0;
    }
    long long pid = 0;
    for (char c : rest.substr(0, dash)) {
        if (c < '0' || c > '9' || pid > INT_MAX / 10) {
            return 0;
        }
        pid = pid * 10 + (c - '0');
    }
    return static_cast<pid_t>(pid);
}

bool processIsGone(pid_t pid) {
    return pid != ::getpid() && ::kill(pid, 0) != 0 && errno == ESRCH;
}

} // namespace

bool IsTemporaryFileName(std::string_view name) {
    return ownerOf(name) > 0;
}

bool IsStaleTemporaryFileName(std::string_view name) {
    const pid_t owner = ownerOf(name);
    return owner > 0 && processIsGone(owner);
}

void RemoveStaleTemporaryFiles(const fs::path& folder, std::string_view targetName) {
    const fs::path listed = folder.empty() ? fs::path(".") : folder;
    const std::string wanted = targetName.empty() ? std::string() : startOfTemporaryNames(listed, targetName);
    // readdir, not a directory_iterator: a folder of thousands of files is gone through
    // without making a path of each name.
    DIR* dir = ::opendir(listed.c_str());
    if (!dir) {
        return;
    }
    std::vector<std::string> stale;
    bool records = false;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string_view name(entry->d_name);
        if (name.front() != '.') {
            continue;
        }
        records = records || IsIntentRecordName(name);
        if ((!wanted.empty() && !name.starts_with(wanted)) || !IsStaleTemporaryFileName(name)) {
            continue;
        }
        stale.emplace_back(name);
    }
    ::closedir(dir);
    // A killed run's new files that an intent record names are a set half in place: they
    // are renamed into place first, and what a live run's record names is left to it.
    std::vector<std::string> named;
    if (records) {
        CompleteInterruptedReplacements(listed);
        named = FilesNamedByIntentRecords(listed);
    }
    for (const std::string& name : stale) {
        const fs::path path = listed / name;
        struct stat st {};
        if (std::find(named.begin(), named.end(), name) == named.end() && ::lstat(path.c_str(), &st) == 0 &&
            S_ISREG(st.st_mode)) {
            ::unlink(path.c_str());
        }
    }
}

void RemovedOnStop::add(const fs::path& path) {
    if (const int slot = registerPath(path); slot >= 0) {
        m_slots.push_back(slot);
    }
}

RemovedOnStop::~RemovedOnStop() {
    for (const int slot : m_slots) {
        unregisterPath(slot);
    }
}

TemporaryFile::~TemporaryFile() {
    remove();
}

int TemporaryFile::create(const fs::path& target, mode_t mode) {
    remove();
    const fs::path folder = target.parent_path();
    const std::string targetName = target.filename().string();
    // Every file's, not only target's: the folder is read whole either way.
    if (!IsSweptFolder(folder)) {
        RemoveStaleTemporaryFiles(folder);
    }
    std::string pattern =
        ((folder.empty() ? fs::path(".") : folder) / prefixFor(folder, targetName, ::getpid())).string();
    pattern += kUnique;
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    m_path = pattern;
    m_slot = registerPath(m_path);
    // mkostemp makes the file private; it is to have the permissions of the file it replaces.
    ::fchmod(fd, mode);
    return fd;
}

void TemporaryFile::release() {
    unregisterPath(m_slot);
    m_slot = -1;
    m_path.clear();
}

void TemporaryFile::remove() {
    if (!m_path.empty()) {
        ::unlink(m_path.c_str());
    }
    release();
}

} // namespace taviq::common
