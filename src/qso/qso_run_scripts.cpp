// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso_run_scripts.h"

#include "common/bounded_read.h"
#include "common/dos_text.h"
#include "common/file_ops.h"
#include "common/input_file.h"

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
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
    closeFile(m_watches);
}

void ScriptFiles::watch(Entry& entry) const {
    const std::string opened = "/proc/self/fd/" + std::to_string(entry.fd);
    entry.watch = ::inotify_add_watch(m_watches, opened.c_str(), IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF);
}

void ScriptFiles::look() {
    // A run of one attempt is not worth a watch: the second attempt sets it, for the files
    // as they are then.
    if (!m_watchTried && ++m_looks >= 2) {
        m_watchTried = true;
        m_watches = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        for (Entry* entry : {&m_phraseFile, &m_topicsFile}) {
            struct stat now {};
            if (m_watches >= 0 && entry->current) {
                watch(*entry);
                entry->current = ::fstat(entry->fd, &now) == 0 && sameFile(now, entry->stamp);
            }
        }
        return;
    }
    if (m_watches < 0) {
        return;
    }
    alignas(inotify_event) char events[4096];
    for (;;) {
        const ssize_t n = ::read(m_watches, events, sizeof events);
        if (n <= 0) {
            // Nothing more (EAGAIN); an error leaves nothing to trust.
            if (n < 0 && errno != EAGAIN && errno != EINTR) {
                m_phraseFile.current = m_topicsFile.current = false;
            }
            return;
        }
        for (ssize_t at = 0; at < n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(events + at);
            for (Entry* entry : {&m_phraseFile, &m_topicsFile}) {
                // A lost event may have been any file's.
                if (event->wd == entry->watch || (event->mask & IN_Q_OVERFLOW)) {
                    entry->current = false;
                }
            }
            at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
        }
    }
}

bool ScriptFiles::refresh(Entry& entry, const std::string& name, bool& reread) {
    reread = false;
    if (entry.current && entry.name == name) {
        struct stat now {};
        if (entry.watch >= 0 || (::fstat(entry.fd, &now) == 0 && sameFile(now, entry.stamp))) {
            return true;
        }
    }
    reread = true;
    entry.current = false;
    entry.name = name;
    closeFile(entry.fd);
    entry.watch = -1;
    entry.found = common::FindFileAnyCase(name);
    entry.fd = common::OpenForReading(entry.found);
    if (entry.fd < 0) {
        m_failure = common::InputRefusalText(entry.found, std::strerror(errno));
        return false;
    }
    // The watch is set on the file opened (through its descriptor's name, which names the
    // file read whatever has become of its own name) and before reading, and the stamp is
    // taken before reading: a change while reading makes the next attempt read again.
    if (m_watches >= 0) {
        watch(entry);
    }
    if (::fstat(entry.fd, &entry.stamp) != 0) {
        m_failure = common::InputRefusalText(entry.found, std::strerror(errno));
        return false;
    }
    common::BoundedRead read = common::ReadBoundedFile(entry.fd, common::kTextFileLimit);
    if (!read.bytes) {
        m_failure = common::InputRefusalText(entry.found, read.error);
        return false;
    }
    entry.bytes = std::move(*read.bytes);
    common::ToUpperAscii(entry.bytes);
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
