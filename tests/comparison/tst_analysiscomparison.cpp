// Two analyses of one text aligned sentence by sentence, and the morphemes marked that changed.
#include "comparison/AnalysisComparison.h"

#include <QTest>

namespace {

// An output as the analyzer writes it, from sentences given as lines joined by "|".
QString output(const QStringList &blocks)
{
    // "a (x) * * *|bc (x) * * *" becomes a cost line and two morpheme lines, each ended by CR LF.
    // The cost line is what separates one block from the next. No blocks give an empty text.
    QString text;
    for (const QString &b : blocks) {
        text += QStringLiteral("accumulated cost = 100\r\n");
        for (const QString &line : b.split(u'|', Qt::SkipEmptyParts))
            text += line + QStringLiteral("\r\n");
    }
    return text;
}

// A comparison as text: per pairing "=" or "≠", then the marks of the best solutions'
// morphemes on both sides ("." the same, "s" segmentation, "a" attributes).
QString picture(const AnalysisComparison &c)
{
    // Marks lie in one flat array for the whole side, and each sentence knows where its own begin.
    // A count of 0 gives an empty string, so a sentence found on one side only shows as "≠  / sss"
    // with two blanks.
    auto marks = [](const ComparisonSide &side, qsizetype first, qsizetype count) {
        QString m;
        for (qsizetype s = first; s < first + count; ++s) {
            const ComparedSentence &cs = side.sentences[size_t(s)];
            for (qsizetype i = 0; i < cs.morphemes; ++i) {
                switch (side.marks[size_t(cs.firstMorpheme + i)]) {
                case MorphemeMark::Same: m += u'.'; break;
                case MorphemeMark::Segmentation: m += u's'; break;
                case MorphemeMark::Attributes: m += u'a'; break;
                }
            }
        }
        return m;
    };
    QStringList parts;
    for (const SentencePairing &p : c.pairings)
        parts << (p.changed ? QStringLiteral("≠ ") : QStringLiteral("= ")) + marks(c.previous, p.previousFirst, p.previousCount) +
                     QStringLiteral(" / ") + marks(c.next, p.nextFirst, p.nextCount);
    return parts.join(u';');
}

// A line holds the word, its part of speech in parentheses, the reading, the base form and the
// pronunciation. The tests change one of these by replacing text, so the wording here and in their
// replace() calls must agree.
const QString kToday = QStringLiteral("今日 (名詞-一般) キョウ 今日 キョー|は (助詞-係助詞) ハ は ワ|晴れ (名詞-一般) ハレ 晴れ ハレ|。 (記号-句点) 。 。 。");
// The same text as the next constant, 朝食です。, but cut into four words where the next has three.
// Comparing the two changes the segmentation and nothing in the text.
const QString kBreakfastSplit = QStringLiteral("朝 未定義語 (漢字)|食 未定義語 (漢字)|です (助動詞) デス です デス|。 (記号-句点) 。 。 。");
const QString kBreakfastWhole = QStringLiteral("朝食 (名詞-一般) チョウショク 朝食 チョーショク|です (助動詞) デス です デス|。 (記号-句点) 。 。 。");

} // namespace

class tst_AnalysisComparison : public QObject {
    Q_OBJECT
private slots:
    void comparison_data();
    void comparison();
    void changedSentenceKeepsItsText();
    void sentencesFindTheirLines_data();
    void sentencesFindTheirLines();
    void aCorpusFindsEveryChangedSentence();
};

void tst_AnalysisComparison::comparison_data()
{
    QTest::addColumn<QString>("previous");
    QTest::addColumn<QString>("next");
    QTest::addColumn<int>("solutions");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("changedSentences");
    QTest::addColumn<QString>("changedMorphemes"); // previous/new

    // With 0 solutions, each block is a sentence of its own.
    QTest::newRow("the same outputs") << output({kToday, kBreakfastSplit}) << output({kToday, kBreakfastSplit}) << 0
                                      << "= .... / ....;= .... / ...." << 0 << "0/0";
    // The two words 朝 and 食 give way to one, hence "ss" against "s" and the count 2/1. The words
    // after them cover the same characters on both sides and stay unmarked.
    QTest::newRow("one sentence resegmented")
        << output({kToday, kBreakfastSplit, kToday}) << output({kToday, kBreakfastWhole, kToday}) << 0
        << "= .... / ....;≠ ss.. / s..;= .... / ...." << 1 << "2/1";
    // The constant is copied before replace(), which changes the string it is called on. The word
    // keeps its extent, so the mark is "a" and not "s".
    QTest::newRow("a part of speech changed only")
        << output({kToday}) << output({QString(kToday).replace("晴れ (名詞-一般)", "晴れ (動詞-自立:一段:連用形)")}) << 0
        << "≠ ..a. / ..a." << 1 << "1/1";
    QTest::newRow("a pronunciation changed only")
        << output({kToday}) << output({QString(kToday).replace("は ワ", "は ハ")}) << 0 << "≠ .a.. / .a.." << 1 << "1/1";
    // The texts are equal but no word covers the same characters on both sides: "ab" and "c"
    // against "a" and "bc". All four are marked.
    QTest::newRow("both cut otherwise over the same stretch")
        << output({"ab (x) * * *|c (x) * * *"}) << output({"a (x) * * *|bc (x) * * *"}) << 0 << "≠ ss / ss" << 1 << "2/2";
    // The new sentences are paired with nothing, and all their words count as changed: 3 + 4 = 7
    // on the new side, none on the previous one.
    QTest::newRow("sentences added at the end")
        << output({kToday}) << output({kToday, kBreakfastWhole, kToday}) << 0 << "= .... / ....;≠  / sss;≠  / ssss" << 2
        << "0/7";
    QTest::newRow("a sentence gone from the end")
        << output({kToday, kBreakfastSplit}) << output({kToday}) << 0 << "= .... / ....;≠ ssss / " << 1 << "4/0";
    // One pairing takes in one previous sentence and two new ones, because they cover the same
    // text. It counts as changed by its sentence boundary alone, while no word is marked: 0/0.
    QTest::newRow("one sentence cut in two") << output({"今日 (x) * * *|は (x) * * *|晴れ (x) * * *"})
                                         << output({"今日 (x) * * *|は (x) * * *", "晴れ (x) * * *"}) << 0
                                         << "≠ ... / ..." << 1 << "0/0";
    QTest::newRow("empty outputs") << QString() << QString() << 0 << "" << 0 << "0/0";
    QTest::newRow("the previous output empty") << QString() << output({kToday}) << 0 << "≠  / ssss" << 1 << "0/4";
    // The word of the middle line is itself a blank, so the line starts with two: the word and the
    // separator. Trimming it would shift the words that follow.
    QTest::newRow("a blank kept as a word") << output({"a (x) * * *|  (記号-空白) * * *|b (x) * * *"})
                                        << output({"a (x) * * *|  (記号-空白) * * *|b (y) * * *"}) << 0
                                        << "≠ ..a / ..a" << 1 << "1/1";
    // With N solutions each sentence has up to N blocks, best first: only the best counts.
    QTest::newRow("-ab: the second solutions differ")
        << output({kBreakfastSplit, QString(kBreakfastSplit).replace("(漢字)", "(漢字2)"), kToday})
        << output({kBreakfastSplit, QString(kBreakfastSplit).replace("です (助動詞)", "です (助詞)"), kToday}) << 2
        << "= .... / ....;= .... / ...." << 0 << "0/0";
    // Three solutions are asked for but each sentence has two. The group ends where the text
    // changes, so kToday is not drawn into the first sentence.
    QTest::newRow("-ab: the best differs")
        << output({kBreakfastSplit, kBreakfastSplit, kToday, kToday}) << output({kBreakfastWhole, kBreakfastSplit, kToday, kToday})
        << 3 << "≠ ss.. / s..;= .... / ...." << 1 << "2/1";
    const QString secondOfToday = QString(kToday).replace("は (助詞-係助詞)", "は (助詞-副助詞)");
    // Four blocks in a row with the same text can only be told apart by the number asked for: with
    // 2, the first two are one sentence and the next two another. The change is then found in the
    // second one's best solution.
    QTest::newRow("-ab: the same sentence on two lines, each with its own best")
        << output({kToday, secondOfToday, kToday, secondOfToday})
        << output({kToday, secondOfToday, QString(kToday).replace("晴れ (名詞-一般)", "晴れ (名詞-形容動詞語幹)"), secondOfToday}) << 2
        << "= .... / ....;≠ ..a. / ..a." << 1 << "1/1";
    // The lone 。 has a single block. Counting off blocks in twos would pair it with the following
    // kToday, whereas grouping by text gives three sentences of 1, 1 and 2 blocks.
    QTest::newRow("-ab: fewer solutions than asked")
        << output({kToday, "。 (記号-句点) 。 。 。", kToday, kToday}) << output({kToday, "。 (記号-句点) 。 。 。", kToday, kToday}) << 2
        << "= .... / ....;= . / .;= .... / ...." << 0 << "0/0";
}

void tst_AnalysisComparison::comparison()
{
    QFETCH(QString, previous);
    QFETCH(QString, next);
    QFETCH(int, solutions);
    QFETCH(QString, expected);
    QFETCH(int, changedSentences);
    QFETCH(QString, changedMorphemes);
    const AnalysisComparison c = compareAnalyses(indexOutput(previous), indexOutput(next), solutions);
    QCOMPARE(picture(c), expected);
    QCOMPARE(int(c.changedPairings), changedSentences);
    // The totals are counted by the comparison itself, separately from the marks that picture()
    // shows, so both are checked.
    QCOMPARE(QString::number(c.changedPreviousMorphemes) + u'/' + QString::number(c.changedNextMorphemes), changedMorphemes);
}

void tst_AnalysisComparison::changedSentenceKeepsItsText()
{
    const AnalysisComparison c =
        compareAnalyses(indexOutput(output({kToday, kBreakfastSplit})), indexOutput(output({kToday, kBreakfastWhole})), 0);
    QCOMPARE(c.pairings.size(), size_t(2));
    const SentencePairing &p = c.pairings[1];
    QCOMPARE(c.sentenceText(c.previous, p.previousFirst, p.previousCount), QStringLiteral("朝食です。"));
    QCOMPARE(c.sentenceText(c.next, p.nextFirst, p.nextCount), QStringLiteral("朝食です。"));
    // firstMorpheme also serves as the row number in the indexed output, which is how a sentence
    // leads back to the analyzer's line.
    QCOMPARE(c.next.output->rowLine(c.next.sentences[1].firstMorpheme).toString(),
             QStringLiteral("朝食 (名詞-一般) チョウショク 朝食 チョーショク"));
    // Positions count characters of the text, not words or output lines: 2 + 1 + 2 + 1 = 6 for the
    // four words of the first sentence.
    QCOMPARE(c.previous.sentences[1].start, qsizetype(6)); // after 今日は晴れ。
}

void tst_AnalysisComparison::sentencesFindTheirLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<int>>("positions");
    QTest::addColumn<QList<int>>("lines");
    // Positions leave out blanks and line ends: 今日は。 fills 0 to 3, so 朝食です。 starts at 4 although
    // CR LF lies between them.
    QTest::newRow("CR LF lines") << "今日は。\r\n朝食です。\r\n" << QList<int>{0, 4} << QList<int>{1, 2};
    QTest::newRow("two sentences on one line") << "今日は。朝食です。\r\n次\r\n" << QList<int>{0, 4, 9} << QList<int>{1, 1, 2};
    QTest::newRow("blanks and empty lines passed over") << "a b\r\n\r\n\tc\nd\re" << QList<int>{0, 1, 2, 3, 4}
                                                        << QList<int>{1, 1, 3, 4, 5};
    // A position after the last character gets the last line, not an error or a line that does not
    // exist.
    QTest::newRow("a position past the text") << "ab" << QList<int>{0, 2} << QList<int>{1, 1};
}

void tst_AnalysisComparison::sentencesFindTheirLines()
{
    QFETCH(QString, text);
    QFETCH(QList<int>, positions);
    QFETCH(QList<int>, lines);
    // The positions go in ascending order in each row, as the starts of sentences do.
    std::vector<qsizetype> at(positions.begin(), positions.end());
    const std::vector<qsizetype> found = linesOfPositions(text, at);
    QCOMPARE(QList<int>(found.begin(), found.end()), lines);
}

void tst_AnalysisComparison::aCorpusFindsEveryChangedSentence()
{
    // 40,000 sentences, one in ten resegmented: each pairing found, none drifting off its sentence.
    QStringList previous, next;
    // Odd indexes are the same on both sides. Of the even ones, those divisible by 20 are cut
    // otherwise in the new output, which makes 40000 / 20 = 2000 changed pairings.
    for (int i = 0; i < 40000; ++i) {
        previous << (i % 2 ? kToday : kBreakfastSplit);
        next << (i % 2 ? kToday : i % 20 ? kBreakfastSplit : kBreakfastWhole);
    }
    const AnalysisComparison c = compareAnalyses(indexOutput(output(previous)), indexOutput(output(next)), 0);
    QCOMPARE(int(c.changedPairings), 2000);
    for (const SentencePairing &p : c.pairings) {
        // Both sides have the same number of sentences, so the paired indexes must be equal. One
        // sentence joined or skipped wrongly would shift all the pairings after it.
        QCOMPARE(p.previousFirst, p.nextFirst);
        // A changed pairing must also stay small, one sentence against one: a comparison that
        // lumps neighbours together would not pass.
        if (p.changed)
            QVERIFY2(p.previousFirst % 20 == 0 && p.previousCount == 1 && p.nextCount == 1,
                     qPrintable(QString::number(p.previousFirst)));
    }
}

QTEST_GUILESS_MAIN(tst_AnalysisComparison)
#include "tst_analysiscomparison.moc"
