// SPDX-License-Identifier: GPL-3.0-or-later
#include "copy_check/alignment.h"

#include <QTest>
#include <random>
#include <stop_token>
#include <string>

using namespace taviq::copy_check;

namespace {

// The edits as letters: R right, W wrong, M missed, E extra.
QString kinds(const std::vector<Edit>& edits) {
    QString text;
    for (const Edit& edit : edits) {
        text += QChar("RWME"[static_cast<int>(edit.Kind)]);
    }
    return text;
}

// Every sent and copied character once, in order, with the indices each kind must carry;
// right edits join equal characters and wrong ones different characters.
bool coversBothInOrder(const std::vector<Edit>& edits, const std::string& sent, const std::string& copied) {
    std::size_t a = 0;
    std::size_t b = 0;
    for (const Edit& edit : edits) {
        const bool hasSent = edit.Kind != EditKind::Extra;
        const bool hasCopied = edit.Kind != EditKind::Missed;
        if ((hasSent ? edit.Sent != a++ : edit.Sent != kNone) ||
            (hasCopied ? edit.Copied != b++ : edit.Copied != kNone)) {
            return false;
        }
        if (edit.Kind == EditKind::Right && sent[edit.Sent] != copied[edit.Copied]) {
            return false;
        }
        if (edit.Kind == EditKind::Wrong && sent[edit.Sent] == copied[edit.Copied]) {
            return false;
        }
    }
    return a == sent.size() && b == copied.size();
}

std::size_t longestCommonSubsequence(const std::string& x, const std::string& y) {
    std::vector<std::size_t> row(y.size() + 1, 0);
    for (const char c : x) {
        std::size_t diagonal = 0;
        for (std::size_t j = 1; j <= y.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = c == y[j - 1] ? diagonal + 1 : std::max(row[j], row[j - 1]);
            diagonal = above;
        }
    }
    return row[y.size()];
}

// The best figures of an alignment, worked out cell by cell over the whole table: the most
// right characters, then the fewest edits (one for each wrong, missed or extra character).
struct Figures {
    std::size_t Right = 0;
    std::size_t Edits = 0;
    bool operator==(const Figures&) const = default;
};

Figures referenceFigures(const std::string& sent, const std::string& copied) {
    // Cell j of a row: the figures of the best alignment of the sent characters so far with
    // the first j copied ones.
    std::vector<Figures> above(copied.size() + 1);
    for (std::size_t j = 0; j <= copied.size(); ++j) {
        above[j] = {0, j};
    }
    std::vector<Figures> row(copied.size() + 1);
    for (std::size_t i = 1; i <= sent.size(); ++i) {
        row[0] = {0, i};
        for (std::size_t j = 1; j <= copied.size(); ++j) {
            // Right or wrong, missed, extra.
            Figures best = above[j - 1];
            if (sent[i - 1] == copied[j - 1]) {
                ++best.Right;
            } else {
                ++best.Edits;
            }
            for (const Figures* step : {&above[j], &row[j - 1]}) {
                if (step->Right > best.Right || (step->Right == best.Right && step->Edits + 1 < best.Edits)) {
                    best = {step->Right, step->Edits + 1};
                }
            }
            row[j] = best;
        }
        std::swap(row, above);
    }
    return above[copied.size()];
}

Figures figuresOf(const std::vector<Edit>& edits) {
    Figures figures;
    for (const Edit& edit : edits) {
        ++(edit.Kind == EditKind::Right ? figures.Right : figures.Edits);
    }
    return figures;
}

// Practice text: call signs and the words of a QSO, so that characters and words repeat.
std::string practiceText(std::mt19937& random, std::size_t length) {
    const std::vector<std::string> words = {"CQ",  "DE",  "RST", "599", "TNX", "FER", "QSO", "NAME", "HR",
                                            "ES",  "UR",  "73",  "K",   "BK",  "OP",  "QTH", "WX",   "RIG",
                                            "ANT", "HW?", "AGN", "=",   "+",   "GM",  "DR",  "OM"};
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::uniform_int_distribution<std::size_t> word(0, words.size() + 3);
    std::uniform_int_distribution<std::size_t> letter(0, letters.size() - 1);
    std::uniform_int_distribution<int> digit(0, 9);
    std::string text;
    while (text.size() < length) {
        const std::size_t w = word(random);
        if (w < words.size()) {
            text += words[w];
        } else {
            text += {letters[letter(random)], letters[letter(random)], static_cast<char>('0' + digit(random)),
                     letters[letter(random)], letters[letter(random)]};
        }
    }
    text.resize(length);
    return text;
}

// The text copied with runs of it left out (`skipped` percent of it) and `wrong` percent of
// the rest copied as another character.
std::string noisyCopy(std::mt19937& random, const std::string& text, int skipped, int wrong) {
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> run(1, 40);
    std::string copy;
    for (std::size_t i = 0; i < text.size();) {
        if (percent(random) < skipped) {
            i += static_cast<std::size_t>(run(random));
            continue;
        }
        for (std::size_t n = static_cast<std::size_t>(run(random)); n > 0 && i < text.size(); --n, ++i) {
            copy += percent(random) < wrong ? static_cast<char>('A' + (text[i] - 'A' + 1 + 26) % 26) : text[i];
        }
    }
    return copy;
}

} // namespace

class TestAlignment : public QObject {
    Q_OBJECT

private slots:
    void alignCopy_givesTheExactEdits_data() {
        QTest::addColumn<QString>("sent");
        QTest::addColumn<QString>("copied");
        QTest::addColumn<QString>("edits");
        QTest::addRow("solid copy") << "CQCQDEW1AW"
                                    << "CQCQDEW1AW"
                                    << "RRRRRRRRRR";
        QTest::addRow("empty copy: all missed") << "CQ"
                                                << ""
                                                << "MM";
        QTest::addRow("nothing sent: all extra") << ""
                                                 << "K"
                                                 << "E";
        QTest::addRow("one character copied as another") << "HELLO"
                                                         << "HESLO"
                                                         << "RRWRR";
        QTest::addRow("a doubled letter copied once") << "HELLO"
                                                      << "HELO"
                                                      << "RRRMR";
        QTest::addRow("a letter copied doubled") << "HELO"
                                                 << "HELLO"
                                                 << "RRRER";
        QTest::addRow("swapped characters: one kept, one missed, one extra") << "TEST"
                                                                             << "TETS"
                                                                             << "RRMRE";
        QTest::addRow("a missing word") << "RSTIS599INDOHIO"
                                        << "RSTIS599OHIO"
                                        << "RRRRRRRRMMMRRRR";
        QTest::addRow("missed at the start, extra at the end") << "5NN"
                                                               << "NN?"
                                                               << "MRRE";
        QTest::addRow("wrong, then an extra character") << "ABC"
                                                        << "AXYC"
                                                        << "RWER";
        QTest::addRow("nothing alike: every character wrong, the rest missed") << "ABCD"
                                                                               << "XYZ"
                                                                               << "WWWM";
        QTest::addRow("prosign characters compare as any other") << "+*="
                                                                 << "+="
                                                                 << "RMR";
        QTest::addRow("two wrong rather than a missed and an extra one") << "ISS"
                                                                         << "HSE"
                                                                         << "WRW";
    }
    void alignCopy_givesTheExactEdits() {
        QFETCH(QString, sent);
        QFETCH(QString, copied);
        QFETCH(QString, edits);
        const std::string a = sent.toStdString();
        const std::string b = copied.toStdString();
        const std::vector<Edit> result = AlignCopy(a, b);
        QCOMPARE(kinds(result), edits);
        QVERIFY(coversBothInOrder(result, a, b));
    }

    // Fewest edits means most characters kept: as many right as the longest common
    // subsequence, on texts with many repeats, where a wrong split would show.
    void alignCopy_keepsTheLongestCommonSubsequence() {
        std::mt19937 random(1);
        for (int round = 0; round < 2000; ++round) {
            const std::string alphabet = round % 2 ? "AB" : "ABCDE";
            std::uniform_int_distribution<std::size_t> length(0, 40);
            std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
            std::string sent;
            std::string copied;
            for (std::size_t n = length(random); n > 0; --n) {
                sent += alphabet[pick(random)];
            }
            for (std::size_t n = length(random); n > 0; --n) {
                copied += alphabet[pick(random)];
            }
            const std::vector<Edit> edits = AlignCopy(sent, copied);
            const auto right = static_cast<std::size_t>(
                std::count_if(edits.begin(), edits.end(), [](const Edit& e) { return e.Kind == EditKind::Right; }));
            QVERIFY2(coversBothInOrder(edits, sent, copied), (sent + " / " + copied).c_str());
            QCOMPARE(right, longestCommonSubsequence(sent, copied));
        }
    }

    // Against the figures worked out over the whole table, on random short texts over small
    // alphabets, where many alignments keep the same number of characters.
    void alignCopy_matchesTheReferenceOnRandomTexts() {
        std::mt19937 random(27);
        for (int round = 0; round < 3000; ++round) {
            const std::string alphabet = round % 3 == 0 ? "AB" : round % 3 == 1 ? "ABC" : "ABCDEFGH";
            std::uniform_int_distribution<std::size_t> length(0, 30);
            std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
            std::string sent;
            std::string copied;
            for (std::size_t n = length(random); n > 0; --n) {
                sent += alphabet[pick(random)];
            }
            for (std::size_t n = length(random); n > 0; --n) {
                copied += alphabet[pick(random)];
            }
            const std::vector<Edit> edits = AlignCopy(sent, copied);
            QVERIFY2(coversBothInOrder(edits, sent, copied), (sent + " / " + copied).c_str());
            QVERIFY2(figuresOf(edits) == referenceFigures(sent, copied), (sent + " / " + copied).c_str());
        }
    }

    // Long copies with many errors, where a search that stops early loses the best fit.
    void alignCopy_matchesTheReferenceOnLongNoisyCopies_data() {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("skipped");
        QTest::addColumn<int>("wrong");
        QTest::addRow("twelve QSOs, 40 %% left out, 2 %% wrong") << 6000 << 40 << 2;
        QTest::addRow("half left out, 10 %% wrong") << 3000 << 50 << 10;
        QTest::addRow("a few errors") << 3000 << 3 << 3;
        QTest::addRow("most of it wrong") << 2000 << 10 << 60;
    }
    void alignCopy_matchesTheReferenceOnLongNoisyCopies() {
        QFETCH(int, length);
        QFETCH(int, skipped);
        QFETCH(int, wrong);
        std::mt19937 random(static_cast<std::uint32_t>(length + skipped + wrong));
        const std::string sent = practiceText(random, static_cast<std::size_t>(length));
        const std::string copied = noisyCopy(random, sent, skipped, wrong);
        const std::vector<Edit> edits = AlignCopy(sent, copied);
        QVERIFY(coversBothInOrder(edits, sent, copied));
        const Figures expected = referenceFigures(sent, copied);
        const Figures found = figuresOf(edits);
        QCOMPARE(found.Right, expected.Right);
        QCOMPARE(found.Edits, expected.Edits);
    }

    // 26 QSOs copied in pieces of 1,500 characters every 2,500, each piece without an error:
    // every copied character is right, and the rest of the sent ones missed.
    void alignCopy_findsEveryPieceOfALongCopy() {
        std::mt19937 random(26);
        const std::string sent = practiceText(random, 13077);
        std::string copied;
        for (std::size_t start = 0; start < sent.size(); start += 2500) {
            copied += sent.substr(start, 1500);
        }
        const std::vector<Edit> edits = AlignCopy(sent, copied);
        QVERIFY(coversBothInOrder(edits, sent, copied));
        const Figures found = figuresOf(edits);
        QCOMPARE(found.Right, copied.size());
        QCOMPARE(found.Edits, sent.size() - copied.size());
    }

    // Asked to stop, the search ends early (its alignment is no score), and still every
    // character stands once, in order, so that nothing reads past the texts.
    void alignCopy_stoppedStillCoversEveryCharacterOnce() {
        std::mt19937 random(7);
        const std::string sent = practiceText(random, 3000);
        const std::string copied = practiceText(random, 3000);
        std::stop_source stop;
        stop.request_stop();
        std::size_t a = 0;
        std::size_t b = 0;
        for (const Edit& edit : AlignCopy(sent, copied, stop.get_token())) {
            QCOMPARE(edit.Sent, edit.Kind == EditKind::Extra ? kNone : a++);
            QCOMPARE(edit.Copied, edit.Kind == EditKind::Missed ? kNone : b++);
            QVERIFY(edit.Kind != EditKind::Right || sent[edit.Sent] == copied[edit.Copied]);
        }
        QCOMPARE(a, sent.size());
        QCOMPARE(b, copied.size());
    }

    // The work grows with the differences: two texts with few need a narrow band of the table.
    void alignmentCells_growWithTheDifferences() {
        std::mt19937 random(3);
        const std::string sent = practiceText(random, 20000);
        const std::string copied = noisyCopy(random, sent, 1, 1);
        QVERIFY(AlignmentCells(sent, copied) < 20000ULL * 2000);
        const std::string other = practiceText(random, 20000);
        QCOMPARE(AlignmentCells(sent, other), 20000ULL * 20001);
    }
};

QTEST_GUILESS_MAIN(TestAlignment)
#include "test_alignment.moc"
