#include "copy_check/alignment.h"

#include <QTest>
#include <random>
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
};

QTEST_GUILESS_MAIN(TestAlignment)
#include "test_alignment.moc"
