// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The progress line of an export on a terminal: shown only once the export has taken a
// second, so that short files are written without it, and wiped when the export ends.

#include "sender/audio_export.h"

#include <chrono>
#include <cstdio>
#include <string>

namespace taviq::cli {

class AudioProgress final : public sender::ExportProgress {
public:
    AudioProgress(std::FILE* terminal, std::string name);
    ~AudioProgress() override;
    AudioProgress(const AudioProgress&) = delete;
    AudioProgress& operator=(const AudioProgress&) = delete;

    bool progress(std::int64_t samplesDone, std::int64_t samplesTotal) override;

private:
    std::FILE* m_terminal; // nullptr when the output is not a terminal
    std::string m_name;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    int m_shown = -1; // the percentage on the line, -1 before the line is shown
};

} // namespace taviq::cli
