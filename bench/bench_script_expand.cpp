// SPDX-License-Identifier: GPL-3.0-or-later
// Time of one generation attempt's script work: reading both script files, loading the
// phrase sections and the topics and expanding one QSO, beside the floor of only reading
// the two files. The attempt is repeated up to 11 times per QSO, so its cost over the bare
// reading is what a user waits for. BM_DrawAndExpandParsed is the same attempt in a run,
// which parses the files once.

#include "qso/qso_expander.h"
#include "qso/qso_run_scripts.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr int kTopics = 60;
constexpr int kSections = 40;

// Names and titles of the kind real scripts use: short words, a few sharing a beginning.
constexpr const char* kWords[] = {"CALL", "NAME", "QTH", "RST", "RIG",  "PWR", "ANT",  "WX",   "TEMP", "LIC",
                                  "JOB",  "KEY",  "AGE", "CQ",  "TOWN", "PFX", "BAND", "MODE", "QSL",  "BYE"};
constexpr int kWordCount = static_cast<int>(std::size(kWords));

// The name of topic t: a word, and from the second round on a digit after it.
std::string topicName(int t) {
    std::string name = kWords[t % kWordCount];
    if (t >= kWordCount) {
        name += std::to_string(t / kWordCount);
    }
    return name;
}

// 60 topics of eight lines each, as short as the lines of real topics files (call signs,
// names, towns: mostly under 12 characters); every tenth one cross-referenced to the one
// before it.
std::string topicsScript() {
    std::string text = "; topics of the benchmark\r\n";
    char line[64];
    for (int topic = 0; topic < kTopics; ++topic) {
        // Appended piece by piece: GCC 12's -O3 warns (-Wrestrict) about "[" + std::string.
        text += '[';
        text += topicName(topic);
        if (topic % 10 == 9) {
            text += '>';
            text += topicName(topic - 1);
        }
        text += "]\r\n";
        for (int i = 0; i < 8; ++i) {
            std::snprintf(line, sizeof line, "value%d t%d\r\n", i, topic);
            text += line;
        }
    }
    return text;
}

// 40 sections of five phrase lines, each with three topic references (one an answer) and
// a pattern; pairs of equal numbers, glued sections and a linked one among them.
std::string phraseScript() {
    std::string text = "; phrases of the benchmark\r\n";
    char line[128];
    for (int section = 0; section < kSections; ++section) {
        const int sequence = section % 7 == 6 ? 0 : section / 2 + 1;
        const std::string title = section == kSections - 1 ? topicName(0) : topicName(section) + " INFO";
        std::snprintf(line, sizeof line, "[%d:%d %s]\r\n", sequence, section % 3 + 1, title.c_str());
        text += line;
        for (int i = 0; i < 5; ++i) {
            std::snprintf(line, sizeof line, "; phrase %d\r\nDE >%s HR #%s NR >Z9ZZ AND >%s K\r\n", i,
                          topicName((section + i) % kTopics).c_str(), topicName((section * 3 + i) % kTopics).c_str(),
                          topicName((section * 7 + i) % kTopics).c_str());
            text += line;
        }
    }
    return text;
}

struct Scripts {
    fs::path phrases;
    fs::path topics;

    Scripts() {
        const fs::path dir = fs::temp_directory_path() / ("taviq_bench_expand_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        phrases = dir / "BENCH.PHR";
        topics = dir / "BENCH.TOP";
        std::ofstream(phrases, std::ios::binary) << phraseScript();
        std::ofstream(topics, std::ios::binary) << topicsScript();
    }
    ~Scripts() {
        std::error_code ec;
        fs::remove_all(phrases.parent_path(), ec);
    }
};

const Scripts& scripts() {
    static const Scripts files;
    return files;
}

void BM_ReadBothScripts(benchmark::State& state) {
    const Scripts& files = scripts();
    for (auto _ : state) {
        auto phraseFile = taviq::common::DosText::open(files.phrases);
        auto topicsFile = taviq::common::DosText::open(files.topics);
        benchmark::DoNotOptimize(phraseFile);
        benchmark::DoNotOptimize(topicsFile);
    }
}
BENCHMARK(BM_ReadBothScripts);

void BM_LoadAndExpandQso(benchmark::State& state) {
    using namespace taviq;
    const Scripts& files = scripts();
    const bool testMode = state.range(0) != 0;
    common::Random random(12345u);
    for (auto _ : state) {
        auto phraseFile = common::DosText::open(files.phrases);
        auto topicsFile = common::DosText::open(files.topics);
        random.seed();
        script::PhraseList sections = script::LoadPhraseSections(*phraseFile, 9, random);
        const script::TopicList topics = script::LoadTopics(*topicsFile, random);
        common::CharSet missing = common::CharSet::of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ?/.,");
        qso::ExpandQso(sections, topics, *phraseFile, testMode ? std::optional<char>('A') : std::nullopt, missing,
                       random);
        benchmark::DoNotOptimize(sections);
    }
}
BENCHMARK(BM_LoadAndExpandQso)->Arg(0)->Arg(1)->ArgName("test");

// One attempt as a run makes it: the sections and topics drawn from the scripts parsed once,
// and one QSO expanded from them.
void BM_DrawAndExpandParsed(benchmark::State& state) {
    using namespace taviq;
    const Scripts& files = scripts();
    const bool testMode = state.range(0) != 0;
    qso::ScriptFiles parsed;
    common::Random random(12345u);
    for (auto _ : state) {
        random.seed();
        const script::PhraseScript* phrases = parsed.phrases(files.phrases.string());
        const script::TopicsScript* topics = parsed.topics(files.topics.string());
        qso::AttemptModel& model = parsed.model();
        phrases->drawSections(9, random, model.sections, model.parsed);
        topics->draw(random, model.topics);
        common::CharSet missing = common::CharSet::of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ?/.,");
        qso::ExpandQso(model.sections, model.parsed, *phrases, *topics, model.topics, parsed.lines(),
                       testMode ? std::optional<char>('A') : std::nullopt, testMode, missing, random);
        benchmark::DoNotOptimize(model.sections);
    }
}
BENCHMARK(BM_DrawAndExpandParsed)->Arg(0)->Arg(1)->ArgName("test");

// Only splitting both files into lines, the least that the loaders do.
void BM_ReadLines(benchmark::State& state) {
    using namespace taviq;
    const Scripts& files = scripts();
    auto phraseFile = common::DosText::open(files.phrases);
    auto topicsFile = common::DosText::open(files.topics);
    for (auto _ : state) {
        std::size_t lines = 0;
        for (common::DosText* file : {&*phraseFile, &*topicsFile}) {
            file->seek(0);
            script::ScriptReader reader(*file);
            while (!reader.atEnd()) {
                benchmark::DoNotOptimize(reader.readLine(script::kScriptLineLength));
                ++lines;
            }
        }
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_ReadLines);

// The three steps alone, on files already read, to see where the time goes.
void BM_Step(benchmark::State& state) {
    using namespace taviq;
    const Scripts& files = scripts();
    auto phraseFile = common::DosText::open(files.phrases);
    auto topicsFile = common::DosText::open(files.topics);
    common::Random random(12345u);
    random.seed();
    phraseFile->seek(0);
    script::PhraseList sections = script::LoadPhraseSections(*phraseFile, 9, random);
    const script::TopicList topics = script::LoadTopics(*topicsFile, random);
    for (auto _ : state) {
        switch (state.range(0)) {
        case 0:
            phraseFile->seek(0);
            benchmark::DoNotOptimize(script::LoadPhraseSections(*phraseFile, 9, random));
            break;
        case 1:
            topicsFile->seek(0);
            benchmark::DoNotOptimize(script::LoadTopics(*topicsFile, random));
            break;
        default: {
            common::CharSet missing = common::CharSet::of("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ?/.,");
            qso::ExpandQso(sections, topics, *phraseFile, std::nullopt, missing, random);
            break;
        }
        }
    }
}
BENCHMARK(BM_Step)->Arg(0)->Arg(1)->Arg(2)->ArgName("phrases_topics_expand");

} // namespace
