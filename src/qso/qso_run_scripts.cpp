#include "qso_run_scripts.h"

#include "common/bounded_read.h"
#include "common/file_ops.h"

namespace taviq::qso {

namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

} // namespace

ScriptFiles::Entry& ScriptFiles::entryFor(const std::string& name) {
    for (Entry& entry : m_entries) {
        if (entry.name == name) {
            return entry;
        }
    }
    Entry& entry = m_entries[m_next];
    m_next = (m_next + 1) % m_entries.size();
    entry = Entry{name, {}, {}, {}};
    return entry;
}

common::DosText* ScriptFiles::open(const std::string& name) {
    Entry& entry = entryFor(name);
    struct stat now {};
    if (!entry.found.empty() && ::stat(entry.found.c_str(), &now) == 0 && sameFile(now, entry.stamp)) {
        entry.text.seek(0);
        return &entry.text;
    }
    // The stamp is taken before reading: a change while reading makes the next attempt read again.
    entry.found = common::FindFileAnyCase(name);
    const bool stamped = ::stat(entry.found.c_str(), &entry.stamp) == 0;
    common::BoundedRead read = common::ReadBoundedFile(entry.found, common::kTextFileLimit);
    if (!stamped || !read.bytes) {
        entry.found.clear();
        return nullptr;
    }
    entry.text = common::DosText(std::move(*read.bytes));
    return &entry.text;
}

} // namespace taviq::qso
