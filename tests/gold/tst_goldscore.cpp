// The parser's analysis scored against a corrected one, on fixtures counted by hand; the
// gold file written, read back and checked against its text.
#include "gold/GoldFile.h"
#include "gold/GoldScore.h"
#include "gold/ScoreHistory.h"

#include "common/TextFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// An output as the analyzer writes it, from sentences given as lines joined by "|".
QString output(const QStringList &blocks)
{
    // Each block becomes one solution: a cost line, then its rows. The cost is 100 throughout, so
    // the best of several solutions is known by coming first, not by its cost.
    QString text;
    for (const QString &b : blocks) {
        text += QStringLiteral("accumulated cost = 100\r\n");
        for (const QString &line : b.split(u'|', Qt::SkipEmptyParts))
            text += line + QStringLiteral("\r\n");
    }
    return text;
}

QString replaced(QString s, const QString &from, const QString &to)
{
    // s is a copy, so the shared fixtures stay as they are. Each occurrence of from is replaced,
    // and when there is none the text comes back unchanged without a warning: after editing a
    // fixture, check that the strings searched for still occur in it, once where one word is
    // meant.
    return s.replace(from, to);
}

// The counts of a score as text: B boundaries, F first level, W whole part of speech as
// correct/gold/parser; R readings and M base forms that agree; D sentences that differ.
QString picture(const GoldScore &s)
{
    // The order is correct, gold, parser, so recall is the first over the second and precision the
    // first over the third: 3/4/5 means recall 3/4 and precision 3/5.
    auto count = [](const ScoreCount &c) { return QStringLiteral("%1/%2/%3").arg(c.correct).arg(c.gold).arg(c.parser); };
    return QStringLiteral("B %1 F %2 W %3 R %4 M %5 D %6")
        .arg(count(s.boundaries), count(s.firstLevel), count(s.wholePartOfSpeech))
        .arg(s.readingAgrees)
        .arg(s.baseAgrees)
        .arg(s.differingSentences);
}

// The table by part of speech: "name gold/found parser/right" in the order first met.
QString table(const GoldScore &s)
{
    QStringList rows;
    // The first pair is seen from the gold, the second from the parser: "名詞-一般 1/1 3/1" is one
    // gold word, found, and three parser words, one of them right.
    for (const PartOfSpeechScore &r : s.byPartOfSpeech)
        rows << QStringLiteral("%1 %2/%3 %4/%5").arg(r.partOfSpeech).arg(r.gold).arg(r.goldFound).arg(r.parser).arg(r.parserRight);
    return rows.join(u';');
}

// Four words spelling 今日は晴れ。 Rows below rely on (名詞-一般) occurring once, at 晴れ, which is a noun
// here and a verb in kCleared.
const QString kToday =
    QStringLiteral("今日 (名詞-副詞可能) キョウ 今日 キョー|は (助詞-係助詞) ハ は ワ|晴れ (名詞-一般) ハレ 晴れ ハレ|。 (記号-句点) 。 。 。");
// Three words, two of them with a conjugation type and form, for the rows that change nothing but
// the form.
const QString kCleared = QStringLiteral("晴れ (動詞-自立:一段:連用形) ハレ 晴れる ハレ|た (助動詞:特殊・タ:基本形) タ た タ|。 (記号-句点) 。 。 。");
const QString kBreakfast =
    QStringLiteral("朝食 (名詞-一般) チョウショク 朝食 チョーショク|です (助動詞:特殊・デス:基本形) デス です デス|。 (記号-句点) 。 。 。");
// The unknown word has no reading, base form or pronunciation, only a character class in the
// parentheses, so comparisons meet empty fields here.
const QString kName = QStringLiteral("ソルヴァンタ 未定義語 (カタカナ)|です (助動詞:特殊・デス:基本形) デス です デス");

} // namespace

class tst_GoldScore : public QObject {
    Q_OBJECT
private slots:
    void fields_data();
    void fields();
    void score_data();
    void score();
    void figuresAndTableOfASplit();
    void scoresOfTextsAddUp();
    void goldPath_data();
    void goldPath();
    void spelling_data();
    void spelling();
    void goldFileKeepsTheBestSolutionsInShiftJis();
    void goldFileWithACharacterShiftJisLacksIsNotWritten();
    void historyKeepsItsRecordsInOrder();
    void sentencesFixedAndBroken();
};

void tst_GoldScore::fields_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("expected"); // surface|part of speech|reading|base|pronunciation|unknown

    QTest::newRow("a conjugating word") << "晴れ (動詞-自立:一段:連用形) ハレ 晴れる ハレ"
                                        << "晴れ|動詞-自立:一段:連用形|ハレ|晴れる|ハレ|0";
    // For an unknown word the part of speech is 未定義語 itself; the class カタカナ is not passed on, and
    // the other fields stay empty.
    QTest::newRow("an unknown word") << "ソルヴァンタ 未定義語 (カタカナ)" << "ソルヴァンタ|未定義語||||1";
    // The word is itself a parenthesis, so the part of speech cannot simply end at the first ")"
    // of the line.
    QTest::newRow("a closing parenthesis as the word") << ") (記号-括弧閉) ) ) )" << ")|記号-括弧閉|)|)|)|0";
    // The line starts with two blanks: the first is the word, the second the separator. Trimming
    // the line would lose the word.
    QTest::newRow("a blank kept as a word") << "  (記号-空白) * * *" << " |記号-空白|*|*|*|0";
    // With no separator the whole line is the surface. It is not marked unknown, since that needs
    // 未定義語 and not just missing fields.
    QTest::newRow("a line without fields") << "abc" << "abc|||||0";
    QTest::newRow("fields cut short") << "今日 (名詞-一般) キョウ" << "今日|名詞-一般|キョウ|||0";
}

void tst_GoldScore::fields()
{
    QFETCH(QString, line);
    QFETCH(QString, expected);
    const MorphemeFields f = morphemeFields(line);
    const QString got = QStringList{f.surface.toString(), f.partOfSpeech.toString(), f.reading.toString(), f.base.toString(),
                                    f.pronunciation.toString(), f.unknown ? "1" : "0"}
                            .join(u'|');
    QCOMPARE(got, expected);
}

void tst_GoldScore::score_data()
{
    QTest::addColumn<QString>("gold");
    QTest::addColumn<QString>("parser");
    // How many solutions a sentence may have in the parser's output: 0 for a plain output, 2 for
    // the -ab rows.
    QTest::addColumn<int>("solutions");
    QTest::addColumn<QString>("expected");

    QTest::newRow("the same") << output({kToday}) << output({kToday}) << 0 << "B 4/4/4 F 4/4/4 W 4/4/4 R 4 M 4 D 0";
    // 今日 split: は, 晴れ and 。 keep both ends; 今 and 日 have one end each that the gold lacks.
    QTest::newRow("a word split")
        << output({kToday})
        << output({replaced(kToday, "今日 (名詞-副詞可能) キョウ 今日 キョー", "今 (名詞-一般) イマ 今 イマ|日 (名詞-一般) ヒ 日 ヒ")}) << 0
        << "B 3/4/5 F 3/4/5 W 3/4/5 R 3 M 3 D 1";
    // 今日は matches neither 今日 nor は, as it shares one end with each. 晴れ and 。 remain: 2 correct of
    // the gold's 4 and the parser's 3.
    QTest::newRow("two words joined")
        << output({kToday})
        << output({replaced(kToday, "今日 (名詞-副詞可能) キョウ 今日 キョー|は (助詞-係助詞) ハ は ワ", "今日は (名詞-一般) キョウハ 今日は キョーワ")})
        << 0 << "B 2/4/3 F 2/4/3 W 2/4/3 R 2 M 2 D 1";
    // Both sides cut the stretch 今日は in two, and its outer ends agree, but neither piece has both
    // ends right. Equal word counts therefore do not mean equal boundaries: 2 of 4.
    QTest::newRow("cut otherwise over the same stretch")
        << output({kToday})
        << output({replaced(kToday, "今日 (名詞-副詞可能) キョウ 今日 キョー|は (助詞-係助詞) ハ は ワ", "今 (名詞-一般) イマ 今 イマ|日は (名詞-一般) ヒハ 日は ヒワ")})
        << 0 << "B 2/4/4 F 2/4/4 W 2/4/4 R 2 M 2 D 1";
    // 名詞 agrees and the level below it does not, so F stays at 4 while W falls to 3.
    QTest::newRow("a part of speech changed below its first level")
        << output({kToday}) << output({replaced(kToday, "(名詞-一般)", "(名詞-形容動詞語幹)")}) << 0
        << "B 4/4/4 F 4/4/4 W 3/4/4 R 4 M 4 D 1";
    // The word keeps its ends and its reading ハレ, so B and R stay at 4. The first level falls with
    // the part of speech, and the base form 晴れる no longer agrees with 晴れ.
    QTest::newRow("a part of speech changed at its first level")
        << output({kToday}) << output({replaced(kToday, "晴れ (名詞-一般) ハレ 晴れ ハレ", "晴れ (動詞-自立:一段:連用形) ハレ 晴れる ハレ")}) << 0
        << "B 4/4/4 F 3/4/4 W 3/4/4 R 4 M 3 D 1";
    // The conjugation belongs to the whole part of speech: 連用形 against 未然形 costs W one word, and F
    // none.
    QTest::newRow("a conjugation form changed only")
        << output({kCleared}) << output({replaced(kCleared, ":連用形", ":未然形")}) << 0 << "B 3/3/3 F 3/3/3 W 2/3/3 R 3 M 3 D 1";
    // A reading alone makes the sentence differ: D is 1 although B, F and W are full. The next row
    // shows the same for the base form.
    QTest::newRow("a reading changed") << output({kToday}) << output({replaced(kToday, "は (助詞-係助詞) ハ", "は (助詞-係助詞) ワ")}) << 0
                                       << "B 4/4/4 F 4/4/4 W 4/4/4 R 3 M 4 D 1";
    QTest::newRow("a base form changed") << output({kToday}) << output({replaced(kToday, "ハレ 晴れ ハレ", "ハレ 晴 ハレ")}) << 0
                                         << "B 4/4/4 F 4/4/4 W 4/4/4 R 4 M 3 D 1";
    // The gold's last sentence has no counterpart: its words count against recall only.
    QTest::newRow("a sentence the parser lacks") << output({kToday, kCleared}) << output({kToday}) << 0
                                                 << "B 4/7/4 F 4/7/4 W 4/7/4 R 4 M 4 D 1";
    // The mirror case: the three extra words count against precision only, 4 of 7, while recall
    // stays 4 of 4. The extra sentence counts as differing.
    QTest::newRow("a sentence the gold lacks") << output({kToday}) << output({kToday, kCleared}) << 0
                                               << "B 4/4/7 F 4/4/7 W 4/4/7 R 4 M 4 D 1";
    // Words are matched across sentence ends, so all four still count as correct. The different
    // sentence division alone sets D to 1.
    QTest::newRow("one sentence of the gold cut in two by the parser")
        << output({kToday}) << output({"今日 (名詞-副詞可能) キョウ 今日 キョー|は (助詞-係助詞) ハ は ワ", "晴れ (名詞-一般) ハレ 晴れ ハレ|。 (記号-句点) 。 。 。"})
        << 0 << "B 4/4/4 F 4/4/4 W 4/4/4 R 4 M 4 D 1";
    // -ab: each sentence has several solutions, best first; the later ones never count.
    QTest::newRow("-ab: only the best solution counts")
        << output({kToday, kCleared})
        << output({kToday, replaced(kToday, "(名詞-一般)", "(名詞-形容動詞語幹)"), kCleared, replaced(kCleared, ":連用形", ":未然形")}) << 2
        << "B 7/7/7 F 7/7/7 W 7/7/7 R 7 M 7 D 0";
    // A right second solution does not help: W stays at 3 of 4, as if the parser had given the
    // first one alone.
    QTest::newRow("-ab: the best wrong, the second right")
        << output({kToday}) << output({replaced(kToday, "(名詞-一般)", "(名詞-形容動詞語幹)"), kToday}) << 2
        << "B 4/4/4 F 4/4/4 W 3/4/4 R 4 M 4 D 1";
    // The gold holds one solution a sentence: two equal sentences in a row stay two.
    QTest::newRow("-ab: the gold's same sentence twice")
        << output({kToday, kToday}) << output({kToday, replaced(kToday, "(名詞-一般)", "(名詞-形容動詞語幹)"), kToday, kToday}) << 2
        << "B 8/8/8 F 8/8/8 W 8/8/8 R 8 M 8 D 0";
    // The boundaries are right, so the word counts in B. An unknown word has no noun's part of
    // speech, reading or base form to offer, so the other four figures each lose one.
    QTest::newRow("an unknown word where the gold has a noun")
        << output({kBreakfast}) << output({replaced(kBreakfast, "朝食 (名詞-一般) チョウショク 朝食 チョーショク", "朝食 未定義語 (漢字)")}) << 0
        << "B 3/3/3 F 2/3/3 W 2/3/3 R 2 M 2 D 1";
    QTest::newRow("an unknown word split")
        << output({kBreakfast})
        << output({replaced(kBreakfast, "朝食 (名詞-一般) チョウショク 朝食 チョーショク", "朝 未定義語 (漢字)|食 未定義語 (漢字)")}) << 0
        << "B 2/3/4 F 2/3/4 W 2/3/4 R 2 M 2 D 1";
    // Empty readings and base forms on both sides count as agreeing, so a word left unknown in the
    // gold costs the parser nothing.
    QTest::newRow("an unknown word kept in the gold") << output({kName}) << output({kName}) << 0
                                                      << "B 2/2/2 F 2/2/2 W 2/2/2 R 2 M 2 D 0";
    // Here the gold has a reading and a base form and the parser has neither: empty against filled
    // does not agree, and R and M fall to 1.
    QTest::newRow("an unknown word the gold corrected")
        << output({replaced(kName, "未定義語 (カタカナ)", "(名詞-固有名詞-一般) ソルヴァンタ ソルヴァンタ ソルヴァンタ")}) << output({kName}) << 0
        << "B 2/2/2 F 1/2/2 W 1/2/2 R 1 M 1 D 1";
    // No words at all must give plain zeros, with no differing sentence.
    QTest::newRow("both empty") << QString() << QString() << 0 << "B 0/0/0 F 0/0/0 W 0/0/0 R 0 M 0 D 0";
}

void tst_GoldScore::score()
{
    QFETCH(QString, gold);
    QFETCH(QString, parser);
    QFETCH(int, solutions);
    QFETCH(QString, expected);
    // The counts come from the two outputs alone, so the text is left empty. It matters where
    // sentences are listed, as in sentencesFixedAndBroken().
    const ScoredText scored = scoreText(QStringLiteral("t"), QString(), indexOutput(gold), indexOutput(parser), solutions);
    QCOMPARE(picture(scored.score), expected);
}

void tst_GoldScore::figuresAndTableOfASplit()
{
    // The gold has 4 + 3 words and the parser 5 + 3, since 今日 comes apart. In the second sentence
    // only a conjugation form differs, which leaves the boundaries alone.
    const QString split = replaced(kToday, "今日 (名詞-副詞可能) キョウ 今日 キョー", "今 (名詞-一般) イマ 今 イマ|日 (名詞-一般) ヒ 日 ヒ");
    const GoldScore s = scoreText("t", QString(), indexOutput(output({kToday, kCleared})),
                                  indexOutput(output({split, replaced(kCleared, ":連用形", ":未然形")})), 0)
                            .score;
    // 6 of the parser's 8 words have both ends right, of the gold's 7.
    QCOMPARE(s.boundaries.precision(), 6.0 / 8.0);
    QCOMPARE(s.boundaries.recall(), 6.0 / 7.0);
    // F1 is twice the correct words over the words of both sides: 12 / 15 = 0.8. For the whole
    // part of speech 晴れ drops out as well, leaving 5 correct and 10 / 15.
    QCOMPARE(s.boundaries.f1(), 2.0 * 6.0 / (7.0 + 8.0));
    QCOMPARE(s.wholePartOfSpeech.f1(), 2.0 * 5.0 / (7.0 + 8.0));
    // Agreement is taken over the words whose boundaries are right, 6 of 6. The split 今日 does not
    // lower it.
    QCOMPARE(s.readingAgreement(), 1.0);
    // By part of speech without conjugation: the conjugating verb keeps one row.
    QCOMPARE(table(s), QStringLiteral("名詞-副詞可能 1/0 0/0;助詞-係助詞 1/1 1/1;名詞-一般 1/1 3/1;記号-句点 2/2 2/2;"
                                      "動詞-自立 1/0 1/0;助動詞 1/1 1/1"));
    // Index 2 is 名詞-一般, third in the order first met. The gold's one such word, 晴れ, is found, so
    // recall is 1; the parser also gives 今 and 日 this part of speech, so precision is 1/3.
    const PartOfSpeechScore &noun = s.byPartOfSpeech[2];
    QCOMPARE(noun.recall(), 1.0);
    QCOMPARE(noun.precision(), 1.0 / 3.0);
}

void tst_GoldScore::scoresOfTextsAddUp()
{
    GoldScore total;
    total.add(scoreText("a", QString(), indexOutput(output({kToday})), indexOutput(output({kToday})), 0).score);
    total.add(scoreText("b", QString(), indexOutput(output({kBreakfast})),
                        indexOutput(output({replaced(kBreakfast, "朝食 (名詞-一般) チョウショク 朝食 チョーショク", "朝食 未定義語 (漢字)")})), 0)
                  .score);
    // 4 words from the first text and 3 from the second. 朝食 as an unknown word loses one each in
    // F, W, R and M, hence 6.
    QCOMPARE(picture(total), QStringLiteral("B 7/7/7 F 6/7/7 W 6/7/7 R 6 M 6 D 1"));
    QCOMPARE(total.texts, 2);
    QCOMPARE(total.sentences, 2);
    // Rows of the same part of speech from both texts are one row.
    QCOMPARE(table(total), QStringLiteral("名詞-副詞可能 1/1 1/1;助詞-係助詞 1/1 1/1;名詞-一般 2/1 1/1;記号-句点 2/2 2/2;"
                                          "助動詞 1/1 1/1;未定義語 0/0 1/0"));
}

void tst_GoldScore::goldPath_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("gold");
    QTest::newRow("a text file") << "/corpus/a/news.txt" << "/corpus/a/news.gold";
    // Only the last ending is replaced: ".2024" stays in the name, and the dot in the folder a.b
    // is not taken for an ending.
    QTest::newRow("two endings") << "/corpus/a.b/news.2024.txt" << "/corpus/a.b/news.2024.gold";
    QTest::newRow("no ending") << "/corpus/news" << "/corpus/news.gold";
}

void tst_GoldScore::goldPath()
{
    QFETCH(QString, text);
    QFETCH(QString, gold);
    QCOMPARE(goldPathOf(text), gold);
}

void tst_GoldScore::spelling_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("analysis");
    QTest::addColumn<int>("solutions");
    QTest::addColumn<QString>("problem"); // a part of the message, empty when it spells the text

    const QString both = output({kToday, kBreakfast});
    QTest::newRow("spelt") << "今日は晴れ。\r\n朝食です。\r\n" << both << 0 << "";
    // Blanks, tabs and line ends that the analysis has no word for are skipped. In the next row
    // the blank is a word, and it must match too.
    QTest::newRow("blanks and tabs of the text passed over") << " 今日は 晴れ。\r\n\t朝食です。" << both << 0 << "";
    QTest::newRow("a blank kept as a word") << "a b" << output({"a (x) * * *|  (記号-空白) * * *|b (x) * * *"}) << 0 << "";
    // The second block cuts the same sentence otherwise. With 2 solutions it is passed over and
    // not looked for further on in the text.
    QTest::newRow("-ab: the best solutions spell it")
        << "今日は晴れ。" << output({kToday, replaced(kToday, "今日 (名詞-副詞可能) キョウ 今日 キョー", "今 (名詞-一般) イマ 今 イマ|日 (名詞-一般) ヒ 日 ヒ")})
        << 2 << "";
    // The message names the first word that does not fit and the place in the text, with line and
    // character counted from 1.
    QTest::newRow("a character otherwise") << "今日は晴れ。\r\n夕食です。" << both << 0 << "「朝食」が本文の第2行の1文字目「夕食です。」";
    QTest::newRow("the text ends first") << "今日は晴れ。" << both << 0 << "「朝食」が本文にありません";
    QTest::newRow("the gold ends first") << "今日は晴れ。\r\n朝食です。\r\nまた明日。" << both << 0 << "第3行の1文字目「また明日。」からあと";
    // With 0 solutions the second block is taken for the next sentence, so its 今日 is looked for
    // after the text has ended.
    QTest::newRow("an -ab output read as one solution")
        << "今日は晴れ。" << output({kToday, kToday}) << 0 << "「今日」が本文にありません";
}

void tst_GoldScore::spelling()
{
    QFETCH(QString, text);
    QFETCH(QString, analysis);
    QFETCH(int, solutions);
    QFETCH(QString, problem);
    const QString got = spellingProblem(text, *indexOutput(analysis), solutions);
    // The empty case needs its own comparison: contains() with an empty string is true for any
    // message, so a wrongly reported problem would pass.
    if (problem.isEmpty())
        QCOMPARE(got, QString());
    else
        QVERIFY2(got.contains(problem), qPrintable(got));
}

void tst_GoldScore::goldFileKeepsTheBestSolutionsInShiftJis()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("news.gold");
    // Morphemes before any cost line get one, so that the file reads back as a sentence.
    const QString ab = "今日 (名詞-副詞可能) キョウ 今日 キョー\r\n" +
                       output({replaced(kCleared, "晴れ (動詞", "晴れ (名詞"), kCleared, kBreakfast, replaced(kBreakfast, "(名詞-一般)", "(名詞-サ変接続)")});
    // Five blocks go in and three sentences come out: 今日 alone, then the first of each pair. The
    // altered 晴れ (名詞 heads its pair, which shows that the first solution is kept, not the better
    // looking one.
    QString error;
    QVERIFY2(writeGoldFile(path, *indexOutput(ab), 2, &error), qPrintable(error));
    QByteArray bytes;
    QVERIFY(readFileBytes(path, bytes, &error));
    QByteArray expected;
    // The added cost line says 0, while the others keep their 100. Comparing bytes also checks the
    // encoding and the CR LF ends.
    QVERIFY(encodeText("accumulated cost = 0\r\n今日 (名詞-副詞可能) キョウ 今日 キョー\r\n" +
                           output({replaced(kCleared, "晴れ (動詞", "晴れ (名詞"), kBreakfast}),
                       expected, &error));
    QCOMPARE(bytes, expected);
    AnalysisOutput back;
    QVERIFY(readGoldFile(path, back, &error));
    QVERIFY(back.invalid.ok());
    // The cost lines count as rows too: 3 of them and 1 + 3 + 3 morphemes make 10.
    QCOMPARE(back.rowLines.size(), size_t(10));
}

void tst_GoldScore::goldFileWithACharacterShiftJisLacksIsNotWritten()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("news.gold");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // A gold file is already there, so the test can tell whether a failed write touches it. It is
    // closed before writeGoldFile() so that its bytes are on file.
    old.write("old");
    old.close();
    QString error;
    // 𠮷 has no Shift_JIS code and takes two UTF-16 units. The write must fail as a whole, and the
    // message must hold the complete character, not half of the pair.
    QVERIFY(!writeGoldFile(path, *indexOutput(output({"𠮷野家 (名詞-固有名詞) ヨシノヤ 𠮷野家 ヨシノヤ"})), 0, &error));
    QVERIFY2(error.contains(QStringLiteral("𠮷")), qPrintable(error));
    QByteArray bytes;
    QVERIFY(readFileBytes(path, bytes, &error));
    QCOMPARE(bytes, QByteArray("old"));
}

void tst_GoldScore::historyKeepsItsRecordsInOrder()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // One of four words has another part of speech below the first level, so the whole figure is
    // 3/4/4 and its F1 6 / 8 = 0.75, the value read back below.
    GoldScore s = scoreText("t", QString(), indexOutput(output({kToday})),
                            indexOutput(output({replaced(kToday, "(名詞-一般)", "(名詞-形容動詞語幹)")})), 0)
                      .score;
    QString error;
    QVERIFY(appendHistory(dir.path(), recordOf(s, "2027/01/02 10:00", "2027/01/01 09:00:00"), &error));
    // A line written by hand that is no record is passed over, and kept.
    QFile f(historyPath(dir.path()));
    QVERIFY(f.open(QIODevice::Append));
    f.write("a note\r\n");
    f.close();
    // Set by hand in place of a second scoring: 4 of 4 and 4 makes an F1 of 1.0, which tells the
    // second record from the first.
    s.wholePartOfSpeech.correct = 4;
    QVERIFY(appendHistory(dir.path(), recordOf(s, "2027/01/02 11:00", "2027/01/02 10:30:00"), &error));
    const QList<ScoreRecord> h = readHistory(dir.path());
    QCOMPARE(h.size(), 2);
    QCOMPARE(h[0].date, QStringLiteral("2027/01/02 10:00"));
    QCOMPARE(h[0].wholeF1, 0.75);
    QCOMPARE(h[1].build, QStringLiteral("2027/01/02 10:30:00"));
    QCOMPARE(h[1].wholeF1, 1.0);
    QCOMPARE(h[1].goldWords, 4);
    QByteArray bytes;
    QVERIFY(readFileBytes(historyPath(dir.path()), bytes, &error));
    // Two records and the note make three line ends. Appending thus adds one line, writes no
    // heading and leaves the lines before it in place.
    QCOMPARE(bytes.count("\r\n"), 3);
    QVERIFY(bytes.contains("a note\r\n"));
}

void tst_GoldScore::sentencesFixedAndBroken()
{
    // Three gold sentences: the first right both times, the second fixed, the third broken.
    const QString split = replaced(kBreakfast, "朝食 (名詞-一般) チョウショク 朝食 チョーショク", "朝 未定義語 (漢字)|食 未定義語 (漢字)");
    // Both runs are compared with this one gold, so a change between them can come from the
    // parser's output alone.
    const SharedOutput gold = indexOutput(output({kToday, kBreakfast, kCleared}));
    const QString text = "今日は晴れ。\r\n朝食です。\r\n晴れた。\r\n";
    const ScoredText before = scoreText("news.txt", text, gold, indexOutput(output({kToday, split, kCleared})), 0);
    const ScoredText after =
        scoreText("news.txt", text, gold, indexOutput(output({kToday, kBreakfast, replaced(kCleared, ":連用形", ":未然形")})), 0);
    std::vector<SentenceChange> changes;
    // get() hands over pointers without ownership, so before and after must both live until the
    // call is done. The order matters: a sentence wrong in the first and right in the second is
    // fixed, the reverse is broken.
    sentenceChanges(before.compared.get(), after.compared.get(), changes);
    QStringList got;
    for (const SentenceChange &c : changes)
        got << QStringLiteral("%1 %2 %3 %4").arg(c.fixed ? "fixed" : "broken", c.file).arg(c.line).arg(c.text);
    // The first sentence is right in both runs and is not listed. The others come in text order,
    // with lines counted from 1 and the text of the sentence.
    QCOMPARE(got, (QStringList{"fixed news.txt 2 朝食です。", "broken news.txt 3 晴れた。"}));
}

// This main sets up a QCoreApplication without a GUI, so tests added here cannot use widgets or
// the clipboard.
QTEST_GUILESS_MAIN(tst_GoldScore)
#include "tst_goldscore.moc"
