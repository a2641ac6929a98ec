// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text file's bytes for the sender, read from its start in parts of a fixed size, so that
// a text of any length is sent in that much memory. The file is one opened by
// common::OpenForReading and found readable by common::ReadRefusal; it can be read again from
// its start by another FilePieces.

#include "sender/send_text.h"

#include <cstdint>
#include <string>
#include <vector>

namespace taviq::sender {

class FilePieces final : public ByteSource {
public:
    // The descriptor stays the caller's; reading stops with an error past `limit` bytes.
    FilePieces(int fd, std::uint64_t limit, std::size_t partSize = std::size_t{64} << 10);

    std::string_view nextPiece() override;

    // Why reading stopped early (a read error, or the file grew past the limit); empty when
    // the whole file was read.
    const std::string& error() const { return m_error; }

private:
    int m_fd;
    std::uint64_t m_limit;
    std::uint64_t m_read = 0;
    std::vector<char> m_part;
    std::string m_error;
};

} // namespace taviq::sender
