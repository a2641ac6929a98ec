// SPDX-License-Identifier: GPL-3.0-or-later
// Time to check a script file, by file size: each checker reads the file from disk and
// checks every line, so the time must grow linearly with the size; BM_CountLinesFloor reads
// the same files and only counts their lines, as wc -l does.

#include "script/script_check.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// A clean topics file of about `size` bytes: sections of four lines, every fifth one
// cross-referenced to the section before it.
std::string topicsScript(std::size_t size) {
    std::string text;
    char line[64];
    for (int section = 0; text.size() < size; ++section) {
        if (section % 5 == 4) {
            std::snprintf(line, sizeof line, "[X%06d>T%06d]\r\n", section, section - 1);
        } else {
            std::snprintf(line, sizeof line, "[T%06d]\r\n", section);
        }
        text += line;
        for (int i = 0; i < 4; ++i) {
            std::snprintf(line, sizeof line, "VALUE %d OF SECTION %d\r\n", i, section);
            text += line;
        }
    }
    return text;
}

// A clean phrase file of about `size` bytes: sections of four phrases with two references each.
std::string phraseScript(std::size_t size) {
    std::string text;
    char line[96];
    for (int section = 0; text.size() < size; ++section) {
        std::snprintf(line, sizeof line, "[%d:%d SECTION %d]\r\n", section % 99 + 1, section % 9 + 1, section);
        text += line;
        for (int i = 0; i < 4; ++i) {
            std::snprintf(line, sizeof line, "UR RST IS #RST%d AND THE NAME IS >NAME%d,%d OK\r\n", i, section, i);
            text += line;
        }
    }
    return text;
}

class ScriptFile {
public:
    explicit ScriptFile(const std::string& text)
        : m_path(fs::temp_directory_path() / ("bench_script_check_" + std::to_string(text.size()))) {
        std::ofstream(m_path, std::ios::binary) << text;
    }
    ~ScriptFile() { fs::remove(m_path); }
    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

template <typename Make, typename Check> void runCheck(benchmark::State& state, Make make, Check check) {
    const std::string text = make(static_cast<std::size_t>(state.range(0)));
    const ScriptFile file(text);
    for (auto _ : state) {
        const taviq::script::ScriptCheck result = check(file.path());
        if (result.Result.ErrorCode != 0) {
            state.SkipWithError("the generated script does not pass");
            break;
        }
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
    state.SetComplexityN(static_cast<std::int64_t>(text.size()));
}

// The floor: reading the same file and counting its lines, as wc -l does: in pieces of
// 128 KB, each searched with memchr.
void countLines(benchmark::State& state, std::string (*make)(std::size_t)) {
    const std::string text = make(static_cast<std::size_t>(state.range(0)));
    const ScriptFile file(text);
    std::vector<char> buffer(128 << 10);
    for (auto _ : state) {
        std::FILE* in = std::fopen(file.path().c_str(), "rb");
        std::size_t lines = 0;
        for (std::size_t got = 0; (got = std::fread(buffer.data(), 1, buffer.size(), in)) > 0;) {
            const char* end = buffer.data() + got;
            for (const char* p = buffer.data();
                 (p = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)))) != nullptr;
                 ++p) {
                ++lines;
            }
        }
        std::fclose(in);
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
void BM_CountLinesFloor(benchmark::State& state) {
    countLines(state, topicsScript);
}

void BM_CheckTopicsFile(benchmark::State& state) {
    runCheck(state, topicsScript, [](const fs::path& p) { return taviq::script::CheckTopicsFile(p); });
}
void BM_CheckPhraseFile(benchmark::State& state) {
    runCheck(state, phraseScript, [](const fs::path& p) { return taviq::script::CheckPhraseFile(p); });
}

} // namespace

BENCHMARK(BM_CountLinesFloor)->RangeMultiplier(4)->Range(64 << 10, 16 << 20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckTopicsFile)
    ->RangeMultiplier(4)
    ->Range(64 << 10, 16 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
BENCHMARK(BM_CheckPhraseFile)
    ->RangeMultiplier(4)
    ->Range(64 << 10, 16 << 20)
    ->Unit(benchmark::kMillisecond)
    ->Complexity();
