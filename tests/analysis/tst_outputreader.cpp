// The analyzer's output lines and the five columns they give.
#include "analysis/OutputReader.h"

#include <QTest>

class tst_OutputReader : public QObject {
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void nextFieldLeavesTheLastFieldInPlace();
    void fileLineEnds();
    void aSecondReadReplacesTheRows();
};

void tst_OutputReader::lines_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("columns"); // empty: no row
    QTest::addColumn<bool>("icon");
    auto row = [](const char *name, const QString &line, const QStringList &columns, bool icon = false) {
        QTest::newRow(name) << line << columns << icon;
    };
    row("morpheme", "今日 (名詞-副詞可能) きょう 今日 キョウ", {"今日", "(名詞-副詞可能)", "きょう", "今日", "キョウ"});
    row("conjugating word", "良い (形容詞-自立:形容詞・アウオ段:基本形) よい 良い ヨイ",
        {"良い", "(形容詞-自立:形容詞・アウオ段:基本形)", "よい", "良い", "ヨイ"});
    row("cost line", "accumulated cost = 12345", {"accumulated cost = 12345", "", "", "", ""}, true);
    row("unknown word, whatever follows", "Sorvanta 未定義語 (アルファベット) x y", {"Sorvanta", "未定義", "未定義語", "", ""});
    row("two blanks: a blank as the word", "  (記号-空白) * * *", {" ", "(記号-空白)", "*", "*", "*"});
    row("a fourth further field is dropped", "a (b) c d e f", {"a", "(b)", "c", "d", "e"});
    row("one field left fills D and E", "a (b) c d", {"a", "(b)", "c", "d", "d"});
    row("only C", "a (b) c", {"a", "(b)", "c", "", ""});
    row("nothing after the part of speech", "a (b) ", {"a", "(b)", "", "", ""});
    row("no parenthesis followed by a blank", "a (b)c d e", {"a", "", "(b)c", "d", "e"});
    row("the first ) followed by a blank is late", "a x)y z) c d", {"a", "x)y z)", "c", "d", "d"});
    row("blank after C and nothing more", "a (b) c ", {"a", "(b)", "c", "", ""});
    row("leading blank gives an empty A", " (b) c d e", {"", "(b)", "c", "d", "e"});
    row("blanks before D are passed over", "a (b) c   d e", {"a", "(b)", "c", "d", "e"});
    row("tabs and full-width blanks are ordinary", "a\t(b)　c", {"a\t(b)　c", "", "", "", ""});
    row("a line without a blank is kept whole", "EOS", {"EOS", "", "", "", ""});
    row("empty line gives no row", "", {});
}

void tst_OutputReader::lines()
{
    QFETCH(QString, line);
    QFETCH(QStringList, columns);
    QFETCH(bool, icon);
    ResultModel::Row row;
    bool withIcon = true;
    const bool added = AddResultLine(line, row, withIcon);
    QCOMPARE(added, !columns.isEmpty());
    if (!added)
        return;
    QStringList got;
    for (const QStringView &c : row)
        got << c.toString();
    QCOMPARE(got, columns);
    QCOMPARE(withIcon, icon);
}

void tst_OutputReader::nextFieldLeavesTheLastFieldInPlace()
{
    QString text = QStringLiteral("  d e");
    QStringView rest(text);
    QCOMPARE(NextField(rest).toString(), QStringLiteral("d"));
    QCOMPARE(NextField(rest).toString(), QStringLiteral("e"));
    QCOMPARE(rest.toString(), QStringLiteral("e"));
    QCOMPARE(NextField(rest).toString(), QStringLiteral("e"));
    QStringView empty;
    QCOMPARE(NextField(empty).toString(), QString());
}

void tst_OutputReader::fileLineEnds()
{
    ResultModel model;
    fillResults(model, QStringLiteral("a (b) c d e\r\nf (g) h\rlone\nLF x\r\n\r\nlast"));
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.cell(0, 0), QStringLiteral("a"));
    QCOMPARE(model.cell(1, 2), QStringLiteral("h"));
    QCOMPARE(model.cell(2, 0), QStringLiteral("lone\nLF")); // a lone LF stays in its line
    QCOMPARE(model.cell(2, 2), QStringLiteral("x"));
    QCOMPARE(model.cell(3, 0), QStringLiteral("last"));
    fillResults(model, QString());
    QCOMPARE(model.rowCount(), 0);
}

void tst_OutputReader::aSecondReadReplacesTheRows()
{
    ResultModel model;
    fillResults(model, QStringLiteral("accumulated cost = 1\r\nx (y) z\r\n"));
    fillResults(model, QStringLiteral("accumulated cost = 2\r\n"));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.cell(0, 0), QStringLiteral("accumulated cost = 2"));
    QVERIFY(model.hasIcon(0));
    QCOMPARE(model.headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("E"));
}

QTEST_GUILESS_MAIN(tst_OutputReader)
#include "tst_outputreader.moc"
