// SPDX-License-Identifier: GPL-3.0-or-later
// A file read in parts must give the lines DosText gives of the same bytes, wherever the
// parts end: inside a CR LF, inside a line longer than a part, at a Ctrl+Z; the watched
// character is told for the whole line. Reading past the limit (a file that grew) stops with an error.

#include "common/dos_text.h"
#include "common/dos_text_stream.h"
#include "support/temp_folder.h"

#include <QTest>
#include <fcntl.h>
#include <fstream>
#include <unistd.h>

using taviq::common::DosText;
using taviq::common::DosTextStream;

namespace {

// Compares two readers of the same bytes: one given them all in memory, one reading a file
// descriptor in parts of a chosen size. Two helpers turn the input into lists of this type, so one
// comparison covers the text, the bracket flag and the number of lines. The table-driven test runs
// its part sizes over each row at two line limits. The other tests look at the stream after its
// end and at its size limit.
struct Line {
    std::string text;
    bool holdsBracket = false;
    bool operator==(const Line&) const = default;
};

std::vector<Line> linesOfDosText(const std::string& bytes, std::size_t maxLength) {
    DosText text(bytes);
    std::vector<Line> lines;
    while (!text.atEnd()) {
        std::size_t full = 0;
        // Taken before readLine moves the position on, as the bracket search needs the start of
        // the line.
        const std::size_t at = text.position();
        Line line{text.readLine(maxLength, &full)};
        // Searches the full length, not just the returned text, so a bracket beyond maxLength
        // still counts.
        line.holdsBracket = bytes.substr(at, full).find('[') != std::string::npos;
        lines.push_back(line);
    }
    return lines;
}

// Rewinds first, because the caller reuses one descriptor for every part size; a second run would
// otherwise start where the first stopped.
std::vector<Line> linesOfStream(int fd, std::size_t maxLength, std::size_t partSize, std::string* error = nullptr) {
    ::lseek(fd, 0, SEEK_SET);
    DosTextStream stream(fd, std::uint64_t{1} << 30, partSize);
    std::vector<Line> lines;
    while (!stream.atEnd()) {
        Line line;
        line.text = std::string(stream.readLine(maxLength, '[', line.holdsBracket));
        lines.push_back(line);
    }
    if (error) {
        *error = stream.error();
    }
    return lines;
}

// QCOMPARE calls this to print lists that differ and frees the result with delete[], hence
// qstrdup. A line "[AB]" followed by "CD" prints as "[AB] [|CD|".
char* toString(const std::vector<Line>& lines) {
    QByteArray text;
    for (const Line& line : lines) {
        text += QByteArray::fromStdString(line.text) + (line.holdsBracket ? " [" : "") + "|";
    }
    return qstrdup(text.constData());
}

} // namespace

class TestDosTextStream : public QObject {
    Q_OBJECT

private slots:
    void lines_asDosTextGivesThem_wherePartsEnd_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addRow("CR LF") << QByteArray("[AB]\r\nCD\r\nEF [x]\r\n");
        QTest::addRow("bare ends") << QByteArray("AB\nCD\rEF\n\rGH");
        QTest::addRow("CR at the end of the file") << QByteArray("AB\r\nCD\r");
        QTest::addRow("empty lines") << QByteArray("\r\n\r\n\n\rX\r\n");
        // The literal is split because \x1A would otherwise take the E and F after it as further
        // hex digits.
        QTest::addRow("Ctrl+Z") << QByteArray("AB\r\n[CD\x1A"
                                              "EF\r\n");
        QTest::addRow("long lines") << QByteArray(300, 'L') + "[\r\n" + QByteArray(40, 'M') + "\r\n[" +
                                           QByteArray(700, 'N');
        // The bracket is at index 90: past the limit of 80, but inside the limit of 255.
        QTest::addRow("bracket only past the kept part") << QByteArray(90, 'P') + "[Q\r\nR\r\n";
        QTest::addRow("empty file") << QByteArray();
    }
    void lines_asDosTextGivesThem_wherePartsEnd() {
        QFETCH(QByteArray, bytes);
        taviq::test::TempFolder folder;
        const std::filesystem::path path = folder.path / "lines.txt";
        std::ofstream(path, std::ios::binary).write(bytes.constData(), bytes.size());
        const int fd = ::open(path.c_str(), O_RDONLY);
        QVERIFY(fd >= 0);
        for (const std::size_t maxLength : {std::size_t{80}, std::size_t{255}}) {
            const std::vector<Line> expected = linesOfDosText(bytes.toStdString(), maxLength);
            // Size 5 ends the first part of "[AB]\r\n" between CR and LF; size 1 splits every
            // pair.
            for (const std::size_t partSize : {1, 2, 3, 5, 8, 16, 17, 64, 100, 1024}) {
                QCOMPARE(linesOfStream(fd, maxLength, partSize), expected);
            }
        }
        ::close(fd);
    }

    // The checkers show the last line read after the end was found, which may read a part
    // over it.
    void lastLine_keptPastTheLookForTheEnd() {
        taviq::test::TempFolder folder;
        const std::filesystem::path path = folder.path / "end.txt";
        std::ofstream(path, std::ios::binary) << "[AB]\r\nLAST\n\x1AJUNK JUNK JUNK";
        const int fd = ::open(path.c_str(), O_RDONLY);
        // The first 11 bytes end just after "LAST\n", so the Ctrl+Z is only seen by reading
        // another part.
        DosTextStream stream(fd, 1024, 11);
        bool bracket = false;
        while (!stream.atEnd()) {
            stream.readLine(80, '[', bracket);
        }
        QCOMPARE(QString::fromLatin1(stream.lastLine().data(), qsizetype(stream.lastLine().size())), QString("LAST"));
        ::close(fd);
    }

    void readingPastTheLimit_stopsWithAnError() {
        taviq::test::TempFolder folder;
        const std::filesystem::path path = folder.path / "big.txt";
        std::ofstream(path, std::ios::binary) << std::string(5000, 'A');
        const int fd = ::open(path.c_str(), O_RDONLY);
        // The 5000 bytes hold no line end and pass the limit by 904. The loop relies on atEnd()
        // turning true after the error.
        DosTextStream stream(fd, 4096, 1024);
        bool bracket = false;
        while (!stream.atEnd()) {
            stream.readLine(80, '[', bracket);
        }
        QCOMPARE(QString::fromStdString(stream.error()), QString("it is larger than 4 KB"));
        ::close(fd);
    }
};

QTEST_GUILESS_MAIN(TestDosTextStream)
#include "test_dos_text_stream.moc"
