// The analyzer on input that used to lose sentences or bring it down: parsers that leave a
// sentence without a path, the N-best search on lattices too rich for it, wrong command lines,
// threads that cannot start, sentences too long to be analysed whole, lines ended by a lone
// CR, and files cut short while the analyzer reads them.
#include "BreakfastFixture.h"
#include "common/ShiftJis.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using namespace breakfast;

namespace {

// The longest sentence cbf analyses whole, in bytes.
constexpr qsizetype kMaxSentence = qsizetype(1) << 18;

bool put(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A copy of a rule set in `dir` with edits, each three strings: a file, a pattern (matched
// line by line) and what replaces it there.
RuleSet variant(const QString &dir, const RuleSet &base, const QStringList &edits)
{
    RuleSet set = base;
    set.folder = dir + QLatin1Char('/');
    for (const QString &name : QDir(base.folder).entryList(QDir::Files)) {
        QString text = QString::fromUtf8(readAll(base.folder + name));
        for (qsizetype e = 0; e + 2 < edits.size(); e += 3)
            if (edits[e] == name)
                text.replace(QRegularExpression(edits[e + 1], QRegularExpression::MultilineOption), edits[e + 2]);
        put(set.folder + name, text.toUtf8());
    }
    return set;
}

QByteArray sjis(const QString &text)
{
    return toShiftJis(text);
}

// `unit` repeated to at least `bytes` bytes of Shift-JIS.
QByteArray repeated(const QString &unit, qsizetype bytes)
{
    const QByteArray one = sjis(unit);
    QByteArray out;
    while (out.size() < bytes)
        out += one;
    return out;
}

} // namespace

class tst_HardInput : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void aSentenceWithoutAPathIsPrinted_data();
    void aSentenceWithoutAPathIsPrinted();
    void theBestSolutionsSayWhenThereAreFewer_data();
    void theBestSolutionsSayWhenThereAreFewer();
    void warningsStayReadableOnABigText();
    void anAnalysisThrownAwayStillSaysWhatWentWrong();
    void wrongCommandLines_data();
    void wrongCommandLines();
    void threadsThatCannotStartLeaveTheWorkToTheOthers();
    void aLongSentenceIsAnalysedInPieces_data();
    void aLongSentenceIsAnalysedInPieces();
    void aLoneCrEndsALine_data();
    void aLoneCrEndsALine();
    void aFileCutShortWhileItIsRead_data();
    void aFileCutShortWhileItIsRead();

private:
    Run cbf(const QStringList &args, const QByteArray &input = {}) const
    {
        return run(lib(), QStringLiteral("../bin/cbf"), args, input);
    }
    QString lib() const { return m_root.filePath(QStringLiteral("lib")); }
    QTemporaryDir m_root;
};

void tst_HardInput::initTestCase()
{
    QVERIFY(buildParser(m_root.path(), kChaSen));
}

// Each row: a parser made from a variant of a tiny rule set, a sentence that has no path
// through it, a line the analysis must print and what standard error must say.
void tst_HardInput::aSentenceWithoutAPathIsPrinted_data()
{
    QTest::addColumn<bool>("juman");
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("warning");
    // JUMAN's grammar names unknown words by their characters; this one only for katakana.
    const QStringList onlyKatakana{"JUMAN.grammar", "\\(\\(その他\\)\\s*\\(カタカナ\\)\\)\\)", "((カタカナ)))",
                                   "jumanrc", "^.*未定義語 その他.*$", ""};
    QTest::newRow("no unknown-word part of speech for kanji")
        << true << onlyKatakana << QStringList{"-y"} << "手紙漢"
        << "漢 未定義語 (漢字)" << "standard input:1: 未定義語の品詞が決まっていない文字があります";
    QTest::newRow("no unknown-word part of speech, -ab2")
        << true << onlyKatakana << QStringList{"-y", "-ab2"} << "漢"
        << "漢 未定義語 (漢字)" << "未定義語の品詞が決まっていない文字があります";
    QTest::newRow("pairs no rule covers never connect")
        << false << QStringList{"chasenrc", "DEF_CONN_COST 1000", "DEF_CONN_COST 0"} << QStringList{"-y"} << "今日今日"
        << "今日 (名詞-一般) キョウ 今日 キョー" << "standard input:1: 連接しない組を通らない解析がないので";
    QTest::newRow("every rule forbids its pair")
        << false << QStringList{"chasen.connect", " \\d+\\)$", " -1)"} << QStringList{"-y", "-j"} << "今日は天気です。"
        << "天気 (名詞-一般) テンキ 天気 テンキ" << "連接しない組を通らない解析がないので";
}

void tst_HardInput::aSentenceWithoutAPathIsPrinted()
{
    QFETCH(bool, juman);
    QFETCH(QStringList, edits);
    QFETCH(QStringList, options);
    QFETCH(QString, text);
    QFETCH(QString, line);
    QFETCH(QString, warning);
    QTemporaryDir rules, root;
    QString said;
    QVERIFY2(buildParser(root.path(), variant(rules.path(), juman ? kJuman : kChaSen, edits), &said),
             qPrintable(said));
    const Run r = run(root.filePath(QStringLiteral("lib")), QStringLiteral("../bin/cbf"), options,
                      sjis(text + QStringLiteral("\r\n")));
    QCOMPARE(r.exitCode, 0);
    const QStringList lines = fromShiftJis(r.out).split(QStringLiteral("\r\n"));
    QVERIFY2(lines.contains(line), qPrintable(fromShiftJis(r.out)));
    QVERIFY2(lines.first().startsWith(QStringLiteral("accumulated cost = ")), qPrintable(fromShiftJis(r.out)));
    QVERIFY2(r.err.contains(warning), qPrintable(r.err));
}

// Each row: a text, the solutions asked for, the solutions printed (-1: fewer than asked,
// at least one) and what standard error must say.
void tst_HardInput::theBestSolutionsSayWhenThereAreFewer_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("printed");
    QTest::addColumn<QString>("warning");
    QTest::newRow("two paths, five asked") << "今日" << 5 << 2 << "cbf: in.txt:1: 解が 2 通りしかありません（指定は 5 通り）";
    QTest::newRow("as many as asked") << "今日" << 2 << 2 << "";
    // Sixty readings of one character, forty times: far more paths of nearly the same cost
    // than the search may keep.
    QTest::newRow("more than the search can keep") << QStringLiteral("日").repeated(40) << 1000000 << -1
                                                   << "cbf: in.txt:1: 1000000 通りの解の探索が上限で打ち切られたので";
}

void tst_HardInput::theBestSolutionsSayWhenThereAreFewer()
{
    QFETCH(QString, text);
    QFETCH(int, asked);
    QFETCH(int, printed);
    QFETCH(QString, warning);
    QString folder = lib();
    QTemporaryDir rules, root;
    if (printed < 0) {
        QString homographs;
        for (int k = 0; k < 60; ++k)
            homographs += QStringLiteral("(品詞 (名詞 一般)) ((見出し語 (日 %1)) (読み ヒ%2) (発音 ヒ))\n").arg(300 + k).arg(k);
        const RuleSet set = variant(rules.path(), kChaSen, {kChaSen.dictionary, QStringLiteral("\\A"), homographs});
        QVERIFY(buildParser(root.path(), set));
        folder = root.filePath(QStringLiteral("lib"));
    }
    put(QDir(folder).filePath(QStringLiteral("in.txt")), sjis(text + QStringLiteral("\r\n")));
    const Run r = run(folder, QStringLiteral("../bin/cbf"),
                      {QStringLiteral("-y"), QStringLiteral("-ab%1").arg(asked), QStringLiteral("-o"), QStringLiteral("out.txt"),
                       QStringLiteral("in.txt")});
    QCOMPARE(r.exitCode, 0);
    const QByteArray out = readAll(QDir(folder).filePath(QStringLiteral("out.txt")));
    const qsizetype solutions = out.count("accumulated cost = ");
    if (printed >= 0) {
        QCOMPARE(solutions, qsizetype(printed));
    } else {
        QVERIFY(solutions >= 1 && solutions < asked);
        QVERIFY2(r.err.contains(QStringLiteral("、%1 通りを出力しました").arg(solutions)), qPrintable(r.err));
    }
    if (warning.isEmpty())
        QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    else
        QVERIFY2(r.err.contains(warning), qPrintable(r.err));
}

void tst_HardInput::warningsStayReadableOnABigText()
{
    // Every line warns: the first ten are told with their lines, the rest counted.
    const Run r = cbf({QStringLiteral("-y"), QStringLiteral("-ab5")}, sjis(QStringLiteral("今日\r\n").repeated(1000)));
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out.count("accumulated cost = "), qsizetype(2000));
    QStringList expected;
    for (int line = 1; line <= 10; ++line)
        expected << QStringLiteral("cbf: standard input:%1: 解が 2 通りしかありません（指定は 5 通り）").arg(line);
    expected << QStringLiteral("cbf: standard input: ほかに同じような警告が 990 件あります") << QString();
    QCOMPARE(r.err.split(u'\n'), expected);
}

void tst_HardInput::anAnalysisThrownAwayStillSaysWhatWentWrong()
{
    // Standard output that is /dev/null is written as the runs are done, not kept aside:
    // a text of many runs in several threads still ends well and warns as ever.
    put(QDir(lib()).filePath(QStringLiteral("thrown.txt")), sjis(QStringLiteral("今日\r\n").repeated(100000)));
    const Run r = runFiles(lib(), QStringLiteral("../bin/cbf"),
                           {QStringLiteral("-y"), QStringLiteral("-ab5"), QStringLiteral("-t"), QStringLiteral("4"),
                            QStringLiteral("thrown.txt")},
                           {}, QStringLiteral("/dev/null"));
    QCOMPARE(r.exitCode, 0);
    const QStringList said = r.err.split(u'\n');
    QCOMPARE(said.size(), 12);
    QCOMPARE(said.first(), QStringLiteral("cbf: thrown.txt:1: 解が 2 通りしかありません（指定は 5 通り）"));
    QCOMPARE(said.at(10), QStringLiteral("cbf: thrown.txt: ほかに同じような警告が 99990 件あります"));
}

void tst_HardInput::wrongCommandLines_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("error");
    QTest::newRow("-t 0") << QStringList{"-t", "0"} << "cbf: -t には 1 以上の数を指定してください（「0」とあります）";
    QTest::newRow("-t of a word") << QStringList{"-t", "x"} << "-t には 1 以上の数を指定してください（「x」とあります）";
    QTest::newRow("-t of a number and more") << QStringList{"-t", "2x"} << "-t には 1 以上の数を指定してください（「2x」とあります）";
    QTest::newRow("-ab of a number and more") << QStringList{"-ab3x"} << "-ab には 1 以上の数を指定してください（「3x」とあります）";
    QTest::newRow("two input files") << QStringList{"a.txt", "b.txt"} << "入力ファイルは一つだけです（a.txt と b.txt が指定されました）";
}

void tst_HardInput::wrongCommandLines()
{
    QFETCH(QStringList, args);
    QFETCH(QString, error);
    put(QDir(lib()).filePath(QStringLiteral("a.txt")), sjis(QStringLiteral("今日\r\n")));
    put(QDir(lib()).filePath(QStringLiteral("b.txt")), sjis(QStringLiteral("手紙\r\n")));
    const Run r = cbf(args, sjis(QStringLiteral("今日\r\n")));
    QCOMPARE(r.exitCode, 2);
    QVERIFY2(r.err.contains(error) && r.err.contains(QStringLiteral("usage: cbf")), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
}

void tst_HardInput::threadsThatCannotStartLeaveTheWorkToTheOthers()
{
    // A stack limit beyond any address space: no thread can have its stack.
    const QByteArray text = repeated(QStringLiteral("今日は天気です。手紙を書いた。\r\n"), 600000);
    put(QDir(lib()).filePath(QStringLiteral("threads.txt")), text);
    const Run one = cbf({QStringLiteral("-t"), QStringLiteral("1"), QStringLiteral("threads.txt")});
    QProcess p;
    p.setWorkingDirectory(lib());
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("ulimit -s 1099511627776 && exec ../bin/cbf -t 4 threads.txt")});
    QVERIFY(p.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QVERIFY2(p.exitCode() == 0, qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("cbf: スレッドを 4 個のうち 1 個しか起動できませんでした")), qPrintable(err));
    QCOMPARE(one.exitCode, 0);
    QVERIFY(p.readAllStandardOutput() == one.out);
}

// Each row: a line longer than a sentence may be, the pieces it must be analysed in, cut
// where the row says.
void tst_HardInput::aLongSentenceIsAnalysedInPieces_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    const QByteArray words = repeated(QStringLiteral("手紙を書いた"), kMaxSentence * 3 / 5);
    const QByteArray more = repeated(QStringLiteral("今日は天気で"), kMaxSentence / 2);
    QTest::newRow("after the delimiter") << words + sjis(QStringLiteral("。")) << more;
    QTest::newRow("after a comma") << words + sjis(QStringLiteral("、")) << more;
    QTest::newRow("after a blank") << words + " " << more;
    // Every character of two bytes after the first: the longest piece ends a byte short of
    // the limit, between characters.
    const QByteArray odd = "x" + repeated(QStringLiteral("手紙を書いた"), kMaxSentence * 3 / 2);
    QTest::newRow("between characters") << odd.left(kMaxSentence - 1) << odd.mid(kMaxSentence - 1);
}

void tst_HardInput::aLongSentenceIsAnalysedInPieces()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    const QByteArray opening = sjis(QStringLiteral("今日は天気です。\r\n"));
    const Run whole = cbf({QStringLiteral("-y")}, opening + first + second + "\r\n");
    const Run pieces = cbf({QStringLiteral("-y")}, opening + first + "\r\n" + second + "\r\n");
    QCOMPARE(whole.exitCode, 0);
    QVERIFY2(whole.err.contains(QStringLiteral("cbf: standard input:2: 262144 バイトより長い文なので、分けて解析しました")),
             qPrintable(whole.err));
    QVERIFY(pieces.err.isEmpty());
    QVERIFY(whole.out.size() > first.size());
    QVERIFY(whole.out == pieces.out);
}

// Each row: a text whose lines end in a lone CR somewhere, and the same text with CR LF.
void tst_HardInput::aLoneCrEndsALine_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("crlf");
    QTest::newRow("between two lines") << "今日は天気です。\r手紙を書いた。\r\n" << "今日は天気です。\r\n手紙を書いた。\r\n";
    QTest::newRow("two in a row") << "今日\r\r手紙\r\n" << "今日\r\n\r\n手紙\r\n";
    QTest::newRow("before a CR LF") << "今日\r\r\n手紙\r" << "今日\r\n\r\n手紙\r\n";
    QTest::newRow("every line") << "今日\r手紙\r天気\r" << "今日\r\n手紙\r\n天気\r\n";
}

void tst_HardInput::aLoneCrEndsALine()
{
    QFETCH(QString, text);
    QFETCH(QString, crlf);
    for (const QStringList &options : {QStringList{"-y"}, QStringList{"-y", "-j"}}) {
        const Run r = cbf(options, sjis(text));
        const Run expected = cbf(options, sjis(crlf));
        QCOMPARE(r.exitCode, 0);
        QVERIFY(!r.out.isEmpty());
        QVERIFY2(!QString::fromLatin1(r.out).contains(QRegularExpression(QStringLiteral("\r(?!\n)"))), r.out.constData());
        QCOMPARE(r.out, expected.out);
    }
}

// Each row: the file cut short while cbf reads it, and how the message names it.
void tst_HardInput::aFileCutShortWhileItIsRead_data()
{
    QTest::addColumn<QString>("cut");
    QTest::addColumn<QString>("named");
    QTest::newRow("the input") << "big.txt" << "cbf: big.txt: 読んでいる間にファイルが短くなりました";
    QTest::newRow("the dictionary's records") << "sys.dic.rcd" << "sys.dic.rcd: 読んでいる間にファイルが短くなりました";
}

void tst_HardInput::aFileCutShortWhileItIsRead()
{
    QFETCH(QString, cut);
    QFETCH(QString, named);
    QTemporaryDir root;
    QVERIFY(buildParser(root.path(), kChaSen));
    const QDir folder(root.filePath(QStringLiteral("lib")));
    // Long enough to be read for a good while after cbf has mapped it.
    put(folder.filePath(QStringLiteral("big.txt")), repeated(QStringLiteral("今日は天気です。手紙を書いた。\r\n"), 8 << 20));
    QProcess p;
    p.setWorkingDirectory(folder.path());
    p.start(QDir(kBin).filePath(QStringLiteral("cbf")),
            {QStringLiteral("-t"), QStringLiteral("1"), QStringLiteral("-o"), QStringLiteral("out.txt"), QStringLiteral("big.txt")});
    QVERIFY(p.waitForStarted());
    // Cut once the input is mapped: the parser is mapped before it, the reading has begun.
    QFile maps(QStringLiteral("/proc/%1/maps").arg(p.processId()));
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QVERIFY2(maps.open(QIODevice::ReadOnly), "cbf ended before its input was mapped");
        const bool mapped = maps.readAll().contains(folder.filePath(QStringLiteral("big.txt")).toLocal8Bit());
        maps.close();
        if (mapped)
            break;
        QVERIFY(waited.elapsed() < 30000);
    }
    QVERIFY(QFile::resize(folder.filePath(cut), 0));
    QVERIFY(p.waitForFinished(60000));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    QCOMPARE(p.exitStatus(), QProcess::NormalExit);
    QCOMPARE(p.exitCode(), 1);
    QVERIFY2(err.contains(named), qPrintable(err));
    QVERIFY(!folder.exists(QStringLiteral("out.txt")));
    QVERIFY(!folder.exists(QStringLiteral("out.txt.part")));
}

QTEST_MAIN(tst_HardInput)
#include "tst_hardinput.moc"
