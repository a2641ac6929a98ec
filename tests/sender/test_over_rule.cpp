// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/qso_run.h"
#include "sender/over_rule.h"

#include <QTest>

using namespace taviq;
using sender::FindOvers;
using sender::Over;

namespace {

// "0 OH4LZ, 1 VE1CS, 0" : each over's station and call (none after the number when it names none).
QString describe(const std::vector<Over>& overs) {
    QStringList parts;
    for (const Over& over : overs) {
        QString part = QString::number(over.Qso) + ":" + QString::number(over.Station);
        if (!over.Call.empty()) {
            part += " " + QString::fromStdString(over.Call);
        }
        parts << part;
    }
    return parts.join(", ");
}

// Stands in for the windows that QSO generation talks to. A question is answered with Ignore at
// once, so a test run does not stop to wait for a user.
struct SilentUi final : qso::MessageOwner, qso::MissingPrompt, qso::NumberDisplay, qso::QsoCounter {
    void showError(const std::string&) override {}
    int ask(const std::string&) override { return Ignore; }
    void showNumber(const std::string&) override {}
    void moveTo(int) override {}
    // The same object fills all three places, so it has to live as long as the generation runs.
    qso::QsoRunUi ui() { return {*this, *this, *this}; }
};

std::string sampleQsos(int type, int count, unsigned seed) {
    // The environment variable TAVIQ_DIST must name the folder that holds the phrase and topic
    // files; the sample QSOs are made from these.
    settings::ProgramSettings settings;
    settings.Phrases = qEnvironmentVariable("TAVIQ_DIST").toStdString() + "/TAVIQ.PHR";
    settings.Topics = qEnvironmentVariable("TAVIQ_DIST").toStdString() + "/TAVIQ.TOP";
    SilentUi ui;
    common::Random random(seed);
    qso::StringWriter out;
    qso::RunQsoGeneration(settings, count, type, out, ui.ui(), ui, random);
    return out.bytes();
}

} // namespace

// An over is checked for its QSO, its station (0 or 1) and the call it names. The first tests use
// short texts with known answers; the last one runs the rule over generated QSOs, where only the
// pattern of the overs is known beforehand.
class TestOverRule : public QObject {
    Q_OBJECT

private slots:
    void overs_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("overs");
        QTest::addRow("a CQ is one over") << QByteArray("CQ CQ DE OH4LZ OH4LZ K") << "0:0 OH4LZ";
        // The last over has DE twice; the first one gives the call, and OH4LZ gets back station 0,
        // which it took in the CQ.
        QTest::addRow("the call after the first DE")
            << QByteArray("CQ CQ DE OH4LZ K\r\nOH4LZ DE VE1CS K\r\nVE1CS DE OH4LZ = GM + VE1CS DE OH4LZ KN\r\n")
            << "0:0 OH4LZ, 0:1 VE1CS, 0:0 OH4LZ";
        // The "*" is the SK sign and ends the over, so TU EE becomes an over of station 1, with no
        // call since it has no DE.
        QTest::addRow("after the last SK the other station")
            << QByteArray("VE1CS DE OH4LZ = 73 *\nTU EE\n") << "0:0 OH4LZ, 0:1";
        // The turn passes on with every over, named or not: 0, 1, 0, and so VE1CS, a new call,
        // gets 1.
        QTest::addRow("an over without DE alternates")
            << QByteArray("CQ DE OH4LZ K\nR R K\nQRZ? K\nOH4LZ DE VE1CS K") << "0:0 OH4LZ, 0:1, 0:0, 0:1 VE1CS";
        // It would be station 1's turn at the second CQ, but the call is already known as 0 and
        // that goes first.
        QTest::addRow("a known call keeps its station")
            << QByteArray("CQ DE OH4LZ K\nCQ DE OH4LZ K\nOH4LZ DE VE1CS BK") << "0:0 OH4LZ, 0:0 OH4LZ, 0:1 VE1CS";
        QTest::addRow("a new call takes the station whose turn it is")
            << QByteArray("TEST K\nOH4LZ DE VE1CS K\nDE OH4LZ K") << "0:0, 0:1 VE1CS, 0:0 OH4LZ";
        // Calls are given in capitals whatever the text has, so the same call in another case is
        // still the same station.
        QTest::addRow("either case, BK and KN")
            << QByteArray("cq de oh4lz kn oh4lz de ve1cs bk oh4lz de ve1cs k") << "0:0 OH4LZ, 0:1 VE1CS, 0:1 VE1CS";
        // K4, OK and BK? contain the ending words but are not equal to them, so the over runs on
        // to the last K.
        QTest::addRow("words only end an over: K4, OK, BK?") << QByteArray("RIG K4 OK BK? DE OH4LZ K") << "0:0 OH4LZ";
        // The line of blanks and the empty one together make a single break. Stations are dealt
        // out afresh in each QSO: OH4LZ is 0 in the first and 1 in the second.
        QTest::addRow("an empty line begins a new QSO")
            << QByteArray("CQ DE OH4LZ K\nOH4LZ DE VE1CS K\n \t\r\n\r\nCQ DE G4ABC K\nG4ABC DE OH4LZ K")
            << "0:0 OH4LZ, 0:1 VE1CS, 1:0 G4ABC, 1:1 OH4LZ";
        // The first over has no K, yet it is closed at the empty line and keeps its call.
        QTest::addRow("a QSO ends at an empty line even inside an over")
            << QByteArray("CQ DE OH4LZ\n\nDE G4ABC K") << "0:0 OH4LZ, 1:0 G4ABC";
        QTest::addRow("empty lines before the first QSO count for nothing")
            << QByteArray("\r\n\r\nCQ DE OH4LZ K") << "0:0 OH4LZ";
        // The note holds a DE, a call and a K, and none of them may count.
        QTest::addRow("@ lines are not sent") << QByteArray("@20,15\r\n@ DE XX1XX K\r\nCQ DE OH4LZ K") << "0:0 OH4LZ";
        QTest::addRow("DE DE: the call is the first other word") << QByteArray("CQ DE DE OH4LZ K") << "0:0 OH4LZ";
        QTest::addRow("nothing to send") << QByteArray("\r\n@20,20\r\n") << "";
    }
    void overs() {
        QFETCH(QByteArray, text);
        QFETCH(QString, overs);
        const std::vector<Over> whole = FindOvers(text.toStdString());
        QCOMPARE(describe(whole), overs);
        // A text read a part at a time, however short the parts, has the same overs.
        for (const qsizetype part : {1, 5}) {
            sender::OverFinder finder;
            std::vector<Over> inParts;
            for (qsizetype at = 0; at < text.size(); at += part) {
                finder.add(std::string_view(text.constData() + at, std::size_t(std::min(part, text.size() - at))),
                           inParts);
            }
            // Without this call the last over could be lost: a K at the very end is known to be a
            // whole word only when nothing more can follow.
            finder.finish(inParts);
            QVERIFY(inParts == whole);
        }
    }

    void overOffsets_pointAtTheirFirstWord() {
        // By bytes, CQ stands at 8, after the speed line, OH4LZ at 23 and TU at 45; the blanks
        // before a word belong to no over.
        const std::string text = "@20,15\r\nCQ DE OH4LZ K  OH4LZ DE VE1CS K\r\n\r\n  TU";
        const std::vector<Over> overs = FindOvers(text);
        QCOMPARE(overs.size(), std::size_t(3));
        QCOMPARE(text.substr(overs[0].Offset, 2), std::string("CQ"));
        QCOMPARE(text.substr(overs[1].Offset, 5), std::string("OH4LZ"));
        QCOMPARE(text.substr(overs[2].Offset, 2), std::string("TU"));
    }

    // Each type of the sample scripts: A calls CQ, B answers, each sends an over, A signs
    // off with SK, and in some a TU or EE of B's follows.
    void sampleScripts_alternateBetweenTheirTwoCalls_data() {
        QTest::addColumn<int>("type");
        for (int type = 1; type <= 9; ++type) {
            QTest::addRow("type %d", type) << type;
        }
    }
    void sampleScripts_alternateBetweenTheirTwoCalls() {
        QFETCH(int, type);
        for (unsigned seed : {1u, 2u, 3u}) {
            // The seed differs for each pair of seed and type: type 4 with seed 2 draws from 204.
            const std::string text = sampleQsos(type, 2, seed * 100 + unsigned(type));
            const std::vector<Over> overs = FindOvers(text);
            for (std::size_t qso = 0; qso < 2; ++qso) {
                std::vector<Over> own;
                std::copy_if(overs.begin(), overs.end(), std::back_inserter(own),
                             [qso](const Over& over) { return over.Qso == qso; });
                // Five overs, or six with the closing TU or EE. This check also guards the
                // indexing below, as a failed QVERIFY2 leaves the test function.
                QVERIFY2(own.size() == 5 || own.size() == 6, qPrintable(describe(overs)));
                const std::string callingStation = own[0].Call;
                const std::string answeringStation = own[1].Call;
                QVERIFY(!callingStation.empty() && !answeringStation.empty() && callingStation != answeringStation);
                for (std::size_t i = 0; i < own.size(); ++i) {
                    // Even overs are the caller's and odd ones the answerer's, so the sixth, at
                    // index 5, falls to station 1.
                    QCOMPARE(own[i].Station, int(i % 2));
                    if (i < 5) {
                        QCOMPARE(own[i].Call, i % 2 == 0 ? callingStation : answeringStation);
                    } else {
                        QVERIFY2(own[i].Call.empty(), own[i].Call.c_str()); // the TU or EE
                    }
                }
                // The calls are those the QSO's text names: the CQ's and the answer's.
                const std::string cq = text.substr(own[0].Offset, own[1].Offset - own[0].Offset);
                QVERIFY2(cq.starts_with("CQ") && cq.find("DE " + callingStation) != std::string::npos, cq.c_str());
            }
        }
    }
};

QTEST_GUILESS_MAIN(TestOverRule)
#include "test_over_rule.moc"
