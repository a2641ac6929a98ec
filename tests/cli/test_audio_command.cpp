// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/command_folder.h"
#include "support/file_bytes.h"
#include "support/process_run.h"
#include "support/special_files.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>
#include <filesystem>
#include <sndfile.h>

using namespace taviq::test;

namespace {

// Runs the audio command as a separate process in a working folder and judges it from outside: by
// exit status, by standard error and output, and by the sound files it leaves. Each test writes
// its input and settings into the folder, runs the command and reads the result back, through
// libsndfile where rate or length matters and byte by byte where two runs must agree. The statuses
// follow one pattern: 0 for a sound written, 1 when there is nothing to write or the output cannot
// be made, 2 for wrong arguments or an input that cannot be used. Lengths are exact sample counts,
// so a change of timing shows at once.
struct SoundFile {
    int rate = 0;
    qint64 frames = -1; // -1 when it does not open
};

// Opens the file just to read its header data and closes it again. A file that is missing or not
// understood gives the defaults, rate 0 and frames -1, so it cannot be mistaken for a sound of
// length zero.
SoundFile soundFile(const QString& path) {
    // Zeroed because libsndfile wants the format field to be 0 before it opens a file for reading;
    // it then fills in the rest.
    SF_INFO info{};
    SNDFILE* file = sf_open(QFile::encodeName(path).constData(), SFM_READ, &info);
    if (!file) {
        return {};
    }
    sf_close(file);
    return {info.samplerate, info.frames};
}

} // namespace

class TestAudioCommand : public QObject {
    Q_OBJECT

private:
    // One folder serves the whole class, so what a test leaves in it stays until the next init
    // clears it.
    CommandFolder m_folder{QStringList{"audio"}};

private slots:
    // Runs before each row, and clears at the start and not at the end, so leftovers of a failed
    // row cannot reach the next one.
    void init() {
        m_folder.clear();
        // Speeds 20/20 and the default sound, unless a test writes its own.
        writeBytes(m_folder.file("TAVIQ.INI"), "[Taviq]\r\nCheckFlags=1\r\nCharacterSpeed=20\r\nCodeSpeed=20\r\n");
    }

    // Frames of "PARIS PARIS": 93 dots and a second of silence.
    void speeds_comeFromTheOptionTheFileOrTheSettings_data() {
        // PARIS takes 43 dots without its closing word space, so two with a space of 7 between
        // them make 43 + 7 + 43 = 93.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<qint64>("frames");
        // A dot at 20 words per minute lasts 0.06 s, or 2646 frames at 44100 Hz. 93 × 2646 =
        // 246078, and the second of silence adds 44100, which makes 290178.
        QTest::addRow("the settings: 20 wpm") << QByteArray("PARIS PARIS") << QStringList() << qint64(290178);
        // Dots of twice the length: 93 × 5292 + 44100 = 536256. The speed line and the line break
        // at the end add no length of their own.
        QTest::addRow("the speed line: 10 wpm")
            << QByteArray("@10,10\r\nPARIS PARIS\r\n") << QStringList() << qint64(536256);
        // Must give the same count as the first row, which shows that the option wins over the
        // line in the text.
        QTest::addRow("--speed over the speed line")
            << QByteArray("@10,10\r\nPARIS PARIS\r\n") << QStringList{"--speed", "20,20"} << qint64(290178);
        // The same 93 dots at 480 frames each plus 8000 frames of silence: 44640 + 8000 = 52640.
        QTest::addRow("--rate") << QByteArray("PARIS PARIS") << QStringList{"--rate", "8000"} << qint64(52640);
    }
    void speeds_comeFromTheOptionTheFileOrTheSettings() {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, options);
        QFETCH(qint64, frames);
        writeBytes(m_folder.file("in.txt"), text);
        const ProcessResult result =
            m_folder.run(QStringList{"in.txt", "--output", "out.wav", "--settings", "TAVIQ.INI"} + options);
        // Checked before the status, so a failing run prints its message and not just a number.
        QCOMPARE(result.err, QByteArray());
        QCOMPARE(result.exitCode, 0);
        QCOMPARE(soundFile(m_folder.file("out.wav")).frames, frames);
    }

    void exerciseMarks_comeFromTheOptionsOrTheSettings() {
        // Blank lines divide the text into three exercises, which leaves two places for a pause
        // between them.
        writeBytes(m_folder.file("in.txt"), "PARIS\r\n\r\nPARIS\r\n\r\nPARIS\r\n");
        writeBytes(m_folder.file("marks.ini"), "[Taviq]\r\nCheckFlags=1\r\nCharacterSpeed=20\r\nCodeSpeed=20\r\n"
                                               "[Exercises]\r\nExercisePause=3\r\n");
        // Gives the length of a run, or -1 if it failed or said anything on standard error. The
        // status is checked first because out.wav may still be there from an earlier call.
        const auto frames = [this](const QStringList& options, const QString& settings = "TAVIQ.INI") {
            const ProcessResult result = m_folder.run(
                QStringList{"in.txt", "--output", "out.wav", "--rate", "8000", "--settings", settings} + options);
            return result.exitCode == 0 && result.err.isEmpty() ? soundFile(m_folder.file("out.wav")).frames : -1;
        };
        const qint64 plain = frames({});
        // Rules out -1 as the base; the sums below would otherwise start from a failed run.
        QVERIFY(plain > 0);
        // Three seconds of silence between each two of the three exercises.
        QCOMPARE(frames({"--exercise-pause", "3"}), plain + 2 * 3 * 8000);
        // The pause from the settings file must do exactly what the option did: 2 × 3 × 8000 =
        // 48000 frames more.
        QCOMPARE(frames({}, "marks.ini"), plain + 2 * 3 * 8000);
        // An explicit 0 is a value in its own right and switches off the 3 seconds set in the
        // file; it is not read as "not given".
        QCOMPARE(frames({"--exercise-pause", "0"}, "marks.ini"), plain);
        // What is sent for a number or a sign has no fixed length here, so the test asks just for
        // a longer sound.
        QVERIFY(frames({"--number-exercises"}) > plain);
        QVERIFY(frames({"--exercise-sign"}) > plain);
        // In band conditions the length need not match to the frame, so the two pauses may come
        // out up to one second, 8000 frames, short of 48000. Both runs use the same seed, which
        // leaves the pause as the one difference between them.
        QVERIFY(frames({"--band", "noisy", "--seed", "1", "--exercise-pause", "3"}) >
                frames({"--band", "noisy", "--seed", "1"}) + 2 * 3 * 8000 - 8000);
        // 61 seconds is refused, which the lambda reports as -1.
        QCOMPARE(frames({"--exercise-pause", "61"}), qint64(-1));
    }

    void soundSettings_areRead() {
        // Replaces the settings that init wrote. The first run has no --rate, so its 16000 can
        // come only from this file.
        writeBytes(m_folder.file("TAVIQ.INI"), "[Taviq]\r\nCheckFlags=1\r\n[Sound]\r\nSampleRate=16000\r\n");
        writeBytes(m_folder.file("in.txt"), "E");
        QCOMPARE(m_folder.run({"in.txt", "--output", "out.flac", "--settings", "TAVIQ.INI"}).exitCode, 0);
        QCOMPARE(soundFile(m_folder.file("out.flac")).rate, 16000);
        // Opus is written at a rate it takes.
        QCOMPARE(
            m_folder.run({"in.txt", "--output", "out.opus", "--settings", "TAVIQ.INI", "--rate", "44100"}).exitCode, 0);
        // The run asked for 44100, which is no rate of Opus, and still succeeds; the file is
        // written at 48000 instead.
        QCOMPARE(soundFile(m_folder.file("out.opus")).rate, 48000);
    }

    void unsendableCharacters_andBadSpeedLines_areReported() {
        // The second line asks for 99 words per minute, above the limit of 60, and the other lines
        // hold characters that have no code here.
        writeBytes(m_folder.file("in.txt"), "CQ # DE G4ABC #\r\n@99,10\r\n<AR> !\r\n");
        const ProcessResult result = m_folder.run({"in.txt", "--output", "out.mp3", "--settings", "TAVIQ.INI"});
        // Neither problem stops the run: the rest is sent, and the status stays 0.
        QCOMPARE(result.exitCode, 0);
        // A bad speed line is named with its file and line number. Characters are counted over the
        // whole text and listed in the order they first appear, so # comes first with its two
        // places. The angle brackets of <AR> are reported one by one, while A and R are not.
        QCOMPARE(QString::fromUtf8(result.err),
                 "taviq: in.txt:2: speeds go from 5 to 60 words per minute (@99,10); line skipped\n"
                 "taviq: not sent: \"#\" (2 times), \"<\" (1 time), \">\" (1 time), \"!\" (1 time)\n");
        QVERIFY(soundFile(m_folder.file("out.mp3")).frames > 0);
    }

    void silence_isNoSoundFile_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QString>("error");
        QTest::addRow("an empty text") << QByteArray() << QStringList()
                                       << "taviq: in.txt: nothing to send: the text has no character that is sent\n";
        // A line that starts with @ is an instruction or a note and is not sent, so a text of
        // nothing else counts as empty.
        QTest::addRow("only @ lines") << QByteArray("@20,20\r\n@a note\r\n") << QStringList()
                                      << "taviq: in.txt: nothing to send: the text has no character that is sent\n";
        // The text could be sent here, so the reason given has to be the volume and not the text.
        QTest::addRow("no volume") << QByteArray("CQ") << QStringList{"--volume", "0"}
                                   << "taviq: in.txt: nothing to send: the volume is 0\n";
    }
    void silence_isNoSoundFile() {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, options);
        QFETCH(QString, error);
        writeBytes(m_folder.file("in.txt"), text);
        const ProcessResult result =
            m_folder.run(QStringList{"in.txt", "--output", "out.wav", "--settings", "TAVIQ.INI"} + options);
        QCOMPARE(QString::fromUtf8(result.err), error);
        QCOMPARE(result.exitCode, 1);
        // The refusal comes without leaving an empty or partial file behind.
        QVERIFY(!QFileInfo::exists(m_folder.file("out.wav")));
    }

    // Band conditions from the options or the settings; the same seed writes the same
    // bytes, and turned off they write the clean sound.
    void bandConditions_followTheOptionsAndTheSettings() {
        writeBytes(m_folder.file("in.txt"), "CQ DE OH4LZ K\r\nOH4LZ DE VE1CS K\r\n");
        // Gives the bytes of the sound, or the text on standard error when the run failed, so that
        // a failed comparison shows the message.
        const auto written = [this](const QStringList& options, const QString& settings = "TAVIQ.INI") {
            const ProcessResult result = m_folder.run(
                QStringList{"in.txt", "--output", "out.wav", "--rate", "8000", "--settings", settings} + options);
            return result.exitCode == 0 && result.err.isEmpty() ? readBytes(m_folder.file("out.wav")) : result.err;
        };
        // The run without band options is the measure for the cases below in which the conditions
        // are switched off.
        const QByteArray clean = written({});
        const QByteArray noisy = written({"--band", "noisy", "--seed", "5"});
        QVERIFY(noisy != clean);
        // Equal bytes for an equal seed show that nothing else random, such as the time of day,
        // gets into the sound. The next line makes sure that the seed does have an effect.
        QCOMPARE(written({"--band", "noisy", "--seed", "5"}), noisy);
        QVERIFY(written({"--band", "noisy", "--seed", "6"}) != noisy);
        // Later options override earlier ones: the preset "clear" and the second --noise undo the
        // first --noise, and one operator changes nothing. The seed that is left over must not
        // alter a single byte.
        QCOMPARE(written({"--operators", "1", "--noise", "S9,S7", "--seed", "5", "--band", "clear", "--noise", "off"}),
                 clean);
        writeBytes(m_folder.file("noise.ini"), "[Taviq]\r\nCheckFlags=1\r\nCharacterSpeed=20\r\nCodeSpeed=20\r\n"
                                               "[Sound]\r\nNoise=1\r\nSignalToNoise=12\r\n");
        // The ratio of 12 dB stands in the file here, and the next line gives it as S units.
        const QByteArray fromSettings = written({"--seed", "5"}, "noise.ini");
        QCOMPARE(written({"--noise", "S9,S7", "--seed", "5"}), fromSettings); // two S units: 12 dB
        // The option can also turn off noise that the settings turn on, not just add to it.
        QCOMPARE(written({"--noise", "off"}, "noise.ini"), clean);
        // A range given high end first is the same range, as the Listen window takes it.
        const QByteArray voices = written({"--operators", "2", "--tones", "450,800", "--fist", "5,60", "--seed", "5"});
        QCOMPARE(written({"--operators", "2", "--tones", "800,450", "--fist", "60,5", "--seed", "5"}), voices);
        // Holds the same two ranges with their ends swapped, so that the settings are put in order
        // as the options are.
        writeBytes(m_folder.file("reversed.ini"), "[Taviq]\r\nCheckFlags=1\r\nCharacterSpeed=20\r\nCodeSpeed=20\r\n"
                                                  "[Sound]\r\nOperators=2\r\nToneLow=800\r\nToneHigh=450\r\n"
                                                  "FistLow=60\r\nFistHigh=5\r\n");
        QCOMPARE(written({"--seed", "5"}, "reversed.ini"), voices);
    }

    // Letters of national alphabets are sent, written in UTF-8 or Latin-1 alike.
    void nationalLetters_areSentInEitherEncoding() {
        // Ü is two bytes in UTF-8 and one in Latin-1. The third file leaves the letter out and
        // serves to measure what it adds.
        writeBytes(m_folder.file("utf8.txt"), "GR\xC3\x9CSSE AUS M\xC3\x9CNCHEN");
        writeBytes(m_folder.file("latin1.txt"), "GR\xDCSSE AUS M\xDCNCHEN");
        writeBytes(m_folder.file("without.txt"), "GRSSE AUS MNCHEN");
        for (const char* name : {"utf8.txt", "latin1.txt", "without.txt"}) {
            const ProcessResult result =
                m_folder.run({name, "--output", QString(name) + ".wav", "--settings", "TAVIQ.INI"});
            QCOMPARE(result.err, QByteArray());
            QCOMPARE(result.exitCode, 0);
        }
        // Equal bytes mean that both encodings were recognised and not just accepted; a wrong
        // reading would send other characters or report some as not sent.
        QCOMPARE(readBytes(m_folder.file("utf8.txt.wav")), readBytes(m_folder.file("latin1.txt.wav")));
        // Each Ü adds ..-- (8 dots of tone, 3 of gaps inside) and a character space of 3.
        const qint64 longer =
            soundFile(m_folder.file("utf8.txt.wav")).frames - soundFile(m_folder.file("without.txt.wav")).frames;
        // 14 dots of 2646 frames make 37044 for each Ü, and the two of them 74088. The length is
        // rounded for one letter and then doubled.
        QCOMPARE(longer, qint64(2 * std::llround(44100 * 0.06 * (8 + 3 + 3))));
    }

    // Just the start of each message is given, so the advice that may follow it can change without
    // breaking a row.
    void exitStatus_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("error"); // the start of stderr
        QTest::addRow("written") << QStringList{"in.txt", "--output", "out.ogg"} << 0 << "";
        // These rows come to 2 because the command line itself is wrong; the last row gets 1, as
        // its arguments are in order and it is the writing that fails.
        QTest::addRow("no output") << QStringList{"in.txt"} << 2 << "taviq: name the sound file to write";
        QTest::addRow("no input") << QStringList{"--output", "out.wav"} << 2 << "taviq: name the file to send";
        QTest::addRow("unknown format") << QStringList{"in.txt", "--output", "out.aiff"} << 2
                                        << "taviq: --output: the name must end in";
        QTest::addRow("input missing") << QStringList{"missing.txt", "--output", "out.wav"} << 2
                                       << "taviq: Could not read missing.txt";
        QTest::addRow("bad speed") << QStringList{"in.txt", "--output", "out.wav", "--speed", "70,10"} << 2
                                   << "taviq: --speed: speeds go from 5 to 60";
        QTest::addRow("tone out of range") << QStringList{"in.txt", "--output", "out.wav", "--tone", "200"} << 2
                                           << "taviq: --tone: the tone goes from 300 to 1500 Hz\n";
        // A settings file named on the command line has to exist; it is not replaced by the
        // defaults in silence.
        QTest::addRow("settings missing") << QStringList{"in.txt", "--output", "out.wav", "--settings", "none.ini"} << 2
                                          << "taviq: Could not read the settings file none.ini";
        QTest::addRow("three operators") << QStringList{"in.txt", "--output", "out.wav", "--operators", "3"} << 2
                                         << "taviq: --operators: the number of operators goes from 1 to 2";
        QTest::addRow("fist beyond 100") << QStringList{"in.txt", "--output", "out.wav", "--fist", "20,101"} << 2
                                         << "taviq: --fist: each end of the fist's range goes from 0 to 100";
        // An S unit counts 6 dB, so S9 over S0 asks for 9 × 6 = 54 dB, beyond the limit of 40.
        QTest::addRow("noise in S units beyond the scale")
            << QStringList{"in.txt", "--output", "out.wav", "--noise", "S9,S0"} << 2
            << "taviq: --noise: the signal-to-noise ratio goes from -10 to 40 dB";
        // The value begins with a dash and must still be read as the value of --noise, not as
        // another option; -11 is then one below the limit of -10.
        QTest::addRow("noise too far above the signal")
            << QStringList{"in.txt", "--output", "out.wav", "--noise", "-11"} << 2 << "taviq: --noise: the signal";
        // Fading takes a depth and a period. The depth of 10 is within its limits, so it is the
        // missing second number that brings the refusal.
        QTest::addRow("fading without its period") << QStringList{"in.txt", "--output", "out.wav", "--fading", "10"}
                                                   << 2 << "taviq: --fading: the depth goes from 0 to 30 dB";
        QTest::addRow("QRM too loud") << QStringList{"in.txt", "--output", "out.wav", "--qrm", "11,300"} << 2
                                      << "taviq: --qrm: the level goes from -30 to 10 dB";
        // 100 lies below the smallest width of 200.
        QTest::addRow("filter too narrow") << QStringList{"in.txt", "--output", "out.wav", "--filter", "100"} << 2
                                           << "taviq: --filter: the filter's width goes from 200 to 2700 Hz\n";
        QTest::addRow("too many crashes") << QStringList{"in.txt", "--output", "out.wav", "--crashes", "61"} << 2
                                          << "taviq: --crashes: the number of crashes a minute goes from 0 to 60\n";
        QTest::addRow("a tone out of range") << QStringList{"in.txt", "--output", "out.wav", "--tones", "250,900"} << 2
                                             << "taviq: --tones: give two tones; each goes from 300 to 1500 Hz\n";
        QTest::addRow("unknown preset") << QStringList{"in.txt", "--output", "out.wav", "--band", "stormy"} << 2
                                        << "taviq: --band: the presets are clear, good, noisy and crowded";
        QTest::addRow("negative seed") << QStringList{"in.txt", "--output", "out.wav", "--seed", "-1"} << 2
                                       << "taviq: --seed: the seed goes from 0 to 4294967295";
        QTest::addRow("folder missing")
            << QStringList{"in.txt", "--output", "no/such/out.wav"} << 1
            << "taviq: Could not create the sound file no/such/out.wav: No such file or directory";
    }
    void exitStatus() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, error);
        writeBytes(m_folder.file("in.txt"), "CQ CQ DE G4ABC K");
        const ProcessResult result = m_folder.run(arguments);
        QCOMPARE(result.exitCode, exitCode);
        // Each text starts with an empty string, so startsWith alone would accept any message in
        // the row that should be silent. That case asks for an empty standard error instead.
        QVERIFY2(error.isEmpty() ? result.err.isEmpty() : QString::fromUtf8(result.err).startsWith(error),
                 result.err.constData());
        // Messages belong on standard error; standard output stays free for a sound sent with
        // --output -.
        QCOMPARE(result.out, QByteArray());
    }

    void aFailedWrite_leavesTheEarlierFile() {
        writeBytes(m_folder.file("in.txt"), "E");
        // A folder whose name does not end in a known sound format. It is refused for its name,
        // with 2, before the question of writing comes up.
        QDir(m_folder.path()).mkdir("out.wav.d");
        writeBytes(m_folder.file("old.wav"), "earlier");
        // A folder where the file should go cannot be replaced.
        QCOMPARE(m_folder.run({"in.txt", "--output", "out.wav.d"}).exitCode, 2);
        // This name is a proper one, so the run gets as far as writing and fails there, with 1.
        QDir(m_folder.path()).mkdir("dir.wav");
        QCOMPARE(m_folder.run({"in.txt", "--output", "dir.wav"}).exitCode, 1);
        QVERIFY(QFileInfo(m_folder.file("dir.wav")).isDir());
        QCOMPARE(readBytes(m_folder.file("old.wav")), QByteArray("earlier"));
        // Beside the two folders just the three files from before are there, so a failed write
        // leaves no temporary file. The names are in an order that ignores case, which puts
        // TAVIQ.INI last.
        QCOMPARE(m_folder.files(), (QStringList{"in.txt", "old.wav", "TAVIQ.INI"}));
    }

    // Whatever the input is, the command answers at once: exit 2 with the reason.
    void inputThatIsNoText_isRefusedWithTheReason_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        // Opening a FIFO that no one writes to would wait for ever, so the kind of file has to be
        // known before it is read.
        QTest::addRow("FIFO") << "fifo"
                              << "it is not a regular file";
        QTest::addRow("folder") << "folder"
                                << "it is a folder";
        // This device gives bytes without end; a command that read to the end of its input would
        // not finish.
        QTest::addRow("/dev/zero") << "zero"
                                   << "it is not a regular file";
        // 20 << 30 is about 21.5 thousand million bytes, far above the limit, so the size alone
        // must decide before anything is loaded.
        QTest::addRow("sparse 20 GB file") << "sparse"
                                           << "it is larger than 256 MB";
        QTest::addRow("binary junk") << "binary"
                                     << "it is not a text file";
    }
    void inputThatIsNoText_isRefusedWithTheReason() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QString input = "in";
        // Worked out from the name "in" before the branches, one of which changes input to a path
        // outside the folder.
        const std::filesystem::path path = QFile::encodeName(m_folder.file(input)).toStdString();
        if (kind == "fifo") {
            QVERIFY(makeFifo(path));
        } else if (kind == "folder") {
            QVERIFY(QDir(m_folder.path()).mkdir(input));
        } else if (kind == "zero") {
            input = "/dev/zero";
        } else if (kind == "sparse") {
            writeBytes(m_folder.file(input), "E");
            // Makes the file longer without writing data, so on a file system with sparse files it
            // takes up hardly any room.
            std::filesystem::resize_file(path, std::uintmax_t{20} << 30);
        } else {
            // The length of 10 is given because the bytes include zeros, at which a plain C string
            // would end. The literal is split after \x7f since the E that follows is a hex digit
            // and would be drawn into the escape. Fifty copies make 500 bytes.
            writeBytes(m_folder.file(input), QByteArray("\x7f"
                                                        "ELF\x02\x01\x01\0\0\0",
                                                        10)
                                                 .repeated(50));
        }
        const ProcessResult result = m_folder.run({input, "--output", "out.wav"});
        // Tidies up before the checks, because a failed check leaves the function at once. rmdir
        // removes the folder and the next line a file or FIFO; whichever does not apply just
        // fails. /dev/zero is not touched, as both use the fixed name "in".
        QDir(m_folder.path()).rmdir("in");
        QFile::remove(m_folder.file("in"));
        // The whole message is compared, with the name just as it was given on the command line.
        QCOMPARE(QString::fromUtf8(result.err), "taviq: Could not read " + input + ": " + reason + "\n");
        QCOMPARE(result.exitCode, 2);
        QVERIFY(!QFile::exists(m_folder.file("out.wav")));
    }

    void standardOutput_isNamedWithADash() {
        writeBytes(m_folder.file("in.txt"), "CQ");
        // A dash has no ending to tell the format from, so --format has to name it.
        const ProcessResult result = m_folder.run({"in.txt", "--output", "-", "--format", "wav"});
        QCOMPARE(result.exitCode, 0);
        // A WAV file begins with these four letters, so nothing else was printed ahead of the
        // sound. FLAC has its own mark, checked below.
        QVERIFY(result.out.startsWith("RIFF"));
        // The dash must not be taken for the name of a file.
        QVERIFY(!QFile::exists(m_folder.file("-")));
        // The start alone does not show that the rest is sound; the bytes are saved so that
        // libsndfile can open them. This matters because a pipe does not let a program go back and
        // correct the header.
        writeBytes(m_folder.file("piped.wav"), result.out);
        QVERIFY(soundFile(m_folder.file("piped.wav")).frames > 0);
        // In band conditions too, the format is the one --format names.
        const ProcessResult onAir =
            m_folder.run({"in.txt", "--output", "-", "--format", "flac", "--band", "noisy", "--seed", "1"});
        QCOMPARE(onAir.exitCode, 0);
        QVERIFY(onAir.out.startsWith("fLaC"));
    }

    void theInputAsOutput_isRefused() {
        // A text under a sound file's name, so that the ending of the output cannot be the reason
        // for the refusal.
        writeBytes(m_folder.file("in.wav"), "CQ");
        // The link holds a relative name, which is resolved from the link's own folder. The two
        // arguments differ as text, so comparing names would not show that they are one file.
        QVERIFY(QFile::link("in.wav", m_folder.file("link.wav")));
        const ProcessResult result = m_folder.run({"in.wav", "--output", "link.wav"});
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains("is the file to send"), result.err.constData());
        // The refusal has to come before the output is opened, or the text would be gone already.
        QCOMPARE(readBytes(m_folder.file("in.wav")), QByteArray("CQ"));
    }

    // Several texts in one run, each under its own name in the folder; one that cannot be
    // read is reported and the others are written all the same.
    void severalFiles_areEachWrittenInTheFolder() {
        writeBytes(m_folder.file("A.QST"), "PARIS\r\n");
        // Twice the text of A, so the lengths tell whether each sound went under its right name.
        writeBytes(m_folder.file("B.QST"), "PARIS PARIS\r\n");
        // The missing file stands between the other two, so B shows that the run goes on after the
        // failure. The folder "sounds" does not exist yet and has to be made by the command.
        const ProcessResult result =
            m_folder.run({"A.QST", "NONE.QST", "B.QST", "--output-folder", "sounds", "--format", "flac"});
        // One text that could not be read decides the status of the whole run, even though two
        // sounds were written.
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains("NONE.QST"), result.err.constData());
        const SoundFile a = soundFile(m_folder.file("sounds/A.flac"));
        const SoundFile b = soundFile(m_folder.file("sounds/B.flac"));
        QVERIFY(a.frames > 0);
        QVERIFY(b.frames > a.frames);
        QVERIFY(!QFile::exists(m_folder.file("sounds/NONE.flac")));
    }

    // The roster's students' files of the week, each sound beside its text.
    void students_filesOfTheWeekAreSent() {
        // A space in a student's name becomes an underscore in the name of the file: Ann Smith has
        // Ann_Smith.QST.
        writeBytes(m_folder.file("class.txt"), "Ann Smith\nBob\n");
        QVERIFY(QDir().mkpath(m_folder.file("WEEK1")));
        writeBytes(m_folder.file("WEEK1/Ann_Smith.QST"), "PARIS\r\n");
        writeBytes(m_folder.file("WEEK1/bob.qst"), "PARIS PARIS\r\n"); // found whatever its case
        // No output and no format are given; the sounds go beside the texts, as WAV.
        const ProcessResult result = m_folder.run({"--students", "class.txt", "--label", "WEEK1"});
        QVERIFY2(result.exitCode == 0, result.err.constData());
        QVERIFY(soundFile(m_folder.file("WEEK1/Ann_Smith.wav")).frames > 0);
        // The sound is called Bob.wav, spelled as in the roster and not as in bob.qst. It must be
        // the longer one, since its text has PARIS twice.
        QVERIFY(soundFile(m_folder.file("WEEK1/Bob.wav")).frames >
                soundFile(m_folder.file("WEEK1/Ann_Smith.wav")).frames);
    }

    // Combinations that contradict each other or lack a part. Each file named in these rows
    // exists, apart from the outputs, so a missing input cannot be the cause of the refusal.
    void severalFiles_usageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("message");
        // One output name cannot serve two texts; the second sound would overwrite the first.
        QTest::addRow("--output for several") << QStringList{"A.QST", "B.QST", "--output", "x.wav"}
                                              << QByteArray("give --output-folder DIR, not --output");
        QTest::addRow("files beside --students")
            << QStringList{"A.QST", "--students", "class.txt"} << QByteArray("name no file to send");
        // A label picks a folder of the students' files and has no meaning without a roster.
        QTest::addRow("a label alone") << QStringList{"A.QST", "--output", "x.wav", "--label", "W1"}
                                       << QByteArray("give --students too");
        QTest::addRow("nothing to send") << QStringList{"--output-folder", "sounds"}
                                         << QByteArray("name the file to send");
    }
    void severalFiles_usageErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, message);
        writeBytes(m_folder.file("A.QST"), "PARIS\r\n");
        writeBytes(m_folder.file("B.QST"), "PARIS\r\n");
        writeBytes(m_folder.file("class.txt"), "Ann\n");
        const ProcessResult result = m_folder.run(arguments);
        QCOMPARE(result.exitCode, 2);
        QVERIFY2(result.err.contains(message), result.err.constData());
        // The same four files as before the run: the arguments are judged as a whole before any
        // sound or folder of sounds is written.
        QCOMPARE(m_folder.files(), (QStringList{"A.QST", "B.QST", "class.txt", "TAVIQ.INI"}));
    }
};

// Needs no display: the tests only start a process and read files, so an application object
// without a GUI is enough.
QTEST_GUILESS_MAIN(TestAudioCommand)
#include "test_audio_command.moc"
