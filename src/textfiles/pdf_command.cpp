// SPDX-License-Identifier: GPL-3.0-or-later
#include "pdf_command.h"

#include "common/input_file.h"
#include "pdf_writer.h"
#include "text_file_bytes.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <string_view>

namespace taviq::textfiles {

namespace {

constexpr int kWritten = 0;
constexpr int kNotWritten = 1;
constexpr int kUnreadable = 2;
constexpr int kFirstFile = 3;

void PrintError(const QString& text) {
    std::fprintf(stderr, "taviq: %s\n", text.toLocal8Bit().constData());
}

// Qt's own notices (about the session, the runtime folder) mean nothing to a user of a
// command without windows.
void dropQtNotices(QtMsgType type, const QMessageLogContext&, const QString& message) {
    if (type == QtCriticalMsg || type == QtFatalMsg) {
        std::fprintf(stderr, "taviq: %s\n", message.toLocal8Bit().constData());
    }
}

// The texts into one PDF file; the exit status.
int WriteOnePdf(const QString& output, const QByteArray& page, char** files, int count) {
    QList<QStringList> texts;
    for (int i = 0; i < count; ++i) {
        std::string bytes;
        if (const std::string error =
                common::ReadInputFile(files[i], common::kDocumentFileLimit, common::InputContent::Text, bytes);
            !error.empty()) {
            PrintError(QString::fromLocal8Bit(error));
            return kUnreadable;
        }
        // The lines an editor window shows, and prints.
        texts.append(DecodeTextFile(QByteArray::fromStdString(bytes)).text.split(u'\n'));
    }

    PdfOptions options;
    options.title = count == 1 ? QFileInfo(QFile::decodeName(files[0])).fileName() : QFileInfo(output).fileName();
    options.paper = page == "letter" ? PaperSize::Letter : page == "a4" ? PaperSize::A4 : LocalePaperSize();
    if (const QString error = WritePdf(output, texts, options); !error.isEmpty()) {
        PrintError(error);
        return kNotWritten;
    }
    return kWritten;
}

} // namespace

int RunPdfCommand(int argc, char** argv) {
    if (argc <= kFirstFile) {
        return kUnreadable;
    }
    // Pages need fonts, not a display: the command runs the same on a server or over ssh.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(dropQtNotices);
    int appArgc = 1;
    QGuiApplication application(appArgc, argv);

    // "--each", the paper, then a text file and its PDF file at a time: a PDF per text.
    if (std::string_view(argv[1]) == "--each") {
        int status = kWritten;
        for (int i = kFirstFile; i + 1 < argc; i += 2) {
            status = std::max(status, WriteOnePdf(QFile::decodeName(argv[i + 1]), argv[2], argv + i, 1));
        }
        return status;
    }
    return WriteOnePdf(QFile::decodeName(argv[1]), argv[2], argv + kFirstFile, argc - kFirstFile);
}

} // namespace taviq::textfiles
