// SPDX-License-Identifier: GPL-3.0-or-later
#include "sender/audio_export.h"

#include "common/file_save.h"
#include "sender/band_renderer.h"
#include "sender/morse_timeline.h"
#include "sender/tone_renderer.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <sndfile.h>
#include <sys/stat.h>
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

// The file libsndfile encodes into, through our own calls: every write is checked, and the
// first failure is kept with its reason, where libsndfile would lose it (its MP3 and Ogg
// writers go on after a full disk, its FLAC writer names a decoder).
struct SoundSink {
    int fd = -1;
    std::string error;
};

sf_count_t sinkLength(void* data) {
    struct stat status {};
    return ::fstat(static_cast<SoundSink*>(data)->fd, &status) == 0 ? status.st_size : -1;
}

sf_count_t sinkSeek(sf_count_t offset, int whence, void* data) {
    return ::lseek(static_cast<SoundSink*>(data)->fd, offset, whence);
}

sf_count_t sinkRead(void* buffer, sf_count_t count, void* data) {
    const ssize_t n = ::read(static_cast<SoundSink*>(data)->fd, buffer, static_cast<std::size_t>(count));
    return n < 0 ? 0 : n;
}

sf_count_t sinkWrite(const void* buffer, sf_count_t count, void* data) {
    auto* sink = static_cast<SoundSink*>(data);
    if (!sink->error.empty()) {
        return 0;
    }
    if (!common::WriteAll(sink->fd, {static_cast<const char*>(buffer), static_cast<std::size_t>(count)})) {
        sink->error = std::strerror(errno);
        return 0;
    }
    return count;
}

sf_count_t sinkTell(void* data) {
    return ::lseek(static_cast<SoundSink*>(data)->fd, 0, SEEK_CUR);
}

SF_VIRTUAL_IO g_sinkCalls{sinkLength, sinkSeek, sinkRead, sinkWrite, sinkTell};

// A constant 16 kbit/s, as ebook2cw writes, or 32 at 32 kHz and above, the least MPEG-1 takes.
// Measured on code groups at 20 wpm, this keeps the noise inside the marks (outside 50 Hz of
// the tone) at -61 to -68 dB, at ebook2cw's size or less; the encoder's lowest variable rate
// left it at -33 dB, a rough tone on headphones. libsndfile spreads the compression level
// evenly over the bit rates of the layer that the sample rate calls for.
void setMp3BitRate(SNDFILE* sound, int sampleRate) {
    struct Layer {
        int lowestRate, lowestKbps, highestKbps;
    };
    static constexpr Layer kLayers[] = {{32000, 32, 320}, {16000, 8, 160}, {0, 8, 64}};
    const Layer& layer = *std::find_if(std::begin(kLayers), std::end(kLayers),
                                       [sampleRate](const Layer& l) { return sampleRate >= l.lowestRate; });
    const double kbps = sampleRate >= 32000 ? 32.0 : 16.0;
    int mode = SF_BITRATE_MODE_CONSTANT;
    double compression = (layer.highestKbps - kbps) / (layer.highestKbps - layer.lowestKbps);
    sf_command(sound, SFC_SET_BITRATE_MODE, &mode, sizeof mode);
    sf_command(sound, SFC_SET_COMPRESSION_LEVEL, &compression, sizeof compression);
}

// An unnamed file for the encoder where the output cannot seek (a FIFO, a device, a pipe to
// standard output): the encoded sound is then copied through. -1 with errno set.
int openSpoolFile() {
    const fs::path folder = fs::temp_directory_path();
    const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
        return fd;
    }
    std::string name = (folder / "taviq-sound-XXXXXX").string();
    const int named = ::mkstemp(name.data());
    if (named >= 0) {
        ::unlink(name.c_str());
    }
    return named;
}

// Closes the spool file on every way out.
struct SpoolFile {
    int fd = -1;
    ~SpoolFile() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// Renders the whole text into the open sound file.
template <class Renderer>
ExportResult writeSamples(SNDFILE* sound, SoundSink& sink, Renderer& renderer, ExportProgress* progress) {
    std::vector<std::int16_t> piece(kPieceSamples);
    while (!renderer.atEnd()) {
        const std::size_t n = renderer.render(piece.data(), piece.size());
        if (sf_write_short(sound, piece.data(), static_cast<sf_count_t>(n)) != static_cast<sf_count_t>(n) ||
            !sink.error.empty()) {
            return {ExportResult::Failed, sf_strerror(sound)};
        }
        if (progress && !progress->progress(renderer.position(), renderer.totalSamples())) {
            return {ExportResult::Cancelled, {}};
        }
    }
    return {};
}

// Sets the encoder up for the format, renders the whole text into the sink and lets the
// encoder finish the file. An error names the file as the user knows it.
ExportResult encode(SoundSink& sink, SF_INFO info, AudioFormat format, const std::string& shown,
                    const std::function<ExportResult(SNDFILE*)>& render) {
    SNDFILE* sound = sf_open_virtual(&g_sinkCalls, SFM_WRITE, &info, &sink);
    const auto failed = [&shown, &sink](const std::string& reason) {
        return ExportResult{ExportResult::Failed,
                            "Could not write " + shown + ": " + (sink.error.empty() ? reason : sink.error)};
    };
    if (!sound) {
        return failed(sf_strerror(nullptr));
    }
    if (format == AudioFormat::Mp3) {
        setMp3BitRate(sound, info.samplerate);
    }
    ExportResult result = render(sound);
    if (result.status == ExportResult::Failed) {
        result = failed(result.error);
    }
    if ((sf_close(sound) != 0 || !sink.error.empty()) && result.status == ExportResult::Written) {
        result = failed("the encoder could not finish the file");
    }
    return result;
}

// Copies the finished spool file into the save, from its start.
void copyInto(common::FileSave& save, int spool) {
    if (::lseek(spool, 0, SEEK_SET) != 0) {
        save.output().fail("Could not write " + save.shownName() + ": " + std::strerror(errno));
        return;
    }
    std::vector<char> buffer(std::size_t{1} << 16);
    for (;;) {
        const ssize_t n = ::read(spool, buffer.data(), buffer.size());
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            save.output().fail("Could not write " + save.shownName() + ": " + std::strerror(errno));
            return;
        }
        if (n == 0 || !save.write({buffer.data(), static_cast<std::size_t>(n)})) {
            return;
        }
    }
}

// Writes the sound file at the format's rate, with what render writes into it, through the
// shared file save.
ExportResult exportWith(const ToneShape& shape, AudioFormat format, const fs::path& target,
                        const std::function<ExportResult(SNDFILE*, SoundSink&, const ToneShape&)>& render) {
    ToneShape encoded = shape;
    encoded.SampleRate = EncodingRate(format, shape.SampleRate);
    SF_INFO info{};
    info.samplerate = encoded.SampleRate;
    info.channels = 1;
    info.format = sndfileFormat(format);

    common::FileSave save(target, "sound file");
    if (std::string error = save.open(); !error.empty()) {
        return {ExportResult::Failed, std::move(error)};
    }
    // A FIFO, a device or a pipe takes the bytes as they come, but an encoder goes back to
    // finish its header: it writes into an unnamed file first.
    SpoolFile spool{save.writesThrough() ? openSpoolFile() : -1};
    SoundSink sink;
    sink.fd = save.writesThrough() ? spool.fd : save.output().descriptor();
    if (sink.fd < 0) {
        const std::string error = "Could not write " + save.shownName() + ": " + std::strerror(errno);
        save.cancel();
        return {ExportResult::Failed, error};
    }
    ExportResult result =
        encode(sink, info, format, save.shownName(), [&](SNDFILE* sound) { return render(sound, sink, encoded); });
    if (result.status != ExportResult::Written) {
        save.cancel();
        return result;
    }
    if (save.writesThrough()) {
        copyInto(save, spool.fd);
    }
    if (std::string error = save.commit(); !error.empty()) {
        return {ExportResult::Failed, std::move(error)};
    }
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
    static constexpr std::array kMp3Rates{8000, 11025, 12000, 16000, 22050, 24000, 32000, 44100, 48000};
    const auto raise = [sampleRate](const auto& rates) {
        const auto found = std::lower_bound(rates.begin(), rates.end(), sampleRate);
        return found == rates.end() ? rates.back() : *found;
    };
    switch (format) {
    case AudioFormat::Opus:
        // Its own rate: at 8 or 16 kHz a high tone overshoots full scale when decoded.
        return 48000;
    case AudioFormat::Mp3:
        return raise(kMp3Rates);
    default:
        return sampleRate;
    }
}

ExportResult ExportAudio(const SendText& text, const ToneShape& shape, AudioFormat format, const fs::path& target,
                         ExportProgress* progress, const OnAir* air) {
    if (air && !air->Conditions.isOff()) {
        HeldText held(text, air->Overs);
        return ExportAudio(held, air->Conditions, shape, format, target, progress);
    }
    HeldCharacters counted(text.Characters);
    const double seconds = SendingSeconds(counted);
    HeldCharacters characters(text.Characters);
    return ExportAudio(characters, seconds, shape, format, target, progress);
}

ExportResult ExportAudio(KeyedText& text, const BandConditions& conditions, const ToneShape& shape, AudioFormat format,
                         const fs::path& target, ExportProgress* progress) {
    return exportWith(shape, format, target, [&](SNDFILE* sound, SoundSink& sink, const ToneShape& encoded) {
        BandRenderer renderer(text, encoded, conditions);
        return writeSamples(sound, sink, renderer, progress);
    });
}

ExportResult ExportAudio(CharacterSource& characters, double seconds, const ToneShape& shape, AudioFormat format,
                         const fs::path& target, ExportProgress* progress) {
    return exportWith(shape, format, target, [&](SNDFILE* sound, SoundSink& sink, const ToneShape& encoded) {
        TimelineStream elements(characters, encoded.SampleRate);
        ToneRenderer renderer(elements, SampleAt(seconds, encoded.SampleRate), encoded);
        return writeSamples(sound, sink, renderer, progress);
    });
}

} // namespace taviq::sender
