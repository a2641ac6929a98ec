// SPDX-License-Identifier: GPL-3.0-or-later
#include "lesson/lesson_file.h"
#include "lesson/lesson_material.h"
#include "sender/audio_export.h"
#include "support/file_bytes.h"
#include "support/temp_folder.h"
#include "support/test_paths.h"

#include <QTest>
#include <sndfile.h>

using namespace taviq::lesson;
using taviq::common::CharSet;
using taviq::common::Random;
using taviq::sender::Speeds;

namespace {

// The seconds of a sound file, counted on its frames.
double soundSeconds(const std::filesystem::path& file) {
    // libsndfile wants the format field zero when it opens a file for reading, hence the empty
    // braces.
    SF_INFO info{};
    SNDFILE* sound = sf_open(file.c_str(), SFM_READ, &info);
    if (!sound) {
        // No real length is negative, so a file that cannot be opened fails the comparison with
        // the expected seconds.
        return -1;
    }
    sf_close(sound);
    // The cast keeps the fraction: 12000 frames at 8000 a second are 1.5 s, where whole-number
    // division would give 1.
    return static_cast<double>(info.frames) / info.samplerate;
}

// Speeds in words per minute, first of the characters and then of the text as a whole. The rate of
// 8000 must also be the one used to time the text and write its audio, or the lengths compared
// would not belong together.
taviq::settings::ProgramSettings lessonSettings(int character, int code) {
    taviq::settings::ProgramSettings settings;
    settings.CharacterSpeed.setPosition(static_cast<std::int16_t>(character));
    settings.CodeSpeed.setPosition(static_cast<std::int16_t>(code));
    settings.SampleRate = 8000;
    return settings;
}

} // namespace

class TestLessonMaterial : public QObject {
    Q_OBJECT

private slots:
    void groups_holdTheLessonsCharactersOnly_andTheNewestMostOften() {
        const std::string pool = WeightedPool("KMURESNA", "u");
        // The newest character, A, stands three times and the extra one, u, twice whatever its
        // case; the rest stand once. That makes 11 places for 8 characters.
        QCOMPARE(pool, std::string("KMUURESNAAA"));
        Random random(7);
        random.seed();
        std::map<char, int> counts;
        // 400 groups of 5 are 2000 draws from 11 places. Even draws give about 182 K, 364 U and
        // 545 A, which leaves room for chance in the two comparisons after the loop.
        for (int i = 0; i < 400; ++i) {
            const std::string group = CodeGroup(pool, 5, random);
            QCOMPARE(group.size(), std::size_t(5));
            for (const char c : group) {
                QVERIFY2(std::string_view("KMURESNA").find(c) != std::string_view::npos, group.c_str());
                ++counts[c];
            }
        }
        QVERIFY(counts['A'] > 2 * counts['K']);
        QVERIFY(counts['U'] > counts['K']);
    }

    // Traces the filter word by word: the comment line is skipped, small letters become capitals,
    // and the second MAN is dropped. RUN stays while FAST goes for its F and T, and NEW and YORK
    // go for W, Y and O. MAN coming before MEN shows that the MEN in the comment was not taken.
    void words_keepOnlyThoseMadeOfTheLessonsCharacters() {
        const std::string list = "; a comment: MEN\r\nman\r\nmen\r\nsun\r\nMAN\r\nrun fast\r\n";
        const std::string topics = "NEW YORK\nRUNE\n";
        const std::vector<std::string> words = LessonWords({list, topics}, CharSet::of("KMURESNA \r\n"));
        QCOMPARE(words, (std::vector<std::string>{"MAN", "MEN", "SUN", "RUN", "RUNE"}));
    }

    void fill_endsAtTheLengthAndNotPastIt_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("character");
        QTest::addColumn<int>("code");
        QTest::addRow("one minute at 20") << 60.0 << 20 << 20;
        QTest::addRow("five minutes Farnsworth 18/5") << 300.0 << 18 << 5;
    }
    void fill_endsAtTheLengthAndNotPastIt() {
        QFETCH(double, seconds);
        QFETCH(int, character);
        QFETCH(int, code);
        const Speeds speeds{character, code};
        Random random(3);
        random.seed();
        const std::string pool = WeightedPool("KMURESNA", "");
        const TimedText text = FillToLength([&] { return CodeGroup(pool, 5, random); }, seconds, speeds, 8000);
        QVERIFY(text.Text.starts_with("@" + std::to_string(character) + "," + std::to_string(code) + "\r\n"));
        // The text opens with its own speed line, so timing it from default speeds must give the
        // same seconds.
        QCOMPARE(text.Seconds, TextSeconds(text.Text, Speeds{}, 8000));
        QVERIFY2(text.Seconds <= seconds, std::to_string(text.Seconds).c_str());
        // One group more would have gone past the length: what is left is less than a group.
        const double group =
            TextSeconds("@" + std::to_string(character) + "," + std::to_string(code) + "\r\nKKKKK K\r\n", speeds,
                        8000) -
            TextSeconds("@" + std::to_string(character) + "," + std::to_string(code) + "\r\nK\r\n", speeds, 8000);
        QVERIFY2(seconds - text.Seconds < group, std::to_string(text.Seconds).c_str());
        // Walks the text line by line, stepping over each CR LF. A last line without its line end
        // makes find return npos, which fails the limit of 60 instead of looping on.
        for (std::size_t start = 0; start < text.Text.size();) {
            const std::size_t end = text.Text.find("\r\n", start);
            QVERIFY(end - start <= 60);
            start = end + 2;
        }
    }

    // The length a lesson file is said to last is the length of the audio made of it.
    void lessonLength_isTheLengthOfItsAudio() {
        taviq::test::TempFolder folder;
        const auto settings = lessonSettings(18, 5);
        LessonRequest request;
        request.Lesson = 7;
        request.Minutes = 1.5;
        Random random(11);
        const LessonFile file = MakeLessonFile(request, settings, random);
        QCOMPARE(file.Error, std::string());
        // The same measure is used three times: in the summary, in this count and, further down,
        // in the frames of the WAV file.
        const double said = TextSeconds(file.Text, Speeds{}, settings.SampleRate);
        QVERIFY2(QString::fromStdString(file.Summary).contains(QString::fromStdString(MinutesText(said))),
                 file.Summary.c_str());

        taviq::sender::ToneShape shape;
        // Tone lengths are whole numbers of samples, so audio at another rate could differ
        // slightly from the time counted above.
        shape.SampleRate = settings.SampleRate;
        const auto wav = folder.path / "lesson.wav";
        const auto written = taviq::sender::ExportAudio(taviq::sender::ParseSendText(file.Text, Speeds{}), shape,
                                                        taviq::sender::AudioFormat::Wav, wav);
        QCOMPARE(written.error, std::string());
        // A file that could not be read back gives -1 here and fails too.
        QCOMPARE(soundSeconds(wav), said);
    }

    void words_withoutAWordOfTheLesson_sayWhy() {
        taviq::test::TempFolder folder;
        const auto list = folder.path / "words.txt";
        // Neither word can be sent with K and M alone, so the list is read but yields nothing.
        taviq::test::writeBytes(list, "QUIZ\r\nJAZZ\r\n");
        auto settings = lessonSettings(20, 20);
        // This file is never created, so no topic can supply a word. The error expected below is
        // still the one about the word list.
        settings.Topics = (folder.path / "none.top").string();
        LessonRequest request;
        request.Lesson = 1;
        request.Kind = LessonKind::Words;
        request.WordList = list.string();
        Random random(1);
        const LessonFile file = MakeLessonFile(request, settings, random);
        QVERIFY2(file.Error.find("No word of the word list") != std::string::npos, file.Error.c_str());
        // The message must also name the lesson and its characters, so the learner sees which
        // limit emptied the list.
        QVERIFY2(file.Error.find("lesson 1 (K M)") != std::string::npos, file.Error.c_str());
    }

    // Guards the contents of the word list itself: an edit to it must leave at least 20 different
    // words made of the first eight characters, those of lesson 7 in the Koch order.
    void shippedWordList_givesWordsForTheFirstWeeks() {
        const QByteArray list = taviq::test::readBytes(taviq::test::distPath("TAVIQ.WRD"));
        const std::vector<std::string> words = LessonWords(
            {std::string_view(list.constData(), static_cast<std::size_t>(list.size()))}, CharSet::of("KMURESNA \r\n"));
        QVERIFY2(words.size() >= 20, std::to_string(words.size()).c_str());
    }
};

QTEST_GUILESS_MAIN(TestLessonMaterial)
#include "test_lesson_material.moc"
