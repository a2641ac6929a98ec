// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Buffered writing to an open file that keeps its first error: a full disk is seen at the
// first write that fails, everything after it is dropped, and the error names the file the
// user knows (the QSO file, not its temporary file).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace taviq::common {

class OutputFile {
public:
    OutputFile() = default;
    ~OutputFile();
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Takes over an open descriptor; shownName ("the QSO file /home/x/TAVIQ.QSO") is what
    // the error texts call the file.
    void attach(int fd, std::string shownName);
    bool isOpen() const { return m_fd >= 0; }
    // The descriptor itself, for a writer that must seek in the file (an audio encoder): it
    // writes through its own calls, never beside write(), and reports its errors with fail().
    int descriptor() const { return m_fd; }

    // False once a write has failed; the bytes are then dropped.
    bool write(std::string_view bytes);
    bool failed() const { return !m_error.empty(); }
    const std::string& error() const { return m_error; }

    // Writes out what is buffered, forces it onto the disk when asked, and closes. Returns
    // the first error since attach, empty when every byte was written.
    [[nodiscard]] std::string close(bool syncToDisk);

    // Records an error of the caller's own (a failed open): the file counts as failed.
    void fail(std::string error);

private:
    bool flushBuffer();
    void failWithErrno(const char* what);

    int m_fd = -1;
    std::string m_buffer;
    std::string m_name;
    std::string m_error;
};

// Writes all the bytes to the descriptor, as write(2) allows; false with errno set on failure.
bool WriteAll(int fd, std::string_view bytes);

// For tests of a full disk: after this many more bytes every write fails with ENOSPC (the
// write that crosses the limit writes what fits). Nothing turns it back on.
void FailWritesAfterForTesting(std::optional<std::uint64_t> bytes);

} // namespace taviq::common
