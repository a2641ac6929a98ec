// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender/file_text.h"

namespace taviq::sender {

// Serves characters and overs by number from two independent passes over one descriptor, each with
// its own FilePieces. Each pass moves forward on demand, keeps only its latest results, and starts
// afresh when asked for something it has dropped. The first error from either pass is the one
// kept.
FileText::FileText(int fd, std::uint64_t limit, Speeds speeds, std::optional<Speeds> fixedSpeeds, std::size_t partSize)
    : m_fd(fd), m_limit(limit), m_partSize(partSize), m_speeds(speeds), m_fixedSpeeds(fixedSpeeds) {}

FileText::~FileText() = default;

void FileText::keepError(const FilePieces& pieces) {
    if (m_error.empty()) {
        m_error = pieces.error();
    }
}

const SentCharacter* FileText::character(std::size_t index) {
    // After five characters are read, number 4 is still at hand, while number 3 means a new
    // reading from the start.
    if (!m_reader || index + 1 < m_characters) {
        // The reader goes first because it was built on the byte source that the next line
        // replaces.
        m_reader.reset();
        m_characterBytes = std::make_unique<FilePieces>(m_fd, m_limit, m_partSize);
        m_reader = std::make_unique<SendTextReader>(*m_characterBytes, m_speeds, m_fixedSpeeds);
        m_characters = 0;
        m_charactersEnded = false;
    }
    while (m_characters <= index && !m_charactersEnded) {
        if (m_reader->next(m_character)) {
            ++m_characters;
        } else {
            m_charactersEnded = true;
            keepError(*m_characterBytes);
        }
    }
    // Past the end the count stops short of the number asked for, which gives null.
    return index + 1 == m_characters ? &m_character : nullptr;
}

const Over* FileText::over(std::size_t index) {
    if (!m_finder || index < m_firstOver) {
        m_finder = std::make_unique<OverFinder>();
        m_overBytes = std::make_unique<FilePieces>(m_fd, m_limit, m_partSize);
        m_overs.clear();
        m_firstOver = 0;
        m_oversEnded = false;
    }
    while (m_firstOver + m_overs.size() <= index && !m_oversEnded) {
        const std::string_view piece = m_overBytes->nextPiece();
        if (piece.empty()) {
            m_finder->finish(m_ended);
            m_oversEnded = true;
            keepError(*m_overBytes);
        } else {
            m_finder->add(piece, m_ended);
        }
        // Adding at a deque's end leaves pointers to its elements valid, so an over handed out
        // earlier survives this.
        m_overs.insert(m_overs.end(), std::make_move_iterator(m_ended.begin()), std::make_move_iterator(m_ended.end()));
        m_ended.clear();
    }
    // The one before is kept: a keyer looks at an over and the one after it.
    while (m_firstOver + 1 < index && !m_overs.empty()) {
        // Asking two past the last over empties the deque, and a later request for an earlier one
        // reads the file again.
        m_overs.pop_front();
        ++m_firstOver;
    }
    return index - m_firstOver < m_overs.size() ? &m_overs[index - m_firstOver] : nullptr;
}

} // namespace taviq::sender
