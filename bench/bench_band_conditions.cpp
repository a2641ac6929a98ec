// SPDX-License-Identifier: GPL-3.0-or-later
// The sender with every band condition on (two operators, fists, noise, crashes, fading and
// QRM) exporting a practice file of the sample scripts to WAV, against real time on one core.
// The counter x_real_time is the seconds of audio made per second of work; rss_growth_kb is
// how much the process grew while exporting, which stays the same for a text eight times as
// long: nothing the renderer keeps grows with the text, nor, read from its file as it is
// sent, the text itself.

#include "common/bounded_read.h"
#include "qso/qso_run.h"
#include "sender/audio_export.h"
#include "sender/band_renderer.h"
#include "sender/file_text.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

using namespace taviq;

namespace {

struct SilentUi final : qso::MessageOwner, qso::MissingPrompt, qso::NumberDisplay, qso::QsoCounter {
    void showError(const std::string&) override {}
    int ask(const std::string&) override { return Ignore; }
    void showNumber(const std::string&) override {}
    void moveTo(int) override {}
    qso::QsoRunUi ui() { return {*this, *this, *this}; }
};

std::string practiceFile(int qsos) {
    settings::ProgramSettings settings;
    settings.Phrases = TAVIQ_DIST_DIR "/TAVIQ.PHR";
    settings.Topics = TAVIQ_DIST_DIR "/TAVIQ.TOP";
    settings.EmbedSpeedCodes = 1;
    settings.CharacterSpeed.setPosition(20);
    settings.CodeSpeed.setPosition(15);
    SilentUi ui;
    common::Random random(42);
    qso::StringWriter out;
    qso::RunQsoGeneration(settings, qsos, 9, out, ui.ui(), ui, random);
    return out.bytes();
}

sender::BandConditions everythingOn() {
    sender::BandConditions conditions;
    conditions.Operators = 2;
    conditions.FistLow = 10;
    conditions.FistHigh = 60;
    conditions.Noise = true;
    conditions.SignalToNoise = 10;
    conditions.Crashes = 10;
    conditions.FadingDepth = 10;
    conditions.FadingPeriod = 8;
    conditions.Qrm = true;
    conditions.QrmLevel = -6;
    conditions.QrmOffset = 250;
    conditions.Seed = 7;
    return conditions;
}

long maxResidentKb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Arg: the number of QSOs of the practice file, each some eight minutes long.
void BM_ExportEverythingOnToWav(benchmark::State& state) {
    const std::string bytes = practiceFile(static_cast<int>(state.range(0)));
    const sender::SendText text = sender::ParseSendText(bytes, {20, 15});
    const sender::OnAir air{everythingOn(), sender::FindOvers(bytes)};
    const std::filesystem::path target =
        std::filesystem::temp_directory_path() / ("bench_band_" + std::to_string(::getpid()) + ".wav");
    const long before = maxResidentKb();
    for (auto _ : state) {
        benchmark::DoNotOptimize(sender::ExportAudio(text, {}, sender::AudioFormat::Wav, target, nullptr, &air));
    }
    const double seconds =
        static_cast<double>(sender::BandRenderer(text, air.Overs, {}, air.Conditions).totalSamples()) / 44100;
    state.counters["audio_s"] = seconds;
    state.counters["x_real_time"] =
        benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["text_kb"] = static_cast<double>(bytes.size()) / 1024;
    state.counters["rss_growth_kb"] = static_cast<double>(maxResidentKb() - before);
    std::filesystem::remove(target);
}
BENCHMARK(BM_ExportEverythingOnToWav)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// As above, with the text read from its file as it is sent, as taviq audio sends it: the
// overs and the characters come a part at a time, so the growth stays that of the renderer.
void BM_ExportFileEverythingOnToWav(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path();
    const std::filesystem::path source = folder / ("bench_band_" + std::to_string(::getpid()) + ".txt");
    const std::filesystem::path target = folder / ("bench_band_" + std::to_string(::getpid()) + ".wav");
    std::size_t size = 0;
    {
        const std::string bytes = practiceFile(static_cast<int>(state.range(0)));
        size = bytes.size();
        std::FILE* out = std::fopen(source.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), out);
        std::fclose(out);
    }
    const int fd = common::OpenForReading(source);
    const long before = maxResidentKb();
    double seconds = 0;
    for (auto _ : state) {
        sender::FileText text(fd, common::kTextFileLimit, {20, 15});
        benchmark::DoNotOptimize(sender::ExportAudio(text, everythingOn(), {}, sender::AudioFormat::Wav, target));
        seconds = static_cast<double>(sender::BandRenderer(text, {}, everythingOn()).totalSamples()) / 44100;
    }
    state.counters["audio_s"] = seconds;
    state.counters["x_real_time"] =
        benchmark::Counter(seconds * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["text_kb"] = static_cast<double>(size) / 1024;
    state.counters["rss_growth_kb"] = static_cast<double>(maxResidentKb() - before);
    ::close(fd);
    std::filesystem::remove(source);
    std::filesystem::remove(target);
}
BENCHMARK(BM_ExportFileEverythingOnToWav)->Arg(4)->Arg(32)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
