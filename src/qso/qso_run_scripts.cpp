#include "qso_run_scripts.h"

#include "common/bounded_read.h"
#include "common/dos_text.h"
#include "common/file_ops.h"

#include <unistd.h>

namespace taviq::qso {

namespace {

// The open file as it was read. Replacing the file of that name, removing it or renaming it
// changes the link count or the change time of the one read; editing it, its size or times.
bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_nlink == b.st_nlink && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

void closeFile(int& fd) {
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

} // namespace

ScriptFiles::~ScriptFiles() {
    closeFile(m_phraseFile.fd);
    closeFile(m_topicsFile.fd);
}

bool ScriptFiles::refresh(Entry& entry, const std::string& name, bool& reread) {
    reread = false;
    struct stat now {};
    if (entry.current && entry.name == name && ::fstat(entry.fd, &now) == 0 && sameFile(now, entry.stamp)) {
        return true;
    }
    reread = true;
    entry.current = false;
    entry.name = name;
    closeFile(entry.fd);
    entry.found = common::FindFileAnyCase(name);
    entry.fd = common::OpenForReading(entry.found);
    // The stamp is taken before reading: a change while reading makes the next attempt read again.
    if (entry.fd < 0 || ::fstat(entry.fd, &entry.stamp) != 0) {
        return false;
    }
    common::BoundedRead read = common::ReadBoundedFile(entry.fd, common::kTextFileLimit);
    if (!read.bytes) {
        return false;
    }
    entry.bytes = std::move(*read.bytes);
    common::toUpperAscii(entry.bytes);
    entry.current = true;
    return true;
}

const script::PhraseScript* ScriptFiles::phrases(const std::string& name) {
    bool reread = false;
    if (!refresh(m_phraseFile, name, reread)) {
        m_phrases.reset();
        return nullptr;
    }
    if (reread) {
        m_lines.reset();
        m_phrases.emplace(m_phraseFile.bytes, 0);
    }
    return &*m_phrases;
}

const script::TopicsScript* ScriptFiles::topics(const std::string& name) {
    bool reread = false;
    if (!refresh(m_topicsFile, name, reread)) {
        m_topics.reset();
        return nullptr;
    }
    if (reread) {
        m_lines.reset();
        m_topics.emplace(m_topicsFile.bytes, 0);
    }
    return &*m_topics;
}

CompiledLines& ScriptFiles::lines() {
    if (!m_lines) {
        m_lines.emplace(*m_phrases, *m_topics);
    }
    return *m_lines;
}

} // namespace taviq::qso
