// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/audio_progress.h"

#include <unistd.h>

namespace taviq::cli {

// Keeps a percentage line on a terminal, rewriting it in place as samples are reported and wiping
// it on destruction; it never asks the export to stop.
AudioProgress::AudioProgress(std::FILE* terminal, std::string name)
    : m_terminal(terminal && ::isatty(::fileno(terminal)) ? terminal : nullptr), m_name(std::move(name)) {}

AudioProgress::~AudioProgress() {
    if (m_terminal && m_shown >= 0) {
        std::fputs("\r\033[K", m_terminal);
        std::fflush(m_terminal);
    }
}

bool AudioProgress::progress(std::int64_t samplesDone, std::int64_t samplesTotal) {
    if (!m_terminal || samplesTotal <= 0) {
        return true;
    }
    if (m_shown < 0 && std::chrono::steady_clock::now() - m_start < std::chrono::seconds(1)) {
        return true;
    }
    // The multiplication comes first: 441 of 44100 samples give 1, while dividing first would give
    // 0.
    const int percent = static_cast<int>(samplesDone * 100 / samplesTotal);
    // Calls within the same whole percent write nothing.
    if (percent != m_shown) {
        m_shown = percent;
        std::fprintf(m_terminal, "\rtaviq: writing %s %3d%%", m_name.c_str(), percent);
        std::fflush(m_terminal);
    }
    return true;
}

} // namespace taviq::cli
