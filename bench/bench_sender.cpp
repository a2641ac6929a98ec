// SPDX-License-Identifier: GPL-3.0-or-later
// The sender on a practice file of 26 QSOs of the sample scripts at 20/15 wpm: rendering the
// samples alone, and the whole export to WAV. The counter x_real_time is the seconds of audio
// made per second of work.

#include "qso/qso_run.h"
#include "sender/audio_export.h"
#include "sender/morse_timeline.h"
#include "sender/tone_renderer.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <unistd.h>

using namespace taviq;

namespace {

// Two benchmarks turn the same generated practice text into sound, one timing the renderer alone
// and one the path from text to WAV file. The text comes from a QSO generation run once, with
// SilentUi taking the place of the user. Both parse it at 20/15 wpm. The first builds its timeline
// before the loop and reuses it, while the second parses and exports in each iteration. After the
// loop each hands a timeline to setRealTime, which reports audio length and speed.
struct SilentUi final : qso::MessageOwner, qso::MissingPrompt, qso::NumberDisplay, qso::QsoCounter {
    void showError(const std::string&) override {}
    int ask(const std::string&) override { return Ignore; }
    void showNumber(const std::string&) override {}
    void moveTo(int) override {}
    qso::QsoRunUi ui() { return {*this, *this, *this}; }
};

// Generated on the first call and kept, so later calls return the same bytes. The render benchmark
// calls it before its loop, which leaves the generation out of its timing.
const std::string& practiceFile() {
    static const std::string text = [] {
        settings::ProgramSettings settings;
        settings.Phrases = TAVIQ_DIST_DIR "/TAVIQ.PHR";
        settings.Topics = TAVIQ_DIST_DIR "/TAVIQ.TOP";
        settings.EmbedSpeedCodes = 1;
        settings.CharacterSpeed.setPosition(20);
        settings.CodeSpeed.setPosition(15);
        SilentUi ui;
        // The seed is fixed so that runs work on the same draws and their timings can be compared.
        common::Random random(42);
        qso::StringWriter out;
        qso::RunQsoGeneration(settings, 26, 9, out, ui.ui(), ui, random);
        return out.bytes();
    }();
    return text;
}

void setRealTime(benchmark::State& state, const sender::MorseTimeline& timeline) {
    // The cast keeps the fraction of a second: 66150 samples at 44100 give 1.5, not 1.
    const double seconds = static_cast<double>(timeline.totalSamples()) / timeline.sampleRate();
    state.counters["audio_s"] = seconds;
    // kIsRate divides by the measured time: 60 s of audio made 10 times in 2 s of work gives 300.
    state.counters["x_real_time"] =
        benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RenderPracticeFile(benchmark::State& state) {
    const sender::SendText text = sender::ParseSendText(practiceFile(), {20, 15});
    const sender::MorseTimeline timeline(text, 44100);
    std::vector<std::int16_t> piece(16384);
    for (auto _ : state) {
        // A renderer is used up once render returns 0, so each iteration needs a new one.
        sender::ToneRenderer renderer(timeline, {});
        while (renderer.render(piece.data(), piece.size()) > 0) {
            benchmark::DoNotOptimize(piece.data());
        }
    }
    setRealTime(state, timeline);
}
BENCHMARK(BM_RenderPracticeFile)->Unit(benchmark::kMillisecond);

void BM_ExportPracticeFileToWav(benchmark::State& state) {
    // The process id keeps two benchmarks running at once from writing the same file.
    const std::filesystem::path target =
        std::filesystem::temp_directory_path() / ("bench_sender_" + std::to_string(::getpid()) + ".wav");
    for (auto _ : state) {
        const sender::SendText text = sender::ParseSendText(practiceFile(), {20, 15});
        benchmark::DoNotOptimize(sender::ExportAudio(text, {}, sender::AudioFormat::Wav, target));
    }
    setRealTime(state, sender::MorseTimeline(sender::ParseSendText(practiceFile(), {20, 15}), 44100));
    std::filesystem::remove(target);
}
BENCHMARK(BM_ExportPracticeFileToWav)->Unit(benchmark::kMillisecond);

} // namespace
