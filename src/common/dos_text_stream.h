// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The lines of a file by DosText's rules (a line ends at CR, LF or CR LF; the text ends at
// the end of the file or at a Ctrl+Z), read in parts of a fixed size, so that a file of any
// size is gone through in that much memory and in the processor's caches.

#include "common/line_end.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace taviq::common {

class DosTextStream {
public:
    // The descriptor stays the caller's; reading stops with an error past `limit` bytes.
    // Parts are partSize bytes; a line longer than that is read in pieces.
    DosTextStream(int fd, std::uint64_t limit, std::size_t partSize = std::size_t{256} << 10);

    // The size of the file when the stream was made.
    std::uint64_t fileSize() const { return m_fileSize; }

    // True at the end of the text; true after an error too, once nothing more can be read.
    bool atEnd() { return m_position >= m_held && !refill(); }

    // The next line, at most maxLength characters of it (the rest of a longer line is
    // skipped); valid until the next call. holdsWatched tells whether the whole line holds
    // the watched character.
    std::string_view readLine(std::size_t maxLength, char watched, bool& holdsWatched) {
        holdsWatched = false;
        if (m_position < m_held) {
            const std::size_t stop = FindLineEnd(m_buffer.data(), m_position, m_held, watched, holdsWatched);
            // A CR as the last byte held may be the first half of a CR LF.
            if (stop + 1 < m_held || (stop < m_held && (m_buffer[stop] == '\n' || m_ended))) {
                m_last = std::string_view(m_buffer.data() + m_position, stop - m_position).substr(0, maxLength);
                m_position = PastLineEnd(m_buffer.data(), stop, m_held);
                return m_last;
            }
        }
        holdsWatched = false;
        return readLongerLine(maxLength, watched, holdsWatched);
    }

    // What readLine gave last; unlike that, still valid after atEnd, which may read on over it.
    std::string_view lastLine() const { return m_last; }

    // Why reading stopped early (a read error, or the file grew past the limit); empty when
    // the whole text was read.
    const std::string& error() const { return m_error; }

private:
    // Reads more behind what is held, keeping the bytes from m_position on; false when
    // nothing more came.
    bool fill();
    // Reads until something is held past the position; false at the end of the text.
    bool refill();
    // Adds a piece of a line longer than the buffer to its kept part.
    void keepOfLongLine(std::string_view piece, std::size_t maxLength);
    // readLine for a line whose end is not yet held.
    std::string_view readLongerLine(std::size_t maxLength, char watched, bool& holdsWatched);

    int m_fd;
    std::uint64_t m_limit;
    std::uint64_t m_fileSize = 0;
    std::uint64_t m_read = 0;
    std::vector<char> m_buffer;
    std::size_t m_position = 0; // the next line's start
    std::size_t m_held = 0;     // bytes held, up to the text's end when it is in them
    bool m_ended = false;       // the end of the file or a Ctrl+Z is in what is held
    std::string m_longLine;     // the kept part of a line longer than the buffer
    std::string_view m_last;    // the line readLine gave last, in the buffer or in m_lastCopy
    std::string m_lastCopy;     // that line, once the buffer is to be read over
    std::string m_error;
};

} // namespace taviq::common
