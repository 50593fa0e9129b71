// The analyzer's output lines and the five columns they give.
#include "analysis/AnalysisOutput.h"
#include "analysis/OutputReader.h"
#include "common/ShiftJis.h"

#include <QTemporaryDir>
#include <QTest>

// Checks three steps from analyzer output to table: one line split by AddResultLine and NextField,
// a whole text cut by indexOutput and shown through ResultModel, and a file read by
// readOutputFile. The slots with a _data function run once for each row it adds. For the file
// reader the in-memory index is the reference: whatever the piece size, both must give the same
// text, view lines and row lines. The slots share no state, so each can run alone.
class tst_OutputReader : public QObject {
    Q_OBJECT
private slots:
    void lines_data();
    void lines();
    void nextFieldLeavesTheLastFieldInPlace();
    void fileLineEnds();
    void aSecondReadReplacesTheRows();
    void overTwoMillionRowsAreAllShown();
    void outputLines_data();
    void outputLines();
    void readInPiecesIsReadWhole();
    void cancelledReadKeepsNothing();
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
    // The second field decides this row: B becomes 未定義, C the marker itself, and D and E stay
    // empty although three more fields follow.
    row("unknown word, whatever follows", "Sorvanta 未定義語 (アルファベット) x y", {"Sorvanta", "未定義", "未定義語", "", ""});
    // The first blank is the word and the second one the separator, so A is one blank. A single
    // leading blank, as in a later row, gives an empty A.
    row("two blanks: a blank as the word", "  (記号-空白) * * *", {" ", "(記号-空白)", "*", "*", "*"});
    row("a fourth further field is dropped", "a (b) c d e f", {"a", "(b)", "c", "d", "e"});
    // This agrees with NextField, which leaves the last field in place: after D has taken d, the
    // text left is still d, so E gets it too.
    row("one field left fills D and E", "a (b) c d", {"a", "(b)", "c", "d", "d"});
    row("only C", "a (b) c", {"a", "(b)", "c", "", ""});
    row("nothing after the part of speech", "a (b) ", {"a", "(b)", "", "", ""});
    // B needs a closing parenthesis with a blank after it. Here c follows directly, so B stays
    // empty and C starts at the opening parenthesis.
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
    // Starts as true so that AddResultLine has to write false itself; a value left untouched would
    // fail the rows without an icon.
    bool withIcon = true;
    const bool added = AddResultLine(line, row, withIcon);
    QCOMPARE(added, !columns.isEmpty());
    // For a rejected line the table gives no expected columns, so row and withIcon are not looked
    // at.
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
    // Taking d cuts rest down to e. No blank follows e, so it stays in rest and each further call
    // gives it again: a loop that waits for rest to become empty would not end.
    QCOMPARE(NextField(rest).toString(), QStringLiteral("e"));
    QCOMPARE(rest.toString(), QStringLiteral("e"));
    QCOMPARE(NextField(rest).toString(), QStringLiteral("e"));
    QStringView empty;
    QCOMPARE(NextField(empty).toString(), QString());
}

void tst_OutputReader::fileLineEnds()
{
    ResultModel model;
    // Four rows come out: a, f, lone LF and last. The empty line between two CR LF gives none, and
    // the final line counts without a line end.
    model.setOutput(indexOutput(QStringLiteral("a (b) c d e\r\nf (g) h\rlone\nLF x\r\n\r\nlast")));
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.cell(0, 0), QStringLiteral("a"));
    QCOMPARE(model.cell(1, 2), QStringLiteral("h"));
    QCOMPARE(model.cell(2, 0), QStringLiteral("lone\nLF")); // a lone LF stays in its line
    QCOMPARE(model.cell(2, 2), QStringLiteral("x"));
    QCOMPARE(model.cell(3, 0), QStringLiteral("last"));
    model.setOutput(indexOutput(QString()));
    QCOMPARE(model.rowCount(), 0);
}

void tst_OutputReader::aSecondReadReplacesTheRows()
{
    ResultModel model;
    model.setOutput(indexOutput(QStringLiteral("accumulated cost = 1\r\nx (y) z\r\n")));
    // The first text gives two rows and this one gives one, so a count of 1 shows replacement;
    // appending would give 3.
    model.setOutput(indexOutput(QStringLiteral("accumulated cost = 2\r\n")));
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.cell(0, 0), QStringLiteral("accumulated cost = 2"));
    QVERIFY(model.hasIcon(0));
    QCOMPARE(model.headerData(4, Qt::Horizontal, Qt::DisplayRole).toString(), QStringLiteral("E"));
}

// Each row: an output text, the lines the raw view shows, and the lines that give rows.
// The rows are handed to the view a million at a time: every one of them arrives, the last
// included, and a view over the model sees them all.
void tst_OutputReader::overTwoMillionRowsAreAllShown()
{
    // Two full batches of a million and a rest of 200,000, so a partly filled last batch is
    // covered too.
    constexpr int rows = 2200000;
    QString text;
    // An ordinary line takes 9 characters and the last one 12, so 12 for each row is enough and
    // the text is not reallocated while it grows.
    text.reserve(qsizetype(rows) * 12);
    for (int i = 0; i < rows - 1; ++i)
        text += QStringLiteral("w (x) y\r\n");
    text += QStringLiteral("last (x) y\r\n");
    ResultModel model;
    model.setOutput(indexOutput(std::move(text)));
    // The macro runs the event loop while it waits, so batches that arrive through events can come
    // in; it gives up after 20 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(model.rowCount(), rows, 20000);
    QCOMPARE(model.cell(rows - 1, 0), QStringLiteral("last"));
    QCoreApplication::processEvents(); // nothing more comes
    QCOMPARE(model.rowCount(), rows);
}

void tst_OutputReader::outputLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("view");
    QTest::addColumn<QStringList>("rows");
    // An empty text still shows one empty line in the raw view but gives no row.
    QTest::newRow("empty") << "" << QStringList{""} << QStringList{};
    QTest::newRow("CR LF lines end in an empty view line")
        << "a b\r\nc d\r\n" << QStringList{"a b", "c d", ""} << QStringList{"a b", "c d"};
    QTest::newRow("no final line end") << "a\r\nb" << QStringList{"a", "b"} << QStringList{"a", "b"};
    QTest::newRow("a lone LF ends a view line but not a row")
        << "x\ny\r\n" << QStringList{"x", "y", ""} << QStringList{"x\ny"};
    QTest::newRow("a lone CR ends both") << "x\ry" << QStringList{"x", "y"} << QStringList{"x", "y"};
    // The line ends are CR LF, CR LF, a lone CR after z, and CR LF. Four ends make five view
    // lines, the last one empty, and only z gives a row.
    QTest::newRow("empty lines give no rows")
        << "\r\n\r\nz\r\r\n" << QStringList{"", "", "z", "", ""} << QStringList{"z"};
    QTest::newRow("LF right after a CR that followed text")
        << "a\rb\nc" << QStringList{"a", "b", "c"} << QStringList{"a", "b\nc"};
}

void tst_OutputReader::outputLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, view);
    QFETCH(QStringList, rows);
    const SharedOutput out = indexOutput(text);
    QStringList gotView, gotRows;
    for (qsizetype i = 0; i < qsizetype(out->viewLines.size()); ++i)
        gotView << out->viewLine(i).toString();
    for (qsizetype i = 0; i < qsizetype(out->rowLines.size()); ++i)
        gotRows << out->rowLine(i).toString();
    QCOMPARE(gotView, view);
    QCOMPARE(gotRows, rows);
}

// Pieces end where no double-byte character is cut, and a CR LF split between two pieces
// is one line end; damaged bytes are counted where they stand in the file.
void tst_OutputReader::readInPiecesIsReadWhole()
{
    QString text;
    // Every seventh round, starting with the first, adds a line closed by a lone LF. That ends a
    // view line but not a row, so the two indexes differ and each is really tested.
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("今日 (名詞-副詞可能) きょう 今日 キョウ\r\n") + (i % 7 ? QString() : QStringLiteral("漢字だけの長い行\n"));
    QByteArray bytes = toShiftJis(text);
    // The length is 8 with the bad byte first, which is why firstInvalid is expected at the file
    // size minus 8.
    bytes.append("\x80 tail\r\n", 8); // a byte that is no character
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("outtemp.txt"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();

    const SharedOutput whole = indexOutput(fromShiftJis(bytes));
    // Size 1 splits each double-byte character and each CR LF, the odd sizes move the cuts along
    // the lines, and 1 << 20 exceeds the file, so it is read in one piece.
    for (qsizetype piece : {1, 2, 3, 7, 64, 1 << 20}) {
        AnalysisOutput out;
        OutputReadControl control;
        QString error;
        QCOMPARE(readOutputFile(path, out, &control, &error, piece), OutputReadResult::Read);
        QCOMPARE(out.text, whole->text);
        QVERIFY(out.viewLines == whole->viewLines);
        QVERIFY(out.rowLines == whole->rowLines);
        QCOMPARE(out.invalid.invalidBytes, std::size_t(1));
        QCOMPARE(out.invalid.firstInvalid, std::size_t(bytes.size() - 8));
        QCOMPARE(control.bytesDone.load(), qint64(bytes.size()));
    }
    AnalysisOutput out;
    QString error;
    // The control may be null and the piece size left out; a file that cannot be opened must give
    // an error text as well as Failed.
    QCOMPARE(readOutputFile(dir.filePath(QStringLiteral("missing.txt")), out, nullptr, &error), OutputReadResult::Failed);
    QVERIFY(!error.isEmpty());
}

void tst_OutputReader::cancelledReadKeepsNothing()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("outtemp.txt"));
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1000, 'a') + "\r\n");
    f.close();
    AnalysisOutput out;
    OutputReadControl control;
    // Set before the call, so the outcome does not depend on timing. The file has 1002 bytes, and
    // at 16 a piece it would take 63 pieces to read.
    control.cancel = true;
    QString error;
    QCOMPARE(readOutputFile(path, out, &control, &error, 16), OutputReadResult::Cancelled);
    QVERIFY(out.text.isEmpty() && out.rowLines.empty());
}

QTEST_GUILESS_MAIN(tst_OutputReader)
#include "tst_outputreader.moc"
