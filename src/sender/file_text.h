// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A text file keyed as it is read: its characters and its overs come from two readings of
// the file that go on side by side, each a part at a time, and going back to an earlier
// character reads again from the start. So a text of any length is sent on the air in the
// memory of a few parts and an over.

#include "sender/file_pieces.h"
#include "sender/keyed_text.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>

namespace taviq::sender {

class FileText final : public KeyedText {
public:
    // The file as FilePieces takes it; the speeds as SendTextReader takes them.
    FileText(int fd, std::uint64_t limit, Speeds speeds, std::optional<Speeds> fixedSpeeds = std::nullopt,
             std::size_t partSize = std::size_t{64} << 10);
    ~FileText() override;

    const SentCharacter* character(std::size_t index) override;
    const Over* over(std::size_t index) override;

    // Why a reading stopped early, as FilePieces tells it; empty while every reading is whole.
    const std::string& error() const { return m_error; }

private:
    void keepError(const FilePieces& pieces);

    int m_fd;
    std::uint64_t m_limit;
    std::size_t m_partSize;
    Speeds m_speeds;
    std::optional<Speeds> m_fixedSpeeds;
    std::string m_error;

    std::unique_ptr<FilePieces> m_characterBytes;
    std::unique_ptr<SendTextReader> m_reader;
    SentCharacter m_character;
    std::size_t m_characters = 0; // read so far by m_reader, m_character the last
    bool m_charactersEnded = false;

    std::unique_ptr<FilePieces> m_overBytes;
    std::unique_ptr<OverFinder> m_finder;
    std::vector<Over> m_ended;
    std::deque<Over> m_overs; // the ones kept, from number m_firstOver on
    std::size_t m_firstOver = 0;
    bool m_oversEnded = false;
};

} // namespace taviq::sender
