// SPDX-License-Identifier: GPL-3.0-or-later
#include "deferred_names.h"

#include "common/text_copy.h"

namespace taviq::script {

// Checks wait in a ring of kAhead slots: insert and require queue through ask, which first runs
// the oldest check when the ring is full, and doOldest tests it against m_names. A failure
// returned here therefore belongs to an earlier call, not to the name just passed. Callers must
// finish with drain, or the checks still waiting are never done.
std::optional<DeferredNames::Failure> DeferredNames::insert(std::string_view name, std::int32_t lineNumber,
                                                            std::string_view line, std::int16_t duplicateError) {
    return ask(true, name, lineNumber, line, duplicateError);
}

// Unlike in insert, an error number of 0 silences nothing: a missing name still comes back as a
// failure.
std::optional<DeferredNames::Failure> DeferredNames::require(std::string_view name, std::int32_t lineNumber,
                                                             std::string_view line, std::int16_t missingError) {
    return ask(false, name, lineNumber, line, missingError);
}

std::optional<DeferredNames::Failure> DeferredNames::ask(bool insert, std::string_view name, std::int32_t lineNumber,
                                                         std::string_view line, std::int16_t errorCode) {
    std::optional<Failure> failed;
    // With m_first 5 and 16 waiting, doOldest leaves 6 and 15, so the new check takes slot (6 +
    // 15) % 16 = 5, just freed. It is queued even when the old one failed.
    if (m_count == kAhead) {
        failed = doOldest();
    }
    Pending& pending = m_pending[(m_first + m_count++) % kAhead];
    // Cut before hashing, so that hash and stored bytes agree; names alike in their first 80
    // characters count as one.
    name = name.substr(0, kLongestName);
    pending.hash = NameHash(name);
    pending.failure.errorCode = errorCode;
    pending.failure.lineNumber = lineNumber;
    line = line.substr(0, kKeptLine);
    common::CopyText(pending.failure.line.data(), line.data(), line.size());
    pending.failure.lineLength = static_cast<std::uint8_t>(line.size());
    pending.insert = insert;
    pending.length = static_cast<std::uint8_t>(name.size());
    common::CopyText(pending.name.data(), name.data(), name.size());
    m_names.prefetch(pending.hash);
    return failed;
}

std::optional<DeferredNames::Failure> DeferredNames::doOldest() {
    // The reference outlives the slot's release, since only a later ask overwrites it.
    const Pending& pending = m_pending[m_first];
    m_first = (m_first + 1) % kAhead;
    --m_count;
    const std::string_view name(pending.name.data(), pending.length);
    bool failed = false;
    if (pending.insert) {
        m_lastWasNew = m_names.insert(name, pending.hash);
        failed = !m_lastWasNew && pending.failure.errorCode != 0;
    } else {
        failed = !m_names.contains(name, pending.hash);
    }
    if (failed) {
        return pending.failure;
    }
    return std::nullopt;
}

// Stops at the first failure with later checks still queued; another call resumes there.
std::optional<DeferredNames::Failure> DeferredNames::drain() {
    while (m_count > 0) {
        if (std::optional<Failure> failed = doOldest()) {
            return failed;
        }
    }
    return std::nullopt;
}

} // namespace taviq::script
