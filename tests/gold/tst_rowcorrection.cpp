// Correcting an analysis row by row: the rows replaced, joined and split, the marks of the
// rows changed carried along, and the words a join or a split makes.
#include "gold/RowCorrection.h"

#include <QTest>

namespace {

// Two sentences, each opened by a cost line that takes a row of its own, so the seven rows count
// from 0 and 朝 is row 4. The tests below name rows by these numbers; a line added or moved here
// shifts them all.
const QString kAnalysis = QStringLiteral(
    "accumulated cost = 100\r\n"
    "今日 (名詞-副詞可能) キョウ 今日 キョー\r\n"
    "は (助詞-係助詞) ハ は ワ\r\n"
    "accumulated cost = 200\r\n"
    "朝 未定義語 (漢字)\r\n"
    "食 未定義語 (漢字)\r\n"
    "です (助動詞) デス です デス\r\n");

// The rows of a correction, each with "*" before it when marked changed.
QString picture(const CorrectedAnalysis &c)
{
    QStringList rows;
    // The marks run parallel to the rows, cost lines included. The index is not checked, so a
    // result must carry one mark for each of its rows.
    for (qsizetype i = 0; i < qsizetype(c.output->rowLines.size()); ++i)
        rows << (c.changed[size_t(i)] ? QStringLiteral("*") : QString()) + c.output->rowLine(i).toString();
    return rows.join(u'|');
}

// Only an asterisk sets a mark. An empty pattern gives an empty vector, not seven false marks, and
// stands for an analysis with no corrections yet.
std::vector<bool> marks(const QString &pattern)
{
    std::vector<bool> m;
    for (QChar c : pattern)
        m.push_back(c == u'*');
    return m;
}

} // namespace

class tst_RowCorrection : public QObject {
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void replace_data();
    void replace();
    void joined_data();
    void joined();
    void split_data();
    void split();
    void whatCanBeJoinedOrSplit();
};

void tst_RowCorrection::lines_data()
{
    QTest::addColumn<QString>("fields"); // surface|pos|reading|base|pron
    QTest::addColumn<QString>("line");
    QTest::newRow("a word") << "今日|名詞-副詞可能|キョウ|今日|キョー" << "今日 (名詞-副詞可能) キョウ 今日 キョー";
    // An empty reading, base or pronunciation is written as an asterisk, which keeps the later
    // columns in place.
    QTest::newRow("empty fields") << "ｘ|記号-アルファベット|||" << "ｘ (記号-アルファベット) * * *";
    // 未定義語 as part of speech gives the short line: no parentheses round it, no reading columns,
    // and the character kind passed by the caller at the end.
    QTest::newRow("an unknown word") << "朝食|未定義語|||" << "朝食 未定義語 (漢字)";
}

void tst_RowCorrection::lines()
{
    QFETCH(QString, fields);
    QFETCH(QString, line);
    // Empty parts must be kept: the fields of ｘ end in three of them, and f[2] to f[4] would not
    // exist if they were skipped.
    const QStringList f = fields.split(u'|');
    QCOMPARE(morphemeLine(CorrectedFields{f[0], f[1], f[2], f[3], f[4]}, QStringLiteral("(漢字)")), line);
    // Read back as the form shows it, the line is the same.
    QCOMPARE(morphemeLine(wordFieldsOf(line), QStringLiteral("(漢字)")), line);
}

void tst_RowCorrection::replace_data()
{
    // Row and count are in the numbering before the replacement, the expected marks in the
    // numbering after it.
    QTest::addColumn<QString>("marked"); // the marks before, one character a row
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("expected");

    QTest::newRow("a row changed") << "" << 2 << 1 << QStringList{"は (助詞-副助詞) ハ は ワ"}
                                   << "accumulated cost = 100|今日 (名詞-副詞可能) キョウ 今日 キョー|*は (助詞-副助詞) ハ は ワ|"
                                      "accumulated cost = 200|朝 未定義語 (漢字)|食 未定義語 (漢字)|です (助動詞) デス です デス";
    // Rows 4 and 5 become one, so the mark on です has to move from row 6 to row 5.
    QTest::newRow("two rows joined, a mark after them kept")
        << "......*" << 4 << 2 << QStringList{"朝食 (名詞-一般) チョウショク 朝食 チョーショク"}
        << "accumulated cost = 100|今日 (名詞-副詞可能) キョウ 今日 キョー|は (助詞-係助詞) ハ は ワ|accumulated cost = 200|"
           "*朝食 (名詞-一般) チョウショク 朝食 チョーショク|*です (助動詞) デス です デス";
    QTest::newRow("a row split, a mark before it kept")
        << ".*....." << 1 << 1 << QStringList{"今 (名詞-一般) イマ 今 イマ", "日 (名詞-一般) ヒ 日 ヒ"}
        << "accumulated cost = 100|*今 (名詞-一般) イマ 今 イマ|*日 (名詞-一般) ヒ 日 ヒ|は (助詞-係助詞) ハ は ワ|"
           "accumulated cost = 200|朝 未定義語 (漢字)|食 未定義語 (漢字)|です (助動詞) デス です デス";
    // Row 6 plus count 1 reaches the end of the rows, so nothing follows to be copied. The mark on
    // row 2 stays where it was.
    QTest::newRow("the last row, marks before and after a split")
        << "..*...." << 6 << 1 << QStringList{"で (助動詞) デ だ デ", "す (助動詞) ス す ス"}
        << "accumulated cost = 100|今日 (名詞-副詞可能) キョウ 今日 キョー|*は (助詞-係助詞) ハ は ワ|accumulated cost = 200|"
           "朝 未定義語 (漢字)|食 未定義語 (漢字)|*で (助動詞) デ だ デ|*す (助動詞) ス す ス";
}

void tst_RowCorrection::replace()
{
    QFETCH(QString, marked);
    QFETCH(int, row);
    QFETCH(int, count);
    QFETCH(QStringList, lines);
    QFETCH(QString, expected);
    const SharedOutput analysis = indexOutput(kAnalysis);
    const CorrectedAnalysis c = replaceRows(*analysis, marks(marked), row, count, lines);
    QCOMPARE(picture(c), expected);
    QCOMPARE(c.row, qsizetype(row));
    // Every line still ends in CR LF: the raw pane and a gold file read it as they read an analysis.
    QVERIFY(c.output->text.endsWith(QStringLiteral("\r\n")));
    // The replacement lines are passed without line ends, so replaceRows has to add them. The
    // check above sees only the last line; this one covers those in the middle.
    QCOMPARE(c.output->otherLineEnds, 0);
    // The analysis shown before is left as it was.
    QCOMPARE(analysis->text, kAnalysis);
}

void tst_RowCorrection::joined_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("expected");
    QTest::newRow("two words") << "今 (名詞-一般) イマ 今 イマ" << "日 (名詞-一般) ヒ 日 ヒ" << "今日 (名詞-一般) イマヒ 今日 イマヒ";
    QTest::newRow("two unknown words") << "朝 未定義語 (漢字)" << "食 未定義語 (漢字)" << "朝食 未定義語 (漢字)";
    // The unknown word has no reading, so its surface ソルヴ stands in for reading, base and
    // pronunciation. The part of speech comes from the known word.
    QTest::newRow("an unknown word before a known one")
        << "ソルヴ 未定義語 (カタカナ)" << "アンタ (名詞-一般) アンタ アンタ アンタ" << "ソルヴアンタ (名詞-一般) ソルヴアンタ ソルヴアンタ ソルヴアンタ";
    // The base is the first word's surface plus the second's base: 書き + 込む gives 書き込む, where
    // joining both bases would give 書く込む. The part of speech stays the first word's.
    QTest::newRow("a conjugating second word keeps its base form")
        << "書き (動詞-自立:五段・カ行イ音便:連用形) カキ 書く カキ" << "込ん (動詞-非自立:五段・マ行:連用タ接続) コン 込む コン"
        << "書き込ん (動詞-自立:五段・カ行イ音便:連用形) カキコン 書き込む カキコン";
}

void tst_RowCorrection::joined()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, expected);
    QCOMPARE(joinedLine(first, second), expected);
}

void tst_RowCorrection::split_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("at");
    QTest::addColumn<QString>("expected"); // both words' lines
    // Surface and reading both have six characters, so a cut after the third fits each column.
    QTest::newRow("a reading as long as the surface")
        << "ソルヴァンタ (名詞-固有名詞-一般) ソルヴァンタ ソルヴァンタ ソルヴァンタ" << 3
        << "ソルヴ (名詞-固有名詞-一般) ソルヴ ソルヴ ソルヴ|ァンタ (名詞-固有名詞-一般) ァンタ ァンタ ァンタ";
    // Three surface characters against four in キョウハ: position 2 says nothing about where to cut
    // the reading or the pronunciation. The base has three and is still cut.
    QTest::newRow("a reading of another length left empty")
        << "今日は (名詞-一般) キョウハ 今日は キョーワ" << 2 << "今日 (名詞-一般) * 今日 *|は (名詞-一般) * は *";
    QTest::newRow("an unknown word") << "朝食 未定義語 (漢字)" << 1 << "朝 未定義語 (漢字)|食 未定義語 (漢字)";
}

void tst_RowCorrection::split()
{
    QFETCH(QString, line);
    QFETCH(int, at);
    QFETCH(QString, expected);
    const auto parts = splitFields(line, at);
    QCOMPARE(morphemeLine(parts.first, QStringLiteral("(漢字)")) + u'|' + morphemeLine(parts.second, QStringLiteral("(漢字)")),
             expected);
}

void tst_RowCorrection::whatCanBeJoinedOrSplit()
{
    const SharedOutput a = indexOutput(kAnalysis);
    // Rows: 0 cost, 1 今日, 2 は, 3 cost, 4 朝, 5 食, 6 です.
    QVERIFY(canJoinWithNext(*a, 1));
    QVERIFY(!canJoinWithNext(*a, 2)); // the next sentence's cost line follows
    QVERIFY(!canJoinWithNext(*a, 0));
    QVERIFY(!canJoinWithNext(*a, 6)); // the last row
    // Two characters leave one place to cut.
    QVERIFY(canSplit(*a, 1));
    QVERIFY(!canSplit(*a, 2)); // one character
    QVERIFY(!canSplit(*a, 3));
    // One past the last row is refused rather than read.
    QVERIFY(!canSplit(*a, 7));
}

QTEST_GUILESS_MAIN(tst_RowCorrection)
#include "tst_rowcorrection.moc"
