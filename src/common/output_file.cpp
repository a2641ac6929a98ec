// SPDX-License-Identifier: GPL-3.0-or-later
#include "output_file.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace taviq::common {

namespace {

// Collects small writes in a buffer and passes them to a descriptor through WriteAll(), keeping
// the first error. attach() starts a file, write() flushes the buffer when the next piece would
// overfill it, and close() writes the rest and returns the error. Once an error is kept, later
// bytes are dropped. A budget shared by the whole process can make WriteAll() fail as on a full
// disk.
constexpr std::size_t kBufferSize = 64 * 1024;
constexpr std::int64_t kNoLimit = -1;

std::atomic<std::int64_t> g_writeBudget{kNoLimit};

// The bytes the test limit lets through of a write of n, or n without a limit.
std::size_t allowedBytes(std::size_t n) {
    std::int64_t budget = g_writeBudget.load();
    while (budget != kNoLimit) {
        const auto allowed = static_cast<std::int64_t>(std::min<std::uint64_t>(n, static_cast<std::uint64_t>(budget)));
        // A failed exchange loads the current budget and the loop reckons again, so two threads
        // cannot spend the same bytes. With 100 left, a write of 150 gets 100 and the next gets 0.
        if (g_writeBudget.compare_exchange_weak(budget, budget - allowed)) {
            return static_cast<std::size_t>(allowed);
        }
    }
    return n;
}

} // namespace

void FailWritesAfterForTesting(std::optional<std::uint64_t> bytes) {
    g_writeBudget.store(bytes ? static_cast<std::int64_t>(*bytes) : kNoLimit);
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const std::size_t allowed = allowedBytes(bytes.size());
        if (allowed == 0) {
            // Callers build their error text from errno, so the test limit has to set it as a real
            // write would.
            errno = ENOSPC;
            return false;
        }
        const ssize_t n = ::write(fd, bytes.data(), allowed);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        // write(2) may take only part of the bytes; the loop goes on with the rest.
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Only closes the descriptor: bytes still buffered are not written, so a file that is to be whole
// needs close() first.
OutputFile::~OutputFile() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

void OutputFile::attach(int fd, std::string shownName) {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
    m_fd = fd;
    m_name = std::move(shownName);
    m_buffer.clear();
    m_error.clear();
}

void OutputFile::fail(std::string error) {
    if (m_error.empty()) {
        m_error = std::move(error);
    }
}

void OutputFile::failWithErrno(const char* what) {
    fail(std::string(what) + " " + m_name + ": " + std::strerror(errno));
}

bool OutputFile::flushBuffer() {
    if (m_error.empty() && !m_buffer.empty() && !WriteAll(m_fd, m_buffer)) {
        failWithErrno("Could not write");
    }
    // Emptied after a failure too, as the bytes are dropped and not tried again.
    m_buffer.clear();
    return m_error.empty();
}

bool OutputFile::write(std::string_view bytes) {
    if (m_fd < 0 || !m_error.empty()) {
        return false;
    }
    // With 65,000 bytes buffered, 1,000 more would pass 65,536, so the buffer goes out first and
    // the new bytes start it afresh.
    if (m_buffer.size() + bytes.size() > kBufferSize) {
        if (!flushBuffer()) {
            return false;
        }
        // A piece this large skips the buffer, which has just been flushed, so the order of the
        // bytes is kept.
        if (bytes.size() >= kBufferSize) {
            if (!WriteAll(m_fd, bytes)) {
                failWithErrno("Could not write");
            }
            return m_error.empty();
        }
    }
    m_buffer.append(bytes);
    return true;
}

std::string OutputFile::close(bool syncToDisk) {
    if (m_fd < 0) {
        // Without a descriptor the result is never empty: it is the error recorded with fail(), or
        // a general one.
        return m_error.empty() ? "Could not write " + m_name : m_error;
    }
    flushBuffer();
    // A pipe or a terminal cannot be synced (EINVAL): only a failure of a real file counts.
    if (m_error.empty() && syncToDisk && ::fsync(m_fd) != 0 && errno != EINVAL) {
        failWithErrno("Could not write");
    }
    // The descriptor is closed even after an error, but a failure here counts only when no earlier
    // one is kept.
    if (::close(m_fd) != 0 && m_error.empty()) {
        failWithErrno("Could not write");
    }
    m_fd = -1;
    return m_error;
}

} // namespace taviq::common
