// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/bounded_read.h"
#include "sender/file_pieces.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"

#include <QTest>
#include <unistd.h>

using namespace taviq::sender;
using taviq::test::TempFolder;

namespace {

// An empty piece means the end, or that reading stopped with an error. The bytes are copied before
// the next piece is asked for, so no view is used after that call.
std::string readAll(FilePieces& pieces) {
    std::string bytes;
    for (std::string_view piece = pieces.nextPiece(); !piece.empty(); piece = pieces.nextPiece()) {
        bytes.append(piece);
    }
    return bytes;
}

} // namespace

class TestFilePieces : public QObject {
    Q_OBJECT

private slots:
    void eachReading_goesThroughTheWholeFileFromItsStart_data() {
        QTest::addColumn<int>("limit");
        QTest::addColumn<QByteArray>("read");
        QTest::addColumn<QString>("error");
        QTest::addRow("within the limit") << 10 << QByteArray("CQ DE G4AB") << "";
        // With pieces of 4 bytes, two make 8 and the third would pass 9; it is withheld whole, so
        // 8 bytes come out and not 9.
        QTest::addRow("past the limit") << 9 << QByteArray("CQ DE G4") << "it is larger than 9 bytes";
    }
    void eachReading_goesThroughTheWholeFileFromItsStart() {
        QFETCH(int, limit);
        QFETCH(QByteArray, read);
        QFETCH(QString, error);
        TempFolder folder;
        taviq::test::writeBytes(folder.path / "in.txt", "CQ DE G4AB");
        const int fd = taviq::common::OpenForReading(folder.path / "in.txt");
        QVERIFY(fd >= 0);
        for (int reading = 0; reading < 2; ++reading) {
            // Both readings share one descriptor: the second passes only if a new FilePieces
            // starts at byte 0 and the one before has left the file open.
            FilePieces pieces(fd, std::uint64_t(limit), 4);
            QCOMPARE(QByteArray::fromStdString(readAll(pieces)), read);
            QCOMPARE(QString::fromStdString(pieces.error()), error);
        }
        ::close(fd);
    }
};

QTEST_GUILESS_MAIN(TestFilePieces)
#include "test_file_pieces.moc"
