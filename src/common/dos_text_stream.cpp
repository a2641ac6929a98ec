// SPDX-License-Identifier: GPL-3.0-or-later
#include "dos_text_stream.h"

#include "common/bounded_read.h"
#include "common/dos_text.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace taviq::common {

DosTextStream::DosTextStream(int fd, std::uint64_t limit, std::size_t partSize)
    : m_fd(fd), m_limit(limit), m_buffer(std::max<std::size_t>(partSize, 2)) { // room for a CR and the byte after it
    struct stat st {};
    if (::fstat(fd, &st) == 0 && st.st_size > 0) {
        m_fileSize = static_cast<std::uint64_t>(st.st_size);
    }
}

bool DosTextStream::fill() {
    if (m_ended) {
        return false;
    }
    if (m_last.data() >= m_buffer.data() && m_last.data() < m_buffer.data() + m_buffer.size()) {
        m_lastCopy.assign(m_last);
        m_last = m_lastCopy;
    }
    if (m_position > 0) {
        std::memmove(m_buffer.data(), m_buffer.data() + m_position, m_held - m_position);
        m_held -= m_position;
        m_position = 0;
    }
    for (;;) {
        const ssize_t n = ::read(m_fd, m_buffer.data() + m_held, m_buffer.size() - m_held);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            m_error = std::strerror(errno);
            m_ended = true;
            return false;
        }
        if (n == 0) {
            m_ended = true;
            return false;
        }
        m_read += static_cast<std::uint64_t>(n);
        if (m_read > m_limit) {
            m_error = LargerThanText(m_limit);
            m_ended = true;
            return false;
        }
        const char* part = m_buffer.data() + m_held;
        const auto got = static_cast<std::size_t>(n);
        if (const void* mark = std::memchr(part, kEndOfFileMark, got)) {
            m_held += static_cast<std::size_t>(static_cast<const char*>(mark) - part);
            m_ended = true;
        } else {
            m_held += got;
        }
        return true;
    }
}

void DosTextStream::keepOfLongLine(std::string_view piece, std::size_t maxLength) {
    if (m_longLine.size() < maxLength) {
        m_longLine.append(piece.substr(0, maxLength - m_longLine.size()));
    }
}

bool DosTextStream::refill() {
    while (m_position >= m_held) {
        if (!fill()) {
            return false;
        }
    }
    return true;
}

std::string_view DosTextStream::readLongerLine(std::size_t maxLength, char watched, bool& holdsWatched) {
    if (atEnd()) {
        m_last = {};
        return m_last;
    }
    bool longLine = false; // the line's kept part is in m_longLine
    std::size_t from = m_position;
    for (;;) {
        const std::size_t stop = FindLineEnd(m_buffer.data(), from, m_held, watched, holdsWatched);
        // A CR as the last byte held may be the first half of a CR LF: more is read first.
        const bool endHeld = stop < m_held && !(m_buffer[stop] == '\r' && stop + 1 == m_held && !m_ended);
        if (endHeld || m_ended) {
            std::string_view line(m_buffer.data() + m_position, stop - m_position);
            if (longLine) {
                keepOfLongLine(line, maxLength);
                line = m_longLine;
            }
            m_position = PastLineEnd(m_buffer.data(), stop, m_held);
            m_last = line.substr(0, maxLength);
            return m_last;
        }
        if (m_position == 0 && m_held == m_buffer.size()) {
            // The buffer holds only a piece of the line: as much of it as is kept is put
            // aside and the rest passed by, all but a CR at the end.
            if (!longLine) {
                m_longLine.clear();
                longLine = true;
            }
            keepOfLongLine({m_buffer.data(), stop}, maxLength);
            m_position = stop;
        }
        const std::size_t searched = stop - m_position;
        fill();
        from = m_position + searched;
    }
}

} // namespace taviq::common
