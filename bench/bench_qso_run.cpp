// SPDX-License-Identifier: GPL-3.0-or-later
// The QSO generation run on the shipped sample scripts with the settings of a first start
// (replace action, the 43 default characters required), and the coverage of those scripts:
// BM_SampleScriptsCoverage makes 26 QSOs of every type 1 to 9 for each of 1,000 seeds and
// counts the runs that end with "Could not generate a QSO " (the goal is none).
// BM_ProduceQso reads and parses the scripts at every attempt, BM_ProduceQsoInRun keeps them
// parsed as a run does; BM_WriteQsoBytesFloor is the least a run of 1,000 QSOs costs.

#include "qso/qso_run.h"
#include "qso/qso_run_scripts.h"
#include "qso/qso_writer.h"

#include <benchmark/benchmark.h>

using namespace taviq;

namespace {

struct SilentUi final : qso::MessageOwner, qso::MissingPrompt, qso::NumberDisplay, qso::QsoCounter {
    int errors = 0;
    int replaced = 0; // attempts thrown away, shown as "3[1]" and so on
    void showError(const std::string&) override { ++errors; }
    int ask(const std::string&) override { return Ignore; }
    void showNumber(const std::string& text) override { replaced += text.find('[') != std::string::npos; }
    void moveTo(int) override {}
    qso::QsoRunUi ui() { return {*this, *this, *this}; }
};

settings::ProgramSettings sampleSettings() {
    settings::ProgramSettings settings; // a first start: replace, 43 characters required
    settings.Phrases = TAVIQ_DIST_DIR "/TAVIQ.PHR";
    settings.Topics = TAVIQ_DIST_DIR "/TAVIQ.TOP";
    return settings;
}

void BM_ProduceQso(benchmark::State& state) {
    const settings::ProgramSettings settings = sampleSettings();
    const int phraseClass = static_cast<int>(state.range(0));
    SilentUi ui;
    common::Random random(1);
    std::int64_t attempts = 0;
    for (auto _ : state) {
        qso::StringWriter out;
        qso::QsoState qsoState;
        const qso::QsoJob job{settings, phraseClass, "1", std::nullopt, nullptr};
        benchmark::DoNotOptimize(qso::ProduceQso(job, qsoState, out, ui.ui(), random));
        attempts += 1 + qsoState.FailedAttempts;
    }
    state.counters["attempts/QSO"] = benchmark::Counter(static_cast<double>(attempts) / state.iterations());
}
BENCHMARK(BM_ProduceQso)->Arg(1)->Arg(5)->Arg(9)->Unit(benchmark::kMicrosecond);

// The same QSOs as a run makes them: the scripts parsed once, one stat per file and attempt.
void BM_ProduceQsoInRun(benchmark::State& state) {
    const settings::ProgramSettings settings = sampleSettings();
    const int phraseClass = static_cast<int>(state.range(0));
    SilentUi ui;
    common::Random random(1);
    qso::ScriptFiles scripts;
    std::int64_t attempts = 0;
    for (auto _ : state) {
        qso::StringWriter out;
        qso::QsoState qsoState;
        const qso::QsoJob job{settings, phraseClass, "1", std::nullopt, nullptr, &scripts};
        benchmark::DoNotOptimize(qso::ProduceQso(job, qsoState, out, ui.ui(), random));
        attempts += 1 + qsoState.FailedAttempts;
    }
    state.counters["attempts/QSO"] = benchmark::Counter(static_cast<double>(attempts) / state.iterations());
}
BENCHMARK(BM_ProduceQsoInRun)->Arg(1)->Arg(5)->Arg(9)->Unit(benchmark::kMicrosecond);

void BM_RunQsoGeneration(benchmark::State& state) {
    const settings::ProgramSettings settings = sampleSettings();
    SilentUi ui;
    common::Random random(1);
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        qso::StringWriter out;
        benchmark::DoNotOptimize(qso::RunQsoGeneration(settings, count, 9, out, ui.ui(), ui, random));
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_RunQsoGeneration)->Arg(26)->Arg(1000)->Unit(benchmark::kMillisecond);

// The floor of a run: writing the bytes of its QSOs, about 700 bytes each, in pieces of a
// QSO, with nothing to make them.
void BM_WriteQsoBytesFloor(benchmark::State& state) {
    const settings::ProgramSettings settings = sampleSettings();
    SilentUi ui;
    common::Random random(1);
    qso::StringWriter sample;
    qso::RunQsoGeneration(settings, 1, 9, sample, ui.ui(), ui, random);
    const std::string qso = sample.bytes();
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        qso::StringWriter out;
        for (int i = 0; i < count; ++i) {
            out.write(qso);
        }
        benchmark::DoNotOptimize(out.bytes().data());
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_WriteQsoBytesFloor)->Arg(1000)->Unit(benchmark::kMillisecond);

void BM_WriteWrapped(benchmark::State& state) {
    const std::string section = " UR RST IS 579 = NAME HR IS JOHN = QTH NR LEEDS LOC IO93FT = HW? + W1XYZ DE G4ABC KN";
    for (auto _ : state) {
        qso::StringWriter out;
        int column = 30;
        qso::WriteWrapped(section, out, column);
        benchmark::DoNotOptimize(out.bytes().data());
    }
}
BENCHMARK(BM_WriteWrapped);

void BM_SampleScriptsCoverage(benchmark::State& state) {
    const settings::ProgramSettings settings = sampleSettings();
    for (auto _ : state) {
        int failedRuns = 0;
        int failedRunsOfClass[10] = {};
        std::int64_t qsos = 0;
        std::int64_t replaced = 0;
        for (std::uint32_t seed = 0; seed < 1000; ++seed) {
            for (int phraseClass = 1; phraseClass <= 9; ++phraseClass) {
                SilentUi ui;
                common::Random random(seed * 16 + static_cast<std::uint32_t>(phraseClass));
                qso::StringWriter out;
                const qso::QsoRunResult result =
                    qso::RunQsoGeneration(settings, 26, phraseClass, out, ui.ui(), ui, random);
                qsos += result.written;
                replaced += ui.replaced;
                if (result.failed || result.written != 26) {
                    ++failedRuns;
                    ++failedRunsOfClass[phraseClass];
                }
            }
        }
        state.counters["failed runs"] = failedRuns;
        state.counters["QSOs written"] = static_cast<double>(qsos);
        state.counters["replaced attempts/QSO"] = static_cast<double>(replaced) / static_cast<double>(qsos);
        for (int phraseClass = 1; phraseClass <= 9; ++phraseClass) {
            state.counters["failed runs, type " + std::to_string(phraseClass)] = failedRunsOfClass[phraseClass];
        }
    }
}
BENCHMARK(BM_SampleScriptsCoverage)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace
