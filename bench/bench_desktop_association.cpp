// SPDX-License-Identifier: GPL-3.0-or-later
// Finding the program a Run item's document opens with, on a desktop of many installed
// applications: with a default in the user's mimeapps.list (the usual case), and with no
// default, when every application entry is read for the types it declares.
#include "app/desktop_association.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
}

// A private desktop of `count` application entries, the last of which opens text files.
struct Desktop {
    explicit Desktop(int count, bool withDefault) {
        const QString data = dir.filePath("data");
        for (int i = 0; i < count; ++i) {
            const QByteArray types =
                i + 1 == count ? "text/plain;" : "image/png;application/x-app" + QByteArray::number(i) + ";";
            writeFile(QStringLiteral("%1/applications/app%2.desktop").arg(data).arg(i),
                      "[Desktop Entry]\nType=Application\nName=App\nExec=/bin/true %f\nMimeType=" + types + "\n");
        }
        QDir().mkpath(dir.filePath("config"));
        if (withDefault) {
            writeFile(dir.filePath("config/mimeapps.list"),
                      QStringLiteral("[Default Applications]\ntext/plain=app%1.desktop\n").arg(count - 1).toUtf8());
        }
        QDir().mkpath(dir.filePath("system"));
        QFile::link(QStringLiteral("/usr/share/mime"), dir.filePath("system/mime"));
        qputenv("XDG_DATA_HOME", QFile::encodeName(data));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
        qputenv("XDG_DATA_DIRS", QFile::encodeName(dir.filePath("system")));
        qputenv("XDG_CONFIG_DIRS", QFile::encodeName(dir.filePath("config-system")));
        document = dir.filePath("notes.txt");
        writeFile(document, "CQ CQ DE G4ABC\r\n");
    }

    QTemporaryDir dir;
    QString document;
};

void lookUp(benchmark::State& state, bool withDefault) {
    Desktop desktop(int(state.range(0)), withDefault);
    for (auto _ : state) {
        auto command = taviq::app::AssociatedProgramCommand(desktop.document);
        if (!command) {
            state.SkipWithError("no program found");
            break;
        }
        benchmark::DoNotOptimize(command);
    }
}

void BM_AssociationWithDefault(benchmark::State& state) {
    lookUp(state, true);
}
void BM_AssociationByDeclaredType(benchmark::State& state) {
    lookUp(state, false);
}

BENCHMARK(BM_AssociationWithDefault)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssociationByDeclaredType)->Arg(50)->Arg(500)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
