// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Writes the Morse audio of a text to a sound file: WAV, FLAC, Ogg Vorbis, Ogg Opus or MP3,
// chosen by the file's extension, encoded by libsndfile. The file is saved by the shared
// writer: beside the target under a temporary name and renamed into place when complete, so a
// failure or a cancel leaves an earlier file as it was; a read-only file is refused, a link is
// written at its target, and a FIFO, a device or standard output is written through.

#include "sender/band_conditions.h"
#include "sender/keyed_text.h"
#include "sender/over_rule.h"
#include "sender/send_text.h"
#include "sender/tone_shape.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace taviq::sender {

enum class AudioFormat { Wav, Flac, OggVorbis, Opus, Mp3 };

// The format the extension names (.wav, .flac, .ogg, .opus, .mp3, any case).
std::optional<AudioFormat> FormatForPath(const std::filesystem::path& path);

// The sample rate a format is written at: Opus always at 48 kHz, its own rate; MP3 takes only
// its nine rates, so a rate between them is raised to the next one it takes.
int EncodingRate(AudioFormat format, int sampleRate);

// Told how far the export is; returning false cancels it.
class ExportProgress {
public:
    virtual ~ExportProgress() = default;
    virtual bool progress(std::int64_t samplesDone, std::int64_t samplesTotal) = 0;
};

struct ExportResult {
    enum Status { Written, Cancelled, Failed };
    Status status = Written;
    std::string error; // for Failed
};

// The band conditions a text is sent in, and its overs, which tell its stations apart.
struct OnAir {
    BandConditions Conditions;
    std::vector<Over> Overs;
};

// With no conditions, or conditions all off, the clean sender's sound. The error of a failed
// export names the file and the reason: "Could not write the sound file K.mp3: No space left
// on device".
[[nodiscard]] ExportResult ExportAudio(const SendText& text, const ToneShape& shape, AudioFormat format,
                                       const std::filesystem::path& target, ExportProgress* progress = nullptr,
                                       const OnAir* air = nullptr);
// A text sent on the air: a text read as it is sent (FileText) keeps only a piece of it in
// memory.
[[nodiscard]] ExportResult ExportAudio(KeyedText& text, const BandConditions& conditions, const ToneShape& shape,
                                       AudioFormat format, const std::filesystem::path& target,
                                       ExportProgress* progress = nullptr);
// The clean sound of a text read as it is written, which takes `seconds` to send (SendingSeconds of
// the same characters): only a piece of it is ever in memory.
[[nodiscard]] ExportResult ExportAudio(CharacterSource& characters, double seconds, const ToneShape& shape,
                                       AudioFormat format, const std::filesystem::path& target,
                                       ExportProgress* progress = nullptr);

} // namespace taviq::sender
