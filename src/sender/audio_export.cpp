#include "sender/audio_export.h"

#include "common/file_ops.h"
#include "common/file_save.h"
#include "sender/band_renderer.h"
#include "sender/morse_timeline.h"
#include "sender/tone_renderer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <sndfile.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace taviq::sender {

namespace {

constexpr std::size_t kPieceSamples = 16384;

int sndfileFormat(AudioFormat format) {
    switch (format) {
    case AudioFormat::Wav:
        return SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    case AudioFormat::Flac:
        return SF_FORMAT_FLAC | SF_FORMAT_PCM_16;
    case AudioFormat::OggVorbis:
        return SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    case AudioFormat::Opus:
        return SF_FORMAT_OGG | SF_FORMAT_OPUS;
    case AudioFormat::Mp3:
        return SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
    }
    return 0;
}

std::string lowerExtension(const fs::path& path) {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return extension;
}

// Closes the descriptor on every path; the temporary file goes unless it was renamed.
class TemporaryFile {
public:
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    explicit TemporaryFile(const fs::path& target) : m_fd(m_file.create(target, common::ModeForReplacing(target))) {}
    ~TemporaryFile() { closeFile(); }
    int fd() const { return m_fd; }
    const fs::path& path() const { return m_file.path(); }
    bool closeFile() {
        const bool closed = m_fd < 0 || ::close(m_fd) == 0;
        m_fd = -1;
        return closed;
    }
    void keep() { m_file.release(); }

private:
    common::TemporaryFile m_file;
    int m_fd;
};

std::string failure(const std::string& what, const fs::path& path, const std::string& reason) {
    return what + " " + path.string() + ": " + reason;
}

// Renders the whole text into the open sound file.
template <class Renderer>
ExportResult writeSamples(SNDFILE* sound, Renderer& renderer, const fs::path& target, ExportProgress* progress) {
    std::vector<std::int16_t> piece(kPieceSamples);
    while (!renderer.atEnd()) {
        const std::size_t n = renderer.render(piece.data(), piece.size());
        if (sf_write_short(sound, piece.data(), static_cast<sf_count_t>(n)) != static_cast<sf_count_t>(n)) {
            return {ExportResult::Failed, failure("Could not write", target, sf_strerror(sound))};
        }
        if (progress && !progress->progress(renderer.position(), renderer.totalSamples())) {
            return {ExportResult::Cancelled, {}};
        }
    }
    return {};
}

// Sets the encoder up for the format, renders the whole text into the open sound file and
// closes it.
ExportResult encode(SNDFILE* sound, AudioFormat format, const fs::path& target,
                    const std::function<ExportResult(SNDFILE*)>& render) {
    if (format == AudioFormat::Mp3) {
        // The encoder's lowest variable rate: it encodes twice as fast as its constant rate,
        // and a pure tone needs few bits.
        int mode = SF_BITRATE_MODE_VARIABLE;
        double compression = 1.0;
        sf_command(sound, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
        sf_command(sound, SFC_SET_COMPRESSION_LEVEL, &compression, sizeof compression);
    }
    ExportResult result = render(sound);
    if (sf_close(sound) != 0 && result.status == ExportResult::Written) {
        result = {ExportResult::Failed, failure("Could not write", target, "the encoder could not finish the file")};
    }
    return result;
}

// Writes the sound file at the format's rate, with what render writes into it.
ExportResult exportWith(const ToneShape& shape, AudioFormat format, const fs::path& target,
                        const std::function<ExportResult(SNDFILE*, const ToneShape&)>& render) {
    ToneShape encoded = shape;
    encoded.SampleRate = EncodingRate(format, shape.SampleRate);
    const auto renderEncoded = [&render, &encoded](SNDFILE* sound) { return render(sound, encoded); };
    SF_INFO info{};
    info.samplerate = encoded.SampleRate;
    info.channels = 1;
    info.format = sndfileFormat(format);

    // A link the user chose is written at its target, so that it stays a link.
    fs::path destination = target;
    std::error_code ec;
    if (fs::is_symlink(fs::symlink_status(target, ec))) {
        destination = fs::weakly_canonical(target, ec);
        if (ec) {
            return {ExportResult::Failed, failure("Could not follow the link", target, ec.message())};
        }
    }
    // A device or a pipe is written through: a rename would replace the node itself.
    const fs::file_status status = fs::status(destination, ec);
    if (fs::exists(status) && !fs::is_regular_file(status) && !fs::is_directory(status)) {
        SNDFILE* sound = sf_open(destination.c_str(), SFM_WRITE, &info);
        if (!sound) {
            return {ExportResult::Failed, failure("Could not write", target, sf_strerror(nullptr))};
        }
        return encode(sound, format, target, renderEncoded);
    }

    TemporaryFile file(destination);
    if (file.fd() < 0) {
        return {ExportResult::Failed, failure("Could not create a temporary file for", target, std::strerror(errno))};
    }
    SNDFILE* sound = sf_open_fd(file.fd(), SFM_WRITE, &info, SF_FALSE);
    if (!sound) {
        return {ExportResult::Failed, failure("Could not write", target, sf_strerror(nullptr))};
    }
    ExportResult result = encode(sound, format, target, renderEncoded);
    if (result.status != ExportResult::Written) {
        return result;
    }
    if (::fsync(file.fd()) != 0 || !file.closeFile()) {
        return {ExportResult::Failed, failure("Could not write", target, std::strerror(errno))};
    }
    if (::rename(file.path().c_str(), destination.c_str()) != 0) {
        return {ExportResult::Failed, failure("Could not replace", target, std::strerror(errno))};
    }
    file.keep();
    return result;
}

} // namespace

std::optional<AudioFormat> FormatForPath(const fs::path& path) {
    const std::string extension = lowerExtension(path);
    if (extension == ".wav") {
        return AudioFormat::Wav;
    }
    if (extension == ".flac") {
        return AudioFormat::Flac;
    }
    if (extension == ".ogg") {
        return AudioFormat::OggVorbis;
    }
    if (extension == ".opus") {
        return AudioFormat::Opus;
    }
    if (extension == ".mp3") {
        return AudioFormat::Mp3;
    }
    return std::nullopt;
}

int EncodingRate(AudioFormat format, int sampleRate) {
    static constexpr std::array kOpusRates{8000, 12000, 16000, 24000, 48000};
    static constexpr std::array kMp3Rates{8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
    const auto raise = [sampleRate](const auto& rates) {
        const auto found = std::lower_bound(rates.begin(), rates.end(), sampleRate);
        return found == rates.end() ? rates.back() : *found;
    };
    switch (format) {
    case AudioFormat::Opus:
        return raise(kOpusRates);
    case AudioFormat::Mp3:
        return raise(kMp3Rates);
    default:
        return sampleRate;
    }
}

ExportResult ExportAudio(const SendText& text, const ToneShape& shape, AudioFormat format, const fs::path& target,
                         ExportProgress* progress, const OnAir* air) {
    if (air && !air->Conditions.isOff()) {
        return exportWith(shape, format, target, [&](SNDFILE* sound, const ToneShape& encoded) {
            BandRenderer renderer(text, air->Overs, encoded, air->Conditions);
            return writeSamples(sound, renderer, target, progress);
        });
    }
    HeldCharacters counted(text.Characters);
    const double seconds = SendingSeconds(counted);
    HeldCharacters characters(text.Characters);
    return ExportAudio(characters, seconds, shape, format, target, progress);
}

ExportResult ExportAudio(CharacterSource& characters, double seconds, const ToneShape& shape, AudioFormat format,
                         const fs::path& target, ExportProgress* progress) {
    return exportWith(shape, format, target, [&](SNDFILE* sound, const ToneShape& encoded) {
        TimelineStream elements(characters, encoded.SampleRate);
        ToneRenderer renderer(elements, SampleAt(seconds, encoded.SampleRate), encoded);
        return writeSamples(sound, renderer, target, progress);
    });
}

} // namespace taviq::sender
