// SPDX-License-Identifier: GPL-3.0-or-later
// PDF files of a class of 26 test sets made by the generator from the sample scripts and
// templates: the class PDF (every test sheet, answer sheet and code source) and one PDF a
// set, as the Print/Delete dialog's PDF choice writes them.
#include "settings/settings.h"
#include "textfiles/print_delete_run.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace taviq::textfiles;

namespace {

QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// Generates the class once, in the benchmark's folder, which becomes the current one.
SelectedTestSets classOf26() {
    static const SelectedTestSets sets = [] {
        const QDir dist(QStringLiteral(TAVIQ_DIST_DIR));
        for (const char* name : {"TAVIQ.PHR", "TAVIQ.TOP", "TEMPLATE.TPL", "TEMPLATE.TPA"}) {
            QFile::copy(dist.filePath(name), folder().filePath(name));
        }
        QDir::setCurrent(folder().path());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder().filePath("config")));
        QProcess::execute(QStringLiteral(TAVIQ_BIN_DIR "/taviq"),
                          {"generate-tests", "--count", "26", "--template", "TEMPLATE.TPL", "--seed", "7"});
        SelectedTestSets names;
        for (char letter = 'A'; letter <= 'Z'; ++letter) {
            names.insert(QStringLiteral("TEMPLAT") + QChar(letter));
        }
        return names;
    }();
    return sets;
}

taviq::settings::ProgramSettings printEverything() {
    taviq::settings::ProgramSettings flags;
    flags.PrintTestSheets = flags.PrintAnswerSheets = flags.PrintCodeSources = 1;
    return flags;
}

void BM_ClassPdf(benchmark::State& state) {
    const SelectedTestSets sets = classOf26();
    if (!QFile::exists(folder().filePath("TEMPLATZ.QST"))) {
        state.SkipWithError("the test sets were not generated");
        return;
    }
    const QString pdf = folder().filePath("class.pdf");
    for (auto _ : state) {
        PrintDeleteRun(nullptr, sets, printEverything(), {TestSetOutput::PdfClass, pdf});
    }
    state.counters["bytes"] = double(QFile(pdf).size());
}
BENCHMARK(BM_ClassPdf)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

void BM_PdfPerSet(benchmark::State& state) {
    const SelectedTestSets sets = classOf26();
    const QString out = folder().filePath("sets");
    QDir().mkpath(out);
    for (auto _ : state) {
        PrintDeleteRun(nullptr, sets, printEverything(), {TestSetOutput::PdfPerSet, out});
    }
}
BENCHMARK(BM_PdfPerSet)->Unit(benchmark::kMillisecond)->Iterations(10)->UseRealTime();

} // namespace
