// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender/file_pieces.h"

#include "common/bounded_read.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace taviq::sender {

// Reads a file in order into one reused buffer, so a piece is good only until the next call. An
// empty piece means the end or an error, and an error sticks.
FilePieces::FilePieces(int fd, std::uint64_t limit, std::size_t partSize)
    : m_fd(fd), m_limit(limit), m_part(partSize) {}

std::string_view FilePieces::nextPiece() {
    if (!m_error.empty()) {
        return {};
    }
    for (;;) {
        // Reading at an explicit offset leaves the descriptor's own position alone, so several
        // readers can share it.
        const ssize_t n = ::pread(m_fd, m_part.data(), m_part.size(), static_cast<off_t>(m_read));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            m_error = std::strerror(errno);
            return {};
        }
        m_read += static_cast<std::uint64_t>(n);
        if (m_read > m_limit) {
            m_error = common::LargerThanText(m_limit);
            return {};
        }
        return {m_part.data(), static_cast<std::size_t>(n)};
    }
}

} // namespace taviq::sender
