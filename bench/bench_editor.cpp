// SPDX-License-Identifier: GPL-3.0-or-later
// The editor with a 10 MB text file: opening it in a window, searching it through for a
// text it does not hold, and saving it.
#include "shell/message_box.h"
#include "textfiles/editor_window.h"
#include "textfiles/file_dialog.h"
#include "textfiles/help_edit.h"
#include "textfiles/search.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace taviq::textfiles;

namespace {

// The directory is made on the first call and removed with its contents when the program ends; the
// big file and its saved copy share it.
QTemporaryDir& folder() {
    static QTemporaryDir dir;
    return dir;
}

// QSO lines as the generator writes them, CR LF, with bytes above 127 here and there.
QString tenMegabyteFile() {
    // The initializer runs once, so the benchmarks share one file; each asks for it before its
    // loop, which keeps the writing out of the measured time.
    static const QString path = [] {
        const QString file = folder().filePath("big.qso");
        QByteArray bytes;
        const QByteArray lines[] = {
            "VVV VVV DE DL1ABC DL1ABC = GM DR OM ES TNX FER CALL = UR RST 599 599 = \xe9\r\n",
            "NAME IS JOHN JOHN = QTH NR BERLIN BERLIN = HW CPY? AR DL1ABC DE G4XYZ KN\r\n",
            "\r\n",
        };
        // The size is tested before a whole line is added, so the file ends with a complete line,
        // less than one line past 10,485,760 bytes.
        for (int i = 0; bytes.size() < 10 * 1024 * 1024; ++i) {
            bytes += lines[i % 3];
        }
        // Closed, and so flushed, by its destructor on return, before a window opens the path.
        QFile out(file);
        out.open(QIODevice::WriteOnly);
        out.write(bytes);
        return file;
    }();
    return path;
}

void BM_OpenTenMegabyteFile(benchmark::State& state) {
    const QString file = tenMegabyteFile();
    for (auto _ : state) {
        TextFileWindow* window = OpenTextFileWindow(nullptr, "View/Edit QSO", file, "*.QSO", taviq::help::HcQsoEditor);
        QApplication::processEvents(); // laid out and painted
        // Tearing the window down is not part of opening it; handling the events it leaves here
        // keeps them out of the next pass.
        state.PauseTiming();
        delete window;
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenTenMegabyteFile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

void BM_SearchTenMegabytesNotFound(benchmark::State& state) {
    TextFileWindow* window =
        OpenTextFileWindow(nullptr, "View/Edit QSO", tenMegabyteFile(), "*.QSO", taviq::help::HcQsoEditor);
    SearchSettings settings;
    settings.FindText = QStringLiteral("ZULU ZULU");
    // Argument 0 ignores case, 1 matches it.
    settings.MatchCase = state.range(0) != 0;
    for (auto _ : state) {
        // Every pass starts from the same cursor position, wherever the last one left it.
        window->editArea()->moveCursor(QTextCursor::Start);
        // Cleared before queueing, so that each pass has one fresh answer and the message box does
        // not wait for a user.
        taviq::shell::message_box_testing::clear();
        taviq::shell::message_box_testing::queueAnswer(taviq::shell::IdOk); // "not found."
        RunSearch(*window->editArea(), settings, window);
    }
    delete window;
}
BENCHMARK(BM_SearchTenMegabytesNotFound)
    ->ArgName("matchCase")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_SaveTenMegabyteFile(benchmark::State& state) {
    TextFileWindow* window =
        OpenTextFileWindow(nullptr, "View/Edit QSO", tenMegabyteFile(), "*.QSO", taviq::help::HcQsoEditor);
    const QString copy = folder().filePath("copy.qso");
    for (auto _ : state) {
        // Set anew for each save, as it names the next file; from the second pass on, copy.qso
        // already exists.
        file_dialog_testing::setNextFileName(copy);
        window->saveAs();
    }
    delete window;
}
BENCHMARK(BM_SaveTenMegabyteFile)->Unit(benchmark::kMillisecond)->Iterations(5)->UseRealTime();

} // namespace
