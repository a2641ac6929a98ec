// SPDX-License-Identifier: GPL-3.0-or-later
// A QSO run whose phrase or topics file is no script the loaders can read: a FIFO without a
// writer, a folder, /dev/zero, a sparse file far larger than any script. Each QSO reports the
// script as not opened, with the file and the reason, at once, without waiting and without
// reading the file into memory; a file made into a FIFO during a run is refused at the next QSO.

#include "qso/qso_run.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"

#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace taviq;
using namespace taviq::qso;

namespace {

// One object plays all four roles a run needs. The texts passed to showError are kept in order, so
// a test can count the messages as well as read them. ask answers Ignore at once, so a question
// about missing characters cannot hold up a run that has nobody to answer it.
struct FakeUi final : MessageOwner, MissingPrompt, NumberDisplay, QsoCounter {
    QStringList errors;
    void showError(const std::string& text) override { errors << QString::fromStdString(text); }
    int ask(const std::string&) override { return Ignore; }
    void showNumber(const std::string&) override {}
    void moveTo(int) override {}
    QsoRunUi ui() { return {*this, *this, *this}; }
};

// Both scripts are readable fixtures here. A test then replaces one of the two paths, so an error
// can only come from the script it replaced.
settings::ProgramSettings fixedSettings() {
    settings::ProgramSettings s;
    s.Phrases = test::fixturePath("qso/fixed.phr").toStdString();
    s.Topics = test::fixturePath("qso/fixed.top").toStdString();
    s.MissingReplaceQso = 0;
    s.MissingNoAction = 1;
    s.CheckCharacters = {};
    return s;
}

} // namespace

class TestQsoRunSpecialFiles : public QObject {
    Q_OBJECT

private slots:
    // Four kinds of file, each tried once as the phrase file and once as the topics file, make
    // eight rows. The reason is the tail of a message that is compared whole, so a change in the
    // loaders' wording has to be made here too.
    void specialScript_isNotOpened_data() {
        QTest::addColumn<bool>("phrases");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        for (const bool phrases : {true, false}) {
            const char* which = phrases ? "phrase file" : "topics file";
            QTest::addRow("%s: FIFO without a writer", which) << phrases << "fifo"
                                                              << "it is not a regular file";
            QTest::addRow("%s: a folder", which) << phrases << "folder"
                                                 << "it is a folder";
            QTest::addRow("%s: /dev/zero", which) << phrases << "zero"
                                                  << "it is not a regular file";
            QTest::addRow("%s: 20 GB sparse file", which) << phrases << "sparse"
                                                          << "it is larger than 256 MB";
        }
    }
    void specialScript_isNotOpened() {
        QFETCH(bool, phrases);
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        fs::path file = fs::path(dir.path().toStdString()) / (phrases ? "TAVIQ.PHR" : "TAVIQ.TOP");
        if (kind == "fifo") {
            // No process opens this FIFO for writing. A plain blocking open for reading would wait
            // for a writer, and the test would hang instead of failing.
            QCOMPARE(::mkfifo(file.c_str(), 0644), 0);
        } else if (kind == "folder") {
            fs::create_directory(file);
        } else if (kind == "zero") {
            file = "/dev/zero";
        } else {
            // resize_file needs a file that exists, so a short script is written first and then
            // stretched. 20 << 30 is 21,474,836,480 bytes, nearly all of it a hole that takes no
            // room on a file system with sparse files.
            test::writeBytes(file, "[1:1 CQ]\r\nCQ\r\n");
            fs::resize_file(file, std::uintmax_t{20} << 30);
        }
        settings::ProgramSettings settings = fixedSettings();
        (phrases ? settings.Phrases : settings.Topics) = file.string();
        FakeUi ui;
        StringWriter out;
        common::Random random(1);
        const QsoRunResult result = RunQsoGeneration(settings, 2, 1, out, ui.ui(), ui, random);
        QVERIFY(result.scriptMissing);
        QCOMPARE(result.written, 0);
        const QString message =
            QString(phrases ? "Could not open file *.PHR script file" : "Could not open file *.TOP script file") +
            ": Could not read " + QString::fromStdString(file.string()) + ": " + reason;
        // The run is asked for two QSOs and the message comes twice: a script that fails to open
        // does not end the run at the first QSO, and the second one tries again.
        QCOMPARE(ui.errors, QStringList({message, message}));
        QCOMPARE(out.bytes(), std::string());
    }

    // The same path is first a readable script and then a FIFO. The second QSO must notice the
    // change although it is given the same ScriptFiles object as the first.
    void scriptReplacedByFifoDuringRun_isRefusedAtTheNextQso() {
        QTemporaryDir dir;
        const fs::path topics = fs::path(dir.path().toStdString()) / "TAVIQ.TOP";
        // The test deletes its topics file later, so it works on a copy and leaves the fixture
        // alone.
        fs::copy_file(test::fixturePath("qso/fixed.top").toStdString(), topics);
        settings::ProgramSettings settings = fixedSettings();
        settings.Topics = topics.string();
        ScriptFiles scripts;
        FakeUi ui;
        common::Random random(1);
        // Output and QsoState are new at each call, while scripts is shared by both. Only what
        // ScriptFiles carries over could therefore hide the replaced file.
        auto produce = [&] {
            StringWriter out;
            QsoState state;
            return ProduceQso(QsoJob{settings, 1, "1", std::nullopt, nullptr, &scripts}, state, out, ui.ui(), random);
        };
        QCOMPARE(produce(), QsoOutcome::Written);
        // mkfifo fails if the name is already taken, so the regular file has to go first.
        fs::remove(topics);
        QCOMPARE(::mkfifo(topics.c_str(), 0644), 0);
        QCOMPARE(produce(), QsoOutcome::ScriptNotOpened);
        // A single message for two QSOs: the first one, which was written, reported nothing.
        QCOMPARE(ui.errors,
                 QStringList({QString::fromStdString("Could not open file *.TOP script file: Could not read " +
                                                     topics.string() + ": it is not a regular file")}));
    }
};

QTEST_GUILESS_MAIN(TestQsoRunSpecialFiles)
#include "test_qso_run_special_files.moc"
