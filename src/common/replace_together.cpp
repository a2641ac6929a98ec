// SPDX-License-Identifier: GPL-3.0-or-later
#include "replace_together.h"

#include "common/bounded_read.h"
#include "common/file_save.h"
#include "common/output_file.h"
#include "common/temporary_files.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace taviq::common {

namespace {

// Renames a set of files within one folder so that an interrupted run can be finished by a later
// one. ReplaceTogether() writes a record of the pairs, renames them in turn and then removes the
// record; it takes no folder lock itself. CompleteInterruptedReplacements() finds records left
// behind and, under the folder's lock, does the renames whose source is still there.
// FilesNamedByIntentRecords() lists the sources that records name, so that a clean-up can spare
// them.
constexpr std::string_view kRecordStart = ".taviq-intent-";
constexpr std::uint64_t kRecordLimit = 16 * 1024;

// For tests of a signal between the renames: the renames left before it, and the signal.
int g_renamesBeforeSignal = -1;
int g_testSignal = SIGKILL;

// An empty path means the current folder here, but the system calls refuse an empty string.
fs::path listedFolder(const fs::path& folder) {
    return folder.empty() ? fs::path(".") : folder;
}

// A plain name in the folder: no path, no "." or "..".
bool isPlainName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// Holds Ctrl+C, SIGTERM and SIGHUP back while it lives: they arrive once it is gone.
class HeldStopSignals {
public:
    // The mask is that of the calling thread, so the object has to be made and destroyed on the
    // thread that does the renames.
    HeldStopSignals() {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGINT);
        sigaddset(&held, SIGTERM);
        sigaddset(&held, SIGHUP);
        ::pthread_sigmask(SIG_BLOCK, &held, &m_before);
    }
    // Puts the former mask back instead of unblocking the three, so a signal the caller had
    // already blocked stays blocked.
    ~HeldStopSignals() { ::pthread_sigmask(SIG_SETMASK, &m_before, nullptr); }
    HeldStopSignals(const HeldStopSignals&) = delete;
    HeldStopSignals& operator=(const HeldStopSignals&) = delete;

private:
    sigset_t m_before{};
};

// The pairs of one record: "FROM\tTO" lines. Nothing for a record that is damaged.
std::vector<std::pair<std::string, std::string>> parseRecord(std::string_view text) {
    std::vector<std::pair<std::string, std::string>> pairs;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        // Without a line feed, end is npos and substr takes all that is left, so a last line
        // without its end is still read.
        std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty()) {
            continue;
        }
        const std::size_t tab = line.find('\t');
        // One bad line voids the whole record, so that no part of a damaged set is renamed. Plain
        // names keep each rename inside the folder.
        if (tab == std::string_view::npos || !isPlainName(line.substr(0, tab)) || !isPlainName(line.substr(tab + 1))) {
            return {};
        }
        pairs.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
    return pairs;
}

std::vector<fs::path> recordsIn(const fs::path& folder) {
    std::vector<fs::path> records;
    std::error_code ec;
    // The error_code forms do not throw for a folder that cannot be read: the loop ends, and the
    // records found so far are returned.
    for (fs::directory_iterator it(listedFolder(folder), ec), end; !ec && it != end; it.increment(ec)) {
        if (IsIntentRecordName(it->path().filename().string())) {
            records.push_back(it->path());
        }
    }
    return records;
}

std::vector<std::pair<std::string, std::string>> readRecord(const fs::path& record) {
    // Never through a link: the record is the program's own file.
    struct stat st {};
    if (::lstat(record.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return {};
    }
    BoundedRead read = ReadBoundedFile(record, kRecordLimit);
    return read.bytes ? parseRecord(*read.bytes) : std::vector<std::pair<std::string, std::string>>{};
}

// Finishes one record's renames; the new files still there are complete.
void complete(const fs::path& folder, const fs::path& record) {
    for (const auto& [from, to] : readRecord(record)) {
        const fs::path source = listedFolder(folder) / from;
        struct stat st {};
        // A missing source means that its rename was already done. If a run with three pairs was
        // killed after the first, the first is skipped here and the other two are renamed.
        if (::lstat(source.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            ::rename(source.c_str(), (listedFolder(folder) / to).c_str());
        }
    }
    // The renames are synced before the record goes: were its removal to reach the disk first, a
    // crash could leave a mixed set with nothing to finish it from.
    SyncFolder(listedFolder(folder));
    ::unlink(record.c_str());
    SyncFolder(listedFolder(folder));
}

std::string recordError(const fs::path& record, int error) {
    return "Could not write the intent record " + record.string() + ": " + std::strerror(error);
}

// Writes the record complete and synced, under a temporary name, and renames it into place.
[[nodiscard]] std::string writeRecord(const fs::path& record, const std::vector<Replacement>& replacements) {
    std::string text;
    for (const Replacement& r : replacements) {
        // Only the last part of each path is recorded, so both files of a pair have to lie in the
        // record's folder. A pair reads "new.tmp", a tab, "A.QSO", CR LF.
        text += r.from.filename().string() + "\t" + r.to.filename().string() + "\r\n";
    }
    TemporaryFile temporary;
    const int fd = temporary.create(record, 0644);
    if (fd < 0) {
        return recordError(record, errno);
    }
    const bool written = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Kept before close() is called, which may change errno; the error of the write or the sync is
    // the one to report.
    const int error = errno;
    if (::close(fd) != 0 || !written) {
        return recordError(record, written ? errno : error);
    }
    if (::rename(temporary.path().c_str(), record.c_str()) != 0) {
        return recordError(record, errno);
    }
    temporary.release();
    SyncFolder(record.parent_path());
    return {};
}

} // namespace

void SignalBeforeRenameForTesting(int renames, int signal) {
    g_renamesBeforeSignal = renames;
    g_testSignal = signal;
}

bool IsIntentRecordName(std::string_view name) {
    // Temporary names are left out, so a record still being written is not taken for a finished
    // one. The bare prefix is no record either.
    return name.starts_with(kRecordStart) && name.size() > kRecordStart.size() && !IsTemporaryFileName(name);
}

TogetherResult ReplaceTogether(const fs::path& folder, std::string_view group,
                               const std::vector<Replacement>& replacements) {
    // The group must not be empty or hold a "/": a record with nothing after the prefix would not
    // be found by recordsIn(). Sets with different groups have separate records in one folder.
    const fs::path record = listedFolder(folder) / (std::string(kRecordStart) + std::string(group));
    // Made before the record is written and gone only on return, so a held signal cannot end the
    // run between two renames. SIGKILL cannot be held back; the record serves for that.
    const HeldStopSignals held;
    if (std::string error = writeRecord(record, replacements); !error.empty()) {
        return {std::move(error), false};
    }
    for (std::size_t i = 0; i < replacements.size(); ++i) {
        const Replacement& r = replacements[i];
        // A count of 1 drops to 0 at the first rename and raises the signal before the second; the
        // count is then -1, which turns this off.
        if (g_renamesBeforeSignal >= 0 && g_renamesBeforeSignal-- == 0) {
            ::raise(g_testSignal);
        }
        if (::rename(r.from.c_str(), r.to.c_str()) != 0) {
            std::string error = "Could not replace " + r.to.string() + ": " + std::strerror(errno);
            if (i == 0) {
                // Nothing is replaced yet: the old files stay whole without the record.
                ::unlink(record.c_str());
                return {std::move(error), false};
            }
            // The record stays: the next start finishes what is left, so the set is not mixed.
            return {std::move(error), true};
        }
    }
    // As in complete(), the renames are synced before the record is removed.
    SyncFolder(listedFolder(folder));
    ::unlink(record.c_str());
    return {};
}

int CompleteInterruptedReplacements(const fs::path& folder, const FolderLock* held) {
    // A first look without the lock, so that a folder without records, the usual case, needs no
    // locking.
    std::vector<fs::path> records = recordsIn(folder);
    if (records.empty()) {
        return 0;
    }
    FolderLock lock;
    // A caller that has the lock must pass it in: flock treats a second open of the folder as
    // another holder, even in the same process. The lock is not waited for; when another holds it,
    // the records are left alone.
    if ((held == nullptr || !held->held()) && !lock.tryLock(folder)) {
        return 0;
    }
    // Looked at again under the lock: a run that held it may have finished its own.
    records = recordsIn(folder);
    for (const fs::path& record : records) {
        complete(folder, record);
    }
    // Counts the records dealt with, not the files renamed.
    return static_cast<int>(records.size());
}

std::vector<std::string> FilesNamedByIntentRecords(const fs::path& folder) {
    std::vector<std::string> names;
    for (const fs::path& record : recordsIn(folder)) {
        for (const auto& pair : readRecord(record)) {
            // Only the source is listed: it is the new file still waiting under its temporary
            // name.
            names.push_back(pair.first);
        }
    }
    return names;
}

FolderLock::~FolderLock() {
    // Closing the descriptor gives up the flock; the system does the same when the process dies,
    // so a killed run leaves no lock behind.
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool FolderLock::take(const fs::path& folder, bool wait) {
    // The folder is not compared, so one object serves one folder: asked for another while it
    // holds a lock, it still answers true.
    if (m_fd >= 0) {
        return true;
    }
    // O_CLOEXEC keeps a started program from inheriting the descriptor, and with it the lock.
    const int fd = ::open(listedFolder(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    int locked = 0;
    do {
        // LOCK_NB makes flock fail at once with EWOULDBLOCK when another holds the lock. A wait
        // broken by a signal is started again.
        locked = ::flock(fd, LOCK_EX | (wait ? 0 : LOCK_NB));
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        const int error = errno;
        ::close(fd);
        // close() may change errno, and the caller should find the reason flock gave.
        errno = error;
        return false;
    }
    m_fd = fd;
    return true;
}

bool FolderLock::tryLock(const fs::path& folder) {
    return take(folder, false);
}

bool FolderLock::lock(const fs::path& folder) {
    return take(folder, true);
}

} // namespace taviq::common
