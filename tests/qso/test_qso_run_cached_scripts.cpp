// SPDX-License-Identifier: GPL-3.0-or-later
// A run keeps its scripts parsed and draws every attempt from the parsed form; an attempt
// without the run's scripts reads and parses them afresh. Both must write the same bytes,
// for every seed, type and mode, and a script rewritten between two attempts of one QSO
// must be read again before the second.

#include "qso/qso_run.h"
#include "support/bytes_of.h"
#include "support/file_bytes.h"
#include "support/test_paths.h"

#include <QTemporaryDir>
#include <QTest>
#include <functional>

namespace fs = std::filesystem;
using namespace taviq;
using namespace taviq::qso;
using namespace taviq::test;

namespace {

struct FakeUi final : MessageOwner, MissingPrompt, NumberDisplay, QsoCounter {
    QStringList errors, numbers;
    std::function<int()> answer = [] { return int(Ignore); };
    void showError(const std::string& text) override { errors << QString::fromStdString(text); }
    int ask(const std::string&) override { return answer(); }
    void showNumber(const std::string& text) override { numbers << QString::fromStdString(text); }
    void moveTo(int) override {}
    QsoRunUi ui() { return {*this, *this, *this}; }
};

settings::ProgramSettings sampleSettings() {
    settings::ProgramSettings s; // a first start: replace, the default characters required
    s.Phrases = distPath("TAVIQ.PHR").toStdString();
    s.Topics = distPath("TAVIQ.TOP").toStdString();
    return s;
}

// What one QSO wrote: its outcome and attempts, the QSO text and, in test mode, the blanked
// text and the answers of its work files.
struct Written {
    QsoOutcome outcome;
    int failedAttempts;
    QByteArray text, blanked, answers;
    QStringList shown;
};

Written produce(const settings::ProgramSettings& settings, int phraseClass, std::optional<char> letter,
                const fs::path& folder, ScriptFiles* scripts, common::Random& random, FakeUi& ui) {
    const std::string l(1, letter.value_or('A'));
    TestWorkFiles files{folder / (l + ".TML"), folder / (l + ".TMQ"), {}};
    const QsoJob job{settings, phraseClass, "7", letter, letter ? &files : nullptr, scripts};
    StringWriter out;
    QsoState state;
    ui.numbers.clear();
    const QsoOutcome outcome = ProduceQso(job, state, out, ui.ui(), random);
    Written written{outcome, state.FailedAttempts, bytesOf(out.bytes()), {}, {}, ui.numbers};
    if (letter) {
        written.blanked = readBytes(files.blankedText);
        written.answers = readBytes(files.questionList);
    }
    return written;
}

void compareWritten(const Written& cached, const Written& fresh) {
    QCOMPARE(cached.outcome, fresh.outcome);
    QCOMPARE(cached.failedAttempts, fresh.failedAttempts);
    QCOMPARE(cached.shown, fresh.shown);
    QCOMPARE(cached.text, fresh.text);
    QCOMPARE(cached.blanked, fresh.blanked);
    QCOMPARE(cached.answers, fresh.answers);
}

} // namespace

class TestQsoRunCachedScripts : public QObject {
    Q_OBJECT

private slots:
    // One set of parsed scripts serves every seed, type and mode in turn, as a long run
    // would use it, so that sections and topics left from another attempt must not show.
    void cachedAttempts_writeWhatFreshOnesWrite_data() {
        QTest::addColumn<bool>("testMode");
        QTest::addRow("QSO generation") << false;
        QTest::addRow("test generation") << true;
    }
    void cachedAttempts_writeWhatFreshOnesWrite() {
        QFETCH(bool, testMode);
        QTemporaryDir dir;
        const fs::path cachedFolder = fs::path(dir.path().toStdString()) / "cached";
        const fs::path freshFolder = fs::path(dir.path().toStdString()) / "fresh";
        fs::create_directories(cachedFolder);
        fs::create_directories(freshFolder);
        // Half the seeds also require "-", which few phrases hold: their QSOs are often
        // replaced, so that later attempts and failed QSOs are compared too.
        settings::ProgramSettings settings = sampleSettings();
        const common::CharSet usual = settings.CheckCharacters;
        common::CharSet rare = usual;
        rare.insert('-');
        ScriptFiles scripts;
        int replaced = 0;
        int written = 0;
        for (std::uint32_t seed = 0; seed < 300; ++seed) {
            settings.CheckCharacters = seed % 2 == 0 ? usual : rare;
            const int phraseClass = static_cast<int>(seed % 9) + 1;
            const std::optional<char> letter =
                testMode ? std::optional<char>(static_cast<char>('A' + seed % 26)) : std::nullopt;
            common::Random cachedRandom(seed);
            common::Random freshRandom(seed);
            FakeUi cachedUi;
            FakeUi freshUi;
            for (int qso = 0; qso < 3; ++qso) {
                const Written cached =
                    produce(settings, phraseClass, letter, cachedFolder, &scripts, cachedRandom, cachedUi);
                const Written fresh =
                    produce(settings, phraseClass, letter, freshFolder, nullptr, freshRandom, freshUi);
                compareWritten(cached, fresh);
                written += cached.outcome == QsoOutcome::Written;
                replaced += cached.failedAttempts;
            }
            QCOMPARE(cachedRandom.state(), freshRandom.state());
            QCOMPARE(cachedRandom.seedings(), freshRandom.seedings());
        }
        QVERIFY2(replaced > 0, "no QSO was replaced: the runs compared only first attempts");
        QVERIFY(written > 600);
    }

    // The prompt rewrites the topics file (same size, a new time) and asks for another
    // attempt: the second attempt draws from the new file, as a fresh reading would.
    void scriptRewrittenBetweenAttempts_isReadAgain_data() {
        QTest::addColumn<bool>("cached");
        QTest::addRow("run's scripts") << true;
        QTest::addRow("read afresh") << false;
    }
    void scriptRewrittenBetweenAttempts_isReadAgain() {
        QFETCH(bool, cached);
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        writeBytes(folder / "TAVIQ.PHR", "[1:1 CQ]\r\nCQ DE >CALL K\r\n");
        writeBytes(folder / "TAVIQ.TOP", "[CALL]\r\nG4ABC\r\n");
        settings::ProgramSettings settings = sampleSettings();
        settings.Phrases = (folder / "TAVIQ.PHR").string();
        settings.Topics = (folder / "TAVIQ.TOP").string();
        settings.MissingReplaceQso = 0;
        settings.MissingShowMessage = 1;
        settings.CheckCharacters = common::CharSet::of("~"); // never there: every attempt asks
        ScriptFiles scripts;
        FakeUi ui;
        int asked = 0;
        ui.answer = [&] {
            if (++asked == 1) {
                const auto written = fs::last_write_time(folder / "TAVIQ.TOP");
                writeBytes(folder / "TAVIQ.TOP", "[CALL]\r\nG4XYZ\r\n");
                fs::last_write_time(folder / "TAVIQ.TOP", written + std::chrono::seconds(1));
                return int(MissingPrompt::Retry);
            }
            return int(MissingPrompt::Ignore);
        };
        common::Random random(5);
        const Written first = produce(settings, 1, std::nullopt, folder, cached ? &scripts : nullptr, random, ui);
        QCOMPARE(asked, 2);
        QCOMPARE(first.text, QByteArray("CQ DE G4XYZ K\r\n\r\n"));
        // The next QSO of the run still draws from the new file.
        const Written second = produce(settings, 1, std::nullopt, folder, cached ? &scripts : nullptr, random, ui);
        QCOMPARE(second.text, QByteArray("CQ DE G4XYZ K\r\n\r\n"));
    }

    // A script replaced by another file of the same size and time is another file: it is
    // read again, however it came there; after one attempt, and once the run watches the
    // files it read.
    void scriptReplacedByAnotherFile_isReadAgain_data() {
        QTest::addColumn<int>("way");
        QTest::addColumn<int>("attemptsBefore");
        for (int attempts : {1, 3}) {
            QTest::addRow("renamed over it, %d before", attempts) << 0 << attempts;
            QTest::addRow("old one renamed away, %d before", attempts) << 1 << attempts;
            QTest::addRow("old one removed, %d before", attempts) << 2 << attempts;
            QTest::addRow("old one kept under a second name, %d before", attempts) << 3 << attempts;
            QTest::addRow("edited in place, %d before", attempts) << 4 << attempts;
        }
    }
    void scriptReplacedByAnotherFile_isReadAgain() {
        QFETCH(int, way);
        QFETCH(int, attemptsBefore);
        QTemporaryDir dir;
        const fs::path folder = dir.path().toStdString();
        const fs::path topics = folder / "TAVIQ.TOP";
        writeBytes(folder / "TAVIQ.PHR", "[1:1 CQ]\r\nCQ DE >CALL K\r\n");
        writeBytes(topics, "[CALL]\r\nG4ABC\r\n");
        writeBytes(folder / "NEW.TOP", "[CALL]\r\nG4XYZ\r\n");
        const auto written = fs::last_write_time(topics);
        fs::last_write_time(folder / "NEW.TOP", written);
        settings::ProgramSettings settings = sampleSettings();
        settings.Phrases = (folder / "TAVIQ.PHR").string();
        settings.Topics = topics.string();
        settings.MissingReplaceQso = 0;
        settings.MissingNoAction = 1;
        ScriptFiles scripts;
        FakeUi ui;
        common::Random random(5);
        for (int attempt = 0; attempt < attemptsBefore; ++attempt) {
            QCOMPARE(produce(settings, 1, std::nullopt, folder, &scripts, random, ui).text,
                     QByteArray("CQ DE G4ABC K\r\n\r\n"));
        }
        switch (way) {
        case 0:
            fs::rename(folder / "NEW.TOP", topics);
            break;
        case 1:
            fs::rename(topics, folder / "OLD.TOP");
            fs::rename(folder / "NEW.TOP", topics);
            break;
        case 2:
            fs::remove(topics);
            fs::rename(folder / "NEW.TOP", topics);
            break;
        case 4: {
            // The same size and time, written through the open file's own inode.
            QFile file(QString::fromStdString(topics.string()));
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.seek(10));
            QCOMPARE(file.write("XYZ"), qint64(3));
            file.close();
            fs::last_write_time(topics, written);
            break;
        }
        default:
            fs::create_hard_link(topics, folder / "KEPT.TOP");
            QCOMPARE(produce(settings, 1, std::nullopt, folder, &scripts, random, ui).text,
                     QByteArray("CQ DE G4ABC K\r\n\r\n"));
            fs::rename(folder / "NEW.TOP", topics);
            break;
        }
        QCOMPARE(produce(settings, 1, std::nullopt, folder, &scripts, random, ui).text,
                 QByteArray("CQ DE G4XYZ K\r\n\r\n"));
    }
};

QTEST_GUILESS_MAIN(TestQsoRunCachedScripts)
#include "test_qso_run_cached_scripts.moc"
