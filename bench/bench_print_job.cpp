// SPDX-License-Identifier: GPL-3.0-or-later
// A print job of a 10 MB text (124,000 lines, about 3,200 pages): the time to make every
// page for the print service, and the longest stretch between two pages, when the job takes
// the user's input (Cancel in the "Printing" box) and so how soon Cancel is answered.
#include "textfiles/page_setup.h"
#include "textfiles/print_service.h"
#include "textfiles/print_target.h"
#include "textfiles/text_printer.h"

#include <QStringList>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>

using namespace taviq::textfiles;

namespace {

// Takes every job and throws it away: the queue's own work is not the program's.
class DiscardingService final : public PrintService {
public:
    QString refusal(const QString&) override { return {}; }
    QString submit(const QString&, const QString&, const QString&, const QString&) override { return {}; }
};

const QStringList& tenMegabytes() {
    static const QStringList lines = [] {
        const QString kinds[] = {
            "VVV VVV DE DL1ABC DL1ABC = GM DR OM ES TNX FER CALL = UR RST 599 599 =",
            "NAME IS JOHN JOHN = QTH NR BERLIN BERLIN = HW CPY? AR DL1ABC DE G4XYZ KN",
            "",
        };
        QStringList all;
        qsizetype bytes = 0;
        for (int i = 0; bytes < 10 * 1024 * 1024; ++i) {
            all.append(kinds[i % 3]);
            bytes += kinds[i % 3].size() + 2;
        }
        return all;
    }();
    return lines;
}

void BM_PrintJobTenMegabytes(benchmark::State& state) {
    DiscardingService service;
    double longestGapMs = 0;
    int pages = 0;
    for (auto _ : state) {
        PrinterTarget target(QStringLiteral("Bench"), PdfPageLayout(PaperSize::A4), service);
        target.startDocument(QStringLiteral("BIG.QSO"));
        auto last = std::chrono::steady_clock::now();
        pages = 0;
        TextPrinter printer(target, 900, [&] {
            const auto now = std::chrono::steady_clock::now();
            longestGapMs = std::max(longestGapMs, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
            ++pages;
            return true;
        });
        for (const QString& line : tenMegabytes()) {
            printer.printLine(line);
        }
        printer.finish();
        target.endDocument();
    }
    state.counters["pages"] = pages;
    state.counters["longest_gap_ms"] = longestGapMs;
}
BENCHMARK(BM_PrintJobTenMegabytes)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace
