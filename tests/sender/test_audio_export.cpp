// SPDX-License-Identifier: GPL-3.0-or-later
#include "common/bounded_read.h"
#include "common/output_file.h"
#include "sender/audio_export.h"
#include "sender/file_pieces.h"
#include "sender/morse_timeline.h"
#include "sender/tone_renderer.h"
#include "support/file_bytes.h"
#include "support/special_files.h"
#include "support/temp_folder.h"

#include <QDir>
#include <QTest>
#include <algorithm>
#include <cmath>
#include <fcntl.h>
#include <sndfile.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using namespace taviq::sender;
using taviq::common::kTextFileLimit;
using taviq::common::OpenForReading;
using taviq::test::TempFolder;
using taviq::test::writeBytes;

namespace {

// Runs ExportAudio into a temporary folder and checks both the sound that was written and what
// became of the path. readBack decodes the file with libsndfile, and rendered makes the samples it
// should hold straight from the text, so most sound checks compare the two. Lossless formats must
// match sample for sample, while lossy ones are judged by length, purity of tone or peak level.
// The remaining slots put something in the way, such as a cancel, a full disk, a link, a device or
// a FIFO, and look at what is left in the folder. Qt Test runs a slot once for each row of its
// partner ending in _data.
struct ReadBack {
    bool opened = false;
    int rate = 0;
    int channels = 0;
    int format = 0;
    std::vector<std::int16_t> samples;
};

// A file libsndfile cannot open gives opened false and no samples, so a caller that compares only
// the samples still fails on it. The samples of several channels would come interleaved; with the
// one channel expected here, samples and frames are the same number.
ReadBack readBack(const fs::path& path) {
    ReadBack result;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        return result;
    }
    result.opened = true;
    result.rate = info.samplerate;
    result.channels = info.channels;
    // The mask drops the subtype and the byte order and keeps only the container, which is why the
    // Vorbis and the Opus rows both expect SF_FORMAT_OGG.
    result.format = info.format & SF_FORMAT_TYPEMASK;
    std::vector<std::int16_t> piece(4096);
    // The count is in single samples, not frames, and is 0 at the end of the sound. The last piece
    // is usually short, so only its first n samples are appended.
    while (sf_count_t n = sf_read_short(file, piece.data(), sf_count_t(piece.size()))) {
        result.samples.insert(result.samples.end(), piece.begin(), piece.begin() + n);
    }
    sf_close(file);
    return result;
}

// The timeline and the renderer have to share one sample rate, so both take it from the shape. The
// buffer is sized from the timeline's total and filled by a single call.
std::vector<std::int16_t> rendered(const SendText& text, const ToneShape& shape) {
    const MorseTimeline timeline(text, shape.SampleRate);
    ToneRenderer renderer(timeline, shape);
    std::vector<std::int16_t> samples(std::size_t(timeline.totalSamples()));
    renderer.render(samples.data(), samples.size());
    return samples;
}

// Lets stopAt - 1 calls pass and answers false from then on. With 2, the first call gives 1 < 2,
// go on, and the second 2 < 2, stop.
struct CancelAfter final : ExportProgress {
    int calls = 0;
    int stopAt;
    explicit CancelAfter(int n) : stopAt(n) {}
    bool progress(std::int64_t, std::int64_t) override { return ++calls < stopAt; }
};

// Hidden files are listed too, so that a temporary file left behind under a dotted name spoils the
// comparison. QDir sorts by name without regard to case, and the expected lists rely on that
// order.
QStringList filesIn(const fs::path& folder) {
    return QDir(QString::fromStdString(folder.string())).entryList(QDir::Files | QDir::Hidden);
}

} // namespace

Q_DECLARE_METATYPE(AudioFormat)

class TestAudioExport : public QObject {
    Q_OBJECT

private:
    const SendText m_text = ParseSendText("@20,15\r\nCQ CQ DE G4ABC = TNX FER CALL + *", {20, 20});

private slots:
    void formatForPath_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("format"); // -1 for none
        QTest::addRow("wav") << "a.wav" << int(AudioFormat::Wav);
        QTest::addRow("FLAC, capitals") << "A.FLAC" << int(AudioFormat::Flac);
        // The dot in the folder's name must not be taken for the start of the extension.
        QTest::addRow("ogg is Vorbis") << "dir.x/a.ogg" << int(AudioFormat::OggVorbis);
        QTest::addRow("opus") << "a.Opus" << int(AudioFormat::Opus);
        QTest::addRow("mp3") << "a.mp3" << int(AudioFormat::Mp3);
        QTest::addRow("other") << "a.aiff" << -1;
        // A bare name without a dot has no extension, even when it spells one.
        QTest::addRow("none") << "mp3" << -1;
    }
    void formatForPath() {
        QFETCH(QString, name);
        QFETCH(int, format);
        const std::optional<AudioFormat> found = FormatForPath(name.toStdString());
        // A missing format is turned into -1, so that one int column can hold both outcomes.
        QCOMPARE(found ? int(*found) : -1, format);
    }

    void encodingRate_raisesToARateTheFormatTakes() {
        QCOMPARE(EncodingRate(AudioFormat::Wav, 11000), 11000);
        QCOMPARE(EncodingRate(AudioFormat::Flac, 44100), 44100);
        QCOMPARE(EncodingRate(AudioFormat::Opus, 44100), 48000);
        QCOMPARE(EncodingRate(AudioFormat::Opus, 16000), 48000); // Opus always at its own rate
        QCOMPARE(EncodingRate(AudioFormat::Opus, 8000), 48000);
        QCOMPARE(EncodingRate(AudioFormat::Mp3, 44100), 44100);
        // 10000 lies between the MP3 rates 8000 and 11025. The higher one is expected, so that no
        // part of the sound's band is lost.
        QCOMPARE(EncodingRate(AudioFormat::Mp3, 10000), 11025);
    }

    // Lossless formats hold exactly the rendered samples; lossy ones their length, give or
    // take the encoder's padding, at the rate they were written at.
    void everyFormat_isWrittenAndReadsBack_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("writtenRate");
        QTest::addColumn<int>("sndfileFormat");
        QTest::addColumn<bool>("exact");
        QTest::addRow("wav") << "out.wav" << 44100 << 44100 << int(SF_FORMAT_WAV) << true;
        QTest::addRow("flac") << "out.flac" << 22050 << 22050 << int(SF_FORMAT_FLAC) << true;
        QTest::addRow("ogg vorbis") << "out.ogg" << 44100 << 44100 << int(SF_FORMAT_OGG) << false;
        QTest::addRow("opus at 48 kHz") << "out.opus" << 44100 << 48000 << int(SF_FORMAT_OGG) << false;
        QTest::addRow("mp3") << "out.mp3" << 22050 << 22050 << int(SF_FORMAT_MPEG) << false;
    }
    void everyFormat_isWrittenAndReadsBack() {
        QFETCH(QString, name);
        QFETCH(int, rate);
        QFETCH(int, writtenRate);
        QFETCH(int, sndfileFormat);
        QFETCH(bool, exact);
        TempFolder folder;
        const fs::path target = folder.path / name.toStdString();
        // The fields go by position: the tone, its edge, the sample rate and the volume.
        // Reordering ToneShape would still compile here but test a different sound.
        const ToneShape shape{700, 5, rate, 90};
        const ExportResult result = ExportAudio(m_text, shape, *FormatForPath(target), target);
        QCOMPARE(result.status, ExportResult::Written);
        // The listing must be the target alone, which also proves that no working file stays
        // behind after a success.
        QCOMPARE(filesIn(folder.path), QStringList{name});

        const ReadBack back = readBack(target);
        QVERIFY(back.opened);
        QCOMPARE(back.rate, writtenRate);
        QCOMPARE(back.channels, 1);
        QCOMPARE(back.format, sndfileFormat);
        // The comparison is rendered at the rate in the file, not the one asked for. Ten seconds
        // asked for at 44100 are 441000 samples, but Opus writes them at 48000 as 480000, and the
        // lengths would never agree.
        ToneShape atWrittenRate = shape;
        atWrittenRate.SampleRate = writtenRate;
        const std::vector<std::int16_t> expected = rendered(m_text, atWrittenRate);
        if (exact) {
            QVERIFY(back.samples == expected);
        } else {
            const auto frames = qint64(back.samples.size());
            const auto wanted = qint64(expected.size());
            // At most a hundredth of a second may be missing and a tenth added. At 44100 that is
            // 441 frames fewer or 4410 more than rendered.
            QVERIFY2(frames >= wanted - writtenRate / 100 && frames <= wanted + writtenRate / 10,
                     qPrintable(QString("%1 frames, %2 rendered").arg(frames).arg(wanted)));
        }
    }

    // A text read in parts as it is written, its elements made as they are rendered, sounds
    // exactly as the whole text rendered from its whole timeline.
    void aFileReadInParts_writesTheSamplesOfTheWholeText_data() {
        QTest::addColumn<int>("partSize");
        // Single bytes split every CR LF pair and the two bytes of the accented letter, so the
        // reader must carry its state from one part to the next.
        QTest::addRow("a byte at a time") << 1;
        QTest::addRow("parts smaller than a UTF-8 character") << 3;
        // 65536 bytes are far more than the text has, so the whole of it arrives in one part.
        QTest::addRow("one part") << (64 << 10);
    }
    void aFileReadInParts_writesTheSamplesOfTheWholeText() {
        QFETCH(int, partSize);
        // The literal is broken before the last E because a hex escape takes in every hex digit
        // that follows, and \x1AE would be one number too large for a char. The text mixes CR LF
        // with bare LF and changes speed between lines, so that both ways of reading meet the same
        // hard places.
        const std::string text = "@20,15\r\nCQ CQ DE G4ABC \xC3\xA9 =\r\n@ 35, 12\r\nTNX + *\n@99,1\nK\x1A"
                                 "E";
        TempFolder folder;
        const fs::path source = folder.path / "in.txt";
        const fs::path target = folder.path / "out.wav";
        writeBytes(source, QByteArray::fromStdString(text));
        const int fd = OpenForReading(source);
        QVERIFY(fd >= 0);
        const ToneShape shape{650, 4, 11025, 100};

        FilePieces counted(fd, kTextFileLimit, std::size_t(partSize));
        SendTextReader reader(counted, {18, 10});
        const double seconds = SendingSeconds(reader);
        // The counting pass has used up its reader, so the export gets a fresh one over the same
        // descriptor, which must stay open until ExportAudio returns. Both passes need the same
        // starting speeds, or the seconds would belong to a different sending.
        FilePieces pieces(fd, kTextFileLimit, std::size_t(partSize));
        SendTextReader characters(pieces, {18, 10});
        const ExportResult result = ExportAudio(characters, seconds, shape, AudioFormat::Wav, target);
        ::close(fd);
        // Checked only after the descriptor is closed, since a failing QCOMPARE returns from the
        // slot at once.
        QCOMPARE(result.status, ExportResult::Written);
        QVERIFY(readBack(target).samples == rendered(ParseSendText(text, {18, 10}), shape));
    }

    // What an operator on headphones hears as roughness: whatever inside a dash is not the
    // tone itself. The dashes are found in the decoded sound, which the encoder delays.
    void mp3_keepsTheToneClean_data() {
        QTest::addColumn<int>("rate");
        QTest::addRow("11025 Hz") << 11025;
        QTest::addRow("22050 Hz") << 22050;
        QTest::addRow("44100 Hz") << 44100;
        QTest::addRow("48000 Hz") << 48000;
    }
    void mp3_keepsTheToneClean() {
        QFETCH(int, rate);
        TempFolder folder;
        const fs::path target = folder.path / "t.mp3";
        const SendText dashes = ParseSendText("@20,20\r\nT T T T T T", {20, 20});
        QCOMPARE(ExportAudio(dashes, {600, 5, rate, 80}, AudioFormat::Mp3, target).status, ExportResult::Written);
        const ReadBack back = readBack(target);
        QCOMPARE(back.rate, rate);
        // Five milliseconds, such as 220 samples at 44100. That is three periods of the 600 Hz
        // tone, so a window inside a dash always contains its peaks.
        const std::size_t window = std::size_t(rate / 200);
        double noise = 0;
        double tone = 0;
        int found = 0;
        // The loop has no step of its own: a quiet window advances it by one window, a measured
        // dash by 0.3 s.
        for (std::size_t i = 0; i + window <= back.samples.size();) {
            double level = 0;
            for (std::size_t k = i; k < i + window; ++k) {
                level = std::max(level, std::abs(double(back.samples[k])));
            }
            if (level < 10000) {
                i += window;
                continue;
            }
            // A dash of 180 ms: the tone fitted to its middle 120 ms, and what is left over.
            const std::size_t from = i + std::size_t(rate * 0.03);
            const std::size_t count = std::size_t(rate * 0.12);
            const double step = 2 * M_PI * 600 / rate;
            // The dash is projected on a sine and a cosine, so the unknown delay of the encoder
            // only shifts strength between a and b. The factor 2 / count turns the sums into
            // amplitudes, which holds because 120 ms contain 72 whole periods of 600 Hz.
            double a = 0, b = 0;
            for (std::size_t k = 0; k < count; ++k) {
                a += back.samples[from + k] * std::sin(step * double(k)) * 2 / double(count);
                b += back.samples[from + k] * std::cos(step * double(k)) * 2 / double(count);
            }
            for (std::size_t k = 0; k < count; ++k) {
                const double fitted = a * std::sin(step * double(k)) + b * std::cos(step * double(k));
                noise += std::pow(back.samples[from + k] - fitted, 2);
                tone += fitted * fitted;
            }
            ++found;
            // From the start of a dash, 0.3 s lands in the silence after it: the dash lasts 180 ms
            // and the word space 420 ms, so the next one begins at 600 ms. No dash is measured
            // twice or skipped.
            i += std::size_t(rate * 0.3);
        }
        // One for each T. It also comes before the division, which would have no tone to divide by
        // if nothing had been found.
        QCOMPARE(found, 6);
        const double decibels = 10 * std::log10(noise / tone);
        // -50 dB is a hundred thousandth of the tone's power, or about 1/316 of its amplitude,
        // taken over all six dashes together.
        QVERIFY2(decibels < -50, qPrintable(QString("%1 dB beside the tone").arg(decibels)));
    }

    // The loudest tone at the lowest rate, decoded: no sample at full scale.
    void lossyFormats_stayBelowFullScale_data() {
        QTest::addColumn<QString>("name");
        QTest::addRow("opus") << "high.opus";
        QTest::addRow("ogg vorbis") << "high.ogg";
        QTest::addRow("mp3") << "high.mp3";
    }
    void lossyFormats_stayBelowFullScale() {
        QFETCH(QString, name);
        TempFolder folder;
        const fs::path target = folder.path / name.toStdString();
        const ToneShape loudest{kHighestTone, 1, kLowestRate, kHighestVolume};
        QCOMPARE(ExportAudio(m_text, loudest, *FormatForPath(target), target).status, ExportResult::Written);
        const ReadBack back = readBack(target);
        QVERIFY(back.opened);
        // minmax_element gives end iterators for an empty range, and these must not be
        // dereferenced below.
        QVERIFY(!back.samples.empty());
        const auto [low, high] = std::minmax_element(back.samples.begin(), back.samples.end());
        QVERIFY2(*low > -32768 && *high < 32767, qPrintable(QString("%1 to %2").arg(*low).arg(*high)));
    }

    void failure_leavesTheEarlierFileAsItWas() {
        TempFolder folder;
        const fs::path target = folder.path / "keep.wav";
        taviq::test::writeBytes(target, "earlier");
        // The first progress call is let through and the second stops the export, so the cancel
        // comes after it has begun.
        CancelAfter cancel(2);
        QCOMPARE(ExportAudio(m_text, {}, AudioFormat::Wav, target, &cancel).status, ExportResult::Cancelled);
        QCOMPARE(taviq::test::readBytes(target), QByteArray("earlier"));
        QCOMPARE(filesIn(folder.path), QStringList{"keep.wav"});

        const ExportResult missing = ExportAudio(m_text, {}, AudioFormat::Wav, folder.path / "no/such/dir/x.wav");
        QCOMPARE(missing.status, ExportResult::Failed);
        QVERIFY2(missing.error.find("no/such/dir/x.wav") != std::string::npos, missing.error.c_str());
    }

    void replacing_keepsTheFilePermissions() {
        TempFolder folder;
        const fs::path target = folder.path / "shared.flac";
        taviq::test::writeBytes(target, "old");
        // Under the usual umask of 022 a new file would come out as 0644, so finding 0640
        // afterwards shows that the old mode was carried over.
        fs::permissions(target, fs::perms(0640));
        QCOMPARE(ExportAudio(m_text, {}, AudioFormat::Flac, target).status, ExportResult::Written);
        QCOMPARE(int(fs::status(target).permissions() & fs::perms::mask), 0640);
        QVERIFY(readBack(target).opened);
    }

    void aLink_isWrittenAtItsTarget() {
        TempFolder folder;
        const fs::path real = folder.path / "real.wav";
        taviq::test::writeBytes(real, "old");
        // A relative link is resolved from the folder it lies in, not from the working directory.
        fs::create_symlink("real.wav", folder.path / "link.wav");
        QCOMPARE(ExportAudio(m_text, {}, AudioFormat::Wav, folder.path / "link.wav").status, ExportResult::Written);
        QVERIFY(fs::is_symlink(folder.path / "link.wav"));
        // Had the export replaced the link instead, real.wav would still hold "old", which does
        // not decode, and the count would be 0.
        QCOMPARE(readBack(real).samples.size(), rendered(m_text, {}).size());
    }

    void aDeviceNode_isWrittenThroughNotReplaced() {
        TempFolder folder;
        const fs::path node = folder.path / "null";
        // Device 1,3 is the null device on Linux. The node is a private one in the temporary
        // folder, so an export that replaced it would not harm the system's own.
        if (::mknod(node.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
            QSKIP("making a device node needs root");
        }
        QCOMPARE(ExportAudio(m_text, {}, AudioFormat::Wav, node).status, ExportResult::Written);
        QVERIFY(fs::is_character_file(node));
    }

    // A disk that fills while the encoder writes: the earlier file stays, with the reason,
    // whichever encoder it was (the MP3 and Ogg encoders' own writes went unchecked).
    void fullDisk_failsWithTheReasonAndKeepsTheEarlierFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("spaceLeft");
        for (const char* name : {"out.wav", "out.flac", "out.ogg", "out.opus", "out.mp3"}) {
            QTest::addRow("%s, full at once", name) << name << 0;
            QTest::addRow("%s, full in the middle", name) << name << 3000;
        }
    }
    void fullDisk_failsWithTheReasonAndKeepsTheEarlierFile() {
        QFETCH(QString, name);
        QFETCH(int, spaceLeft);
        TempFolder folder;
        const fs::path target = folder.path / name.toStdString();
        taviq::test::writeBytes(target, "earlier");
        // At 20 words a minute an E with the space after it takes 240 ms, so 400 of them make
        // about 96 s of sound, enough to run past the 3000 bytes of the second kind of row.
        const SendText longer = ParseSendText(QByteArray(400, 'E').toStdString(), {20, 20});
        // Switched on only after the earlier file is written, or that write would count against
        // the space as well.
        taviq::common::FailWritesAfterForTesting(spaceLeft);
        const ExportResult result = ExportAudio(longer, {}, *FormatForPath(target), target);
        // Lifted before the first check, because a failing check leaves the slot and the limit
        // would carry over into the tests that follow.
        taviq::common::FailWritesAfterForTesting(std::nullopt);
        QCOMPARE(result.status, ExportResult::Failed);
        QVERIFY2(result.error.find("No space left on device") != std::string::npos, result.error.c_str());
        QVERIFY2(result.error.find(name.toStdString()) != std::string::npos, result.error.c_str());
        QCOMPARE(taviq::test::readBytes(target), QByteArray("earlier"));
        QCOMPARE(filesIn(folder.path), QStringList{name});
    }

    // The same on a real small file system, where the kernel says ENOSPC.
    void fullTmpfs_failsAndKeepsTheEarlierFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addRow("mp3") << "K.mp3";
        QTest::addRow("flac") << "K.flac";
        QTest::addRow("ogg") << "K.ogg";
    }
    void fullTmpfs_failsAndKeepsTheEarlierFile() {
        QFETCH(QString, name);
        TempFolder folder;
        const taviq::test::SmallDisk disk(folder.path / "disk", 256 * 1024);
        if (!disk.mounted()) {
            QSKIP("mounting a small tmpfs needs root");
        }
        const fs::path target = disk.path() / name.toStdString();
        taviq::test::writeBytes(target, "earlier");
        // The order matters: the earlier file needs its space before the filler takes up the rest.
        disk.fill("filler");
        const SendText longer = ParseSendText(QByteArray(2000, 'E').toStdString(), {20, 20});
        const ExportResult result = ExportAudio(longer, {}, *FormatForPath(target), target);
        QCOMPARE(result.status, ExportResult::Failed);
        QVERIFY2(result.error.find("No space left on device") != std::string::npos, result.error.c_str());
        QCOMPARE(taviq::test::readBytes(target), QByteArray("earlier"));
        // "filler" comes before "K.mp3" because the listing ignores case. The extra parentheses
        // keep the macro from splitting the braces at their comma.
        QCOMPARE(filesIn(disk.path()), (QStringList{"filler", name}));
    }

    // One rule with the other outputs: a read-only file is refused, a dangling link
    // creates its target.
    void readOnlyFile_isRefused() {
        TempFolder folder;
        const fs::path target = folder.path / "kept.wav";
        taviq::test::writeBytes(target, "earlier");
        // Root can open a file for writing in spite of 0444, so when the tests run as root the
        // refusal has to come from the mode itself and not from a failed open.
        fs::permissions(target, fs::perms(0444));
        const ExportResult result = ExportAudio(m_text, {}, AudioFormat::Wav, target);
        QCOMPARE(result.status, ExportResult::Failed);
        QVERIFY2(result.error.find("read-only") != std::string::npos, result.error.c_str());
        QCOMPARE(taviq::test::readBytes(target), QByteArray("earlier"));
    }

    void aDanglingLink_createsItsTarget() {
        TempFolder folder;
        fs::create_symlink("made.wav", folder.path / "link.wav");
        QCOMPARE(ExportAudio(m_text, {}, AudioFormat::Wav, folder.path / "link.wav").status, ExportResult::Written);
        QVERIFY(fs::is_symlink(folder.path / "link.wav"));
        QCOMPARE(readBack(folder.path / "made.wav").samples.size(), rendered(m_text, {}).size());
    }

    // A FIFO cannot seek, yet every format reaches its reader whole, headers finished.
    void aFifo_receivesTheWholeFile_data() {
        QTest::addColumn<QString>("name");
        QTest::addRow("wav") << "pipe.wav";
        QTest::addRow("flac") << "pipe.flac";
        QTest::addRow("mp3") << "pipe.mp3";
    }
    void aFifo_receivesTheWholeFile() {
        QFETCH(QString, name);
        TempFolder folder;
        const fs::path fifo = folder.path / name.toStdString();
        QVERIFY(taviq::test::makeFifo(fifo));
        QByteArray received;
        // Opening a FIFO waits for the other end, and a pipe holds only a limited amount, so the
        // reader needs a thread of its own while ExportAudio writes.
        std::thread reader([&] {
            const int fd = ::open(fifo.c_str(), O_RDONLY);
            char buffer[4096];
            ssize_t n = 0;
            // read gives 0 once the last writer has closed, so the export must send everything
            // within one opening of the FIFO.
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0) {
                received.append(buffer, n);
            }
            ::close(fd);
        });
        const ExportResult result = ExportAudio(m_text, {}, *FormatForPath(fifo), fifo);
        // Joined before any check: a failing one would return and destroy a running std::thread,
        // which ends the program. The join also makes it correct to read received from here on.
        reader.join();
        QCOMPARE(result.status, ExportResult::Written);
        QVERIFY(fs::is_fifo(fifo));
        // The bytes have left the FIFO for good, so they are saved as an ordinary file that
        // readBack can open.
        const fs::path copy = folder.path / ("copy" + fs::path(name.toStdString()).extension().string());
        taviq::test::writeBytes(copy, received);
        const ReadBack back = readBack(copy);
        QVERIFY(back.opened);
        if (name == "pipe.wav" || name == "pipe.flac") {
            QVERIFY(back.samples == rendered(m_text, {}));
        } else {
            QVERIFY(!back.samples.empty());
        }
    }
};

// The main function it makes needs no display. The moc output is included below because the
// Q_OBJECT class is declared in this source and not in a header.
QTEST_GUILESS_MAIN(TestAudioExport)
#include "test_audio_export.moc"
