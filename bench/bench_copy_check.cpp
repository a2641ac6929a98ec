// SPDX-License-Identifier: GPL-3.0-or-later
// Scoring a long copy: a 26-QSO code source of about 30,000 characters against a copy with
// a few errors in every hundred characters, and against a copy of an unrelated text, the
// worst case: the whole comparison table, near the largest a copy is scored with. Run
// under /usr/bin/time -v for the memory, which stays linear in the lengths.

#include "copy_check/copy_check.h"

#include <benchmark/benchmark.h>
#include <random>
#include <string>

namespace {

// Bytes of code text for about 30,000 characters sent, blanks and line ends aside.
constexpr std::size_t kLength = 38000;
const std::string kCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,?/=+";

std::string codeSource(std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, kCharacters.size() - 1);
    std::uniform_int_distribution<int> wordLength(1, 7);
    std::string text = "@20,15\r\n";
    while (text.size() < kLength) {
        for (int n = wordLength(random); n > 0; --n) {
            text += kCharacters[pick(random)];
        }
        text += text.size() % 70 < 8 ? "\r\n" : " ";
    }
    return text;
}

// The source with about 4 % of its characters copied wrong, missed or doubled.
std::string copyWithErrors(const std::string& source) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> percent(0, 99);
    std::string copy;
    for (const char c : source.substr(source.find('\n') + 1)) {
        const int roll = percent(random);
        if (c == ' ' || c == '\r' || c == '\n' || roll >= 4) {
            copy += c;
        } else if (roll == 0) {
            copy += 'E';
        } else if (roll == 1) {
            copy += c;
            copy += c;
        } // 2, 3: missed
    }
    return copy;
}

void scoreCopy(benchmark::State& state, const std::string& source, const std::string& copy) {
    for (auto _ : state) {
        const taviq::copy_check::CopyCheck check = taviq::copy_check::CheckCopy(source, copy, {20, 15});
        benchmark::DoNotOptimize(check.Score.Right);
    }
    const taviq::copy_check::CopyCheck check = taviq::copy_check::CheckCopy(source, copy, {20, 15});
    state.counters["sent"] = static_cast<double>(check.Score.Sent);
    state.counters["cells"] =
        static_cast<double>(taviq::copy_check::AlignmentCells(check.Sent.characters(), check.Copied.characters()));
}

void BM_ScoreCopyWithFewErrors(benchmark::State& state) {
    static const std::string source = codeSource(1);
    static const std::string copy = copyWithErrors(source);
    scoreCopy(state, source, copy);
}
BENCHMARK(BM_ScoreCopyWithFewErrors)->Unit(benchmark::kMillisecond);

void BM_ScoreCopyOfAnotherText(benchmark::State& state) {
    static const std::string source = codeSource(1);
    static const std::string copy = codeSource(2);
    scoreCopy(state, source, copy);
}
BENCHMARK(BM_ScoreCopyOfAnotherText)->Unit(benchmark::kMillisecond);

} // namespace
