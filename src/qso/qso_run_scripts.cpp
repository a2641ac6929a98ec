#include "qso_run_scripts.h"

#include "common/bounded_read.h"
#include "common/dos_text.h"
#include "common/file_ops.h"

namespace taviq::qso {

namespace {

bool sameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
           a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

} // namespace

bool ScriptFiles::refresh(Entry& entry, const std::string& name, bool& reread) {
    reread = false;
    struct stat now {};
    if (entry.current && entry.name == name && ::stat(entry.found.c_str(), &now) == 0 && sameFile(now, entry.stamp)) {
        return true;
    }
    reread = true;
    entry.current = false;
    entry.name = name;
    // The stamp is taken before reading: a change while reading makes the next attempt read again.
    entry.found = common::FindFileAnyCase(name);
    if (::stat(entry.found.c_str(), &entry.stamp) != 0) {
        return false;
    }
    common::BoundedRead read = common::ReadBoundedFile(entry.found, common::kTextFileLimit);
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
