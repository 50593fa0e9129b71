// The analyzer's command line, the result rows' layout and the result path.
#include "analysis/AnalyzerCommand.h"
#include "analysis/AnalysisOutput.h"
#include "analysis/OutputReader.h"
#include "analysis/SaveFormat.h"

#include <QTest>

// Checks the texts built around an analysis: the command line for a wanted number of solutions,
// the result rows in each delimiter choice, the single text that joins source and results, and the
// result file's name. The rows go through indexOutput and ResultModel first, so resultRowsText is
// tested on a model filled from analyzer output. The other functions are called directly with
// plain strings.
class tst_SaveFormat : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
    void rows_data();
    void rows();
    void oneFile();
    void resultPath_data();
    void resultPath();
};

void tst_SaveFormat::commandLine_data()
{
    QTest::addColumn<QString>("ansNum");
    QTest::addColumn<QString>("text"); // empty: not a number
    QTest::newRow("four blanks and 0") << "    0" << "/bf/bin/cbf -j -y -o outtemp.txt temp.txt";
    QTest::newRow("3 with blanks") << "    3" << "/bf/bin/cbf -j -y -ab3 -o outtemp.txt temp.txt";
    QTest::newRow("2.7 rounds down") << "2.7" << "/bf/bin/cbf -j -y -ab2 -o outtemp.txt temp.txt";
    // The fraction is cut before the number is looked at, so 0.9 counts as 0, and 0 leaves the -ab
    // option out altogether.
    QTest::newRow("0.9 rounds down to 0") << "0.9" << "/bf/bin/cbf -j -y -o outtemp.txt temp.txt";
    QTest::newRow("not a number") << "abc" << "";
    QTest::newRow("empty") << "" << "";
}

void tst_SaveFormat::commandLine()
{
    QFETCH(QString, ansNum);
    QFETCH(QString, text);
    const std::optional<int> n = solutionCount(ansNum);
    QCOMPARE(n.has_value(), !text.isEmpty());
    if (!n)
        return;
    const AnalyzerCommandLine line = analyzerCommandLine(QStringLiteral("/bf/bin/cbf"), *n);
    QCOMPARE(line.text, text);
    QCOMPARE(line.command.program, QStringLiteral("/bf/bin/cbf"));
    // The first 12 characters are the 11 of the program path and the blank after it. What remains
    // must equal the arguments joined by blanks, so the shown text and the command that is run
    // agree.
    QCOMPARE(line.command.arguments.join(u' '), text.mid(12));
}

void tst_SaveFormat::rows_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("expected");
    const QString word = QStringLiteral("今\t(名詞-一般)\t今\t今\t*\r\n");
    QTest::newRow("tab, four delimiters on a cost row")
        << "タブ区切り(9)" << QStringLiteral("accumulated cost = 5\t\t\t\t\r\n") + word;
    QTest::newRow("blank") << "ｽﾍﾟｰｽ区切り(32)"
                           << QStringLiteral("accumulated cost = 5    \r\n今 (名詞-一般) 今 今 *\r\n");
    QTest::newRow("comma") << "ｶﾝﾏ区切り( , )" << QStringLiteral("accumulated cost = 5,,,,\r\n今,(名詞-一般),今,今,*\r\n");
    // The choice gives a quote at the start, quote-comma-quote between columns and a quote at the
    // end, so an empty column appears as a pair of quotes.
    QTest::newRow("quoted comma, nothing escaped")
        << "ﾀﾞﾌﾞﾙｸｫｰﾄとｶﾝﾏ(\",\")"
        << QStringLiteral("\"accumulated cost = 5\",\"\",\"\",\"\",\"\"\r\n\"今\",\"(名詞-一般)\",\"今\",\"今\",\"*\"\r\n");
    QTest::newRow("free text is its own delimiter") << "<>" << QStringLiteral("accumulated cost = 5<><><><>\r\n今<>(名詞-一般)<>今<>今<>*\r\n");
}

void tst_SaveFormat::rows()
{
    QFETCH(QString, choice);
    QFETCH(QString, expected);
    ResultModel model;
    model.setOutput(indexOutput(QStringLiteral("accumulated cost = 5\r\n今 (名詞-一般) 今 今 *\r\n")));
    QCOMPARE(resultRowsText(model, choice), expected);
    ResultModel empty;
    // A model without rows gives no text at all, not even a line end.
    QCOMPARE(resultRowsText(empty, choice), QString());

    // Rows longer than their lines (D and E both the last field, a long delimiter) still
    // come out whole.
    QString output, rowsText;
    // The expected text is put together here from the format's start, delimiter and end, so this
    // part checks the joining and the earlier comparison checks the format itself.
    const RowFormat f = rowFormatFor(choice);
    for (int i = 0; i < 2000; ++i) {
        // The last field runs from 1 to 50 characters and is written to both D and E. At 50, a
        // line of 58 characters gives a row of 105 before any delimiter, so the line length is no
        // upper bound for the row.
        const QString last = QString(i % 50 + 1, u'語');
        output += QStringLiteral("a (b) c ") + last + QStringLiteral("\r\n");
        rowsText += f.start + QStringList{"a", "(b)", "c", last, last}.join(f.delimiter) + f.end + QStringLiteral("\r\n");
    }
    model.setOutput(indexOutput(output));
    QCOMPARE(resultRowsText(model, choice), rowsText);
}

void tst_SaveFormat::oneFile()
{
    QCOMPARE(oneFileText(QStringLiteral("文"), QStringLiteral("----"), QStringLiteral("r\r\n")),
             QStringLiteral("文\r\n\r\n----\r\nr\r\n"));
    // This choice is not written out as text but stands for a line end. The separator line thus
    // turns into an empty one, leaving four line ends between the source and the rows.
    QCOMPARE(oneFileText(QStringLiteral("文"), QStringLiteral("改行ｺｰﾄﾞ(LfCr)"), QStringLiteral("r\r\n")),
             QStringLiteral("文\r\n\r\n\r\n\r\nr\r\n"));
}

void tst_SaveFormat::resultPath_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("extension");
    QTest::addColumn<QString>("result");
    QTest::newRow("txt") << "/d/a.txt" << "csv" << "/d/a.csv";
    QTest::newRow("TXT in capitals") << "/d/a.TXT" << "csv" << "/d/a.csv";
    QTest::newRow("Txt mixed") << "/d/a.Txt" << "tsv" << "/d/a.tsv";
    // An empty result means that no name could be derived from the text.
    QTest::newRow("dat asks") << "/d/a.dat" << "csv" << "";
    // Only the last three letters are compared and replaced, in any case. A dot is not required,
    // so "atxt" becomes "acsv".
    QTest::newRow("no dot, ending in txt") << "/d/atxt" << "csv" << "/d/acsv";
    QTest::newRow("short") << "tx" << "csv" << "";
}

void tst_SaveFormat::resultPath()
{
    QFETCH(QString, text);
    QFETCH(QString, extension);
    QFETCH(QString, result);
    QCOMPARE(derivedResultPath(text, extension), result);
}

QTEST_GUILESS_MAIN(tst_SaveFormat)
#include "tst_saveformat.moc"
