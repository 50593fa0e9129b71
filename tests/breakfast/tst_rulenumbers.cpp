// The build tools on rule files, resource files and dictionaries with wrong numbers, deep
// nesting and damaged text: each refused with the file, the line and the reason (or read
// right), never a crash, a number cut or clamped in silence, or a message holding a table.
#include "BreakfastFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace breakfast;

class tst_RuleNumbers : public QObject {
    Q_OBJECT
private slots:
    void badNumbersRefused_data();
    void badNumbersRefused();
    void meaningfulValuesKept_data();
    void meaningfulValuesKept();
    void deepGrammarRefused_data();
    void deepGrammarRefused();
    void messages_data();
    void messages();
    void fullDiskNamed_data();
    void fullDiskNamed();
};

namespace {

// A rule set copied into a folder of its own, one of its files replaced.
struct Work {
    QTemporaryDir dir;
    RuleSet set;

    Work(const RuleSet &from, const QString &replaced = {}, const QByteArray &bytes = {}) : set(from)
    {
        for (const QString &name : {from.rc, from.grammar, from.connect, from.kankei, from.katuyou, from.dictionary})
            QFile::copy(from.folder + name, dir.filePath(name));
        set.folder = dir.path() + u'/';
        if (!replaced.isEmpty())
            put(replaced, bytes);
    }
    QString path(const QString &name) const { return dir.filePath(name); }
    void put(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        QFile::remove(path(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
};

// The stages of a parser build that read rules and dictionaries, in order, up to the first
// that fails: the tables, the costs, the profile lines, the dictionary's entries (its file
// on standard input, as a parser build gives it).
Run buildTables(const Work &w)
{
    const RuleSet &s = w.set;
    Run r = run(w.dir.path(), QStringLiteral("nkcmplc2"),
                {s.grammar, s.kankei, s.katuyou, s.connect, QStringLiteral("ctb"), QStringLiteral("pct")});
    if (r.exitCode != 0)
        return r;
    r = runFiles(w.dir.path(), QStringLiteral("nkrc2pct"), {s.rc, QStringLiteral("pct")}, {}, w.path("costed"));
    if (r.exitCode != 0)
        return r;
    r = run(w.dir.path(), QStringLiteral("nkrc2prf"), {s.rc});
    if (r.exitCode != 0)
        return r;
    return runFiles(w.dir.path(), QStringLiteral("nkj2tsv"), {s.katuyou, QStringLiteral("costed")},
                    w.path(s.dictionary));
}

QByteArray utf8(const QString &s)
{
    return s.toUtf8();
}

// The tiny file `name` of `set` with `from` replaced by `to` (which must be there).
QByteArray edited(const RuleSet &set, const QString &name, const QString &from, const QString &to)
{
    const QString text = QString::fromUtf8(readAll(set.folder + name));
    Q_ASSERT(text.contains(from));
    return utf8(QString(text).replace(from, to));
}

} // namespace

// Each row: the rule set, the file replaced and its text, and what standard error must say
// (the file, the line of the number and why it is refused).
void tst_RuleNumbers::badNumbersRefused_data()
{
    QTest::addColumn<bool>("juman");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    const QString dic = QStringLiteral("tiny.dic");
    QTest::newRow("negative word cost")
        << false << dic << utf8(QStringLiteral("(品詞 (名詞 一般)) ((見出し語 (今日 -100)) (読み キョウ))\n"))
                                        << "tiny.dic:1: 見出し語のコスト（-100）が範囲外です。0 から 65535 までにしてください";
    QTest::newRow("word cost beyond 65535, not clamped")
        << false << dic << utf8(QStringLiteral("\n(品詞 (名詞 一般)) ((見出し語 (今日 70000)) (読み キョウ))"))
        << "tiny.dic:2: 見出し語のコスト（70000）が範囲外です";
    QTest::newRow("fractional word cost")
        << false << dic << utf8(QStringLiteral("(品詞 (名詞 一般)) ((見出し語 (今日 100.5)) (読み キョウ))"))
        << "tiny.dic:1: 見出し語のコストは整数で書いてください（100.5）";
    QTest::newRow("negative part-of-speech cost")
        << false << kChaSen.rc << edited(kChaSen, kChaSen.rc, "((記号) 2)", "((記号) -2)")
        << "chasenrc:6: 品詞コスト（-2）が範囲外です。0 から 65535 までにしてください";
    QTest::newRow("negative weight") << false << kChaSen.rc
                                     << edited(kChaSen, kChaSen.rc, "(CONN_WEIGHT 1)", "(CONN_WEIGHT -1)")
                                     << "chasenrc:8: CONN_WEIGHT（-1）が範囲外です。0 から 65535 までにしてください";
    QTest::newRow("fractional weight") << false << kChaSen.rc
                                       << edited(kChaSen, kChaSen.rc, "(CONN_WEIGHT 1)", "(CONN_WEIGHT 0.5)")
                                       << "chasenrc:8: CONN_WEIGHT は整数で書いてください（0.5）";
    QTest::newRow("12abc as a weight") << false << kChaSen.rc
                                       << edited(kChaSen, kChaSen.rc, "(MORPH_WEIGHT 1)", "(MORPH_WEIGHT 12abc)")
                                       << "chasenrc:9: MORPH_WEIGHT が数ではありません（「12abc」）";
    QTest::newRow("12abc as a connection cost")
        << false << kChaSen.connect << edited(kChaSen, kChaSen.connect, "((((文頭)) ((名詞))) 10)", "((((文頭)) ((名詞))) 12abc)")
        << "chasen.connect:3: 連接コストが数ではありません（「12abc」）";
    QTest::newRow("connection cost beyond the table")
        << false << kChaSen.connect << edited(kChaSen, kChaSen.connect, "((((助詞)) ((名詞))) 10)", "((((助詞)) ((名詞))) 40000)")
        << "chasen.connect:7: 連接コスト（40000）が範囲外です。-1 から 32767 までにしてください";
    QTest::newRow("connection cost that forbids nothing: below -1")
        << false << kChaSen.connect << edited(kChaSen, kChaSen.connect, "((((助詞)) ((名詞))) 10)", "((((助詞)) ((名詞))) -2)")
        << "chasen.connect:7: 連接コスト（-2）が範囲外です";
    QTest::newRow("JUMAN connection cost overflowing tenfold")
        << true << kJuman.connect << utf8(QStringLiteral("(((名詞)) ((助詞)) 3277)\n"))
        << "JUMAN.connect:1: 連接コスト（3277）が範囲外です。0 から 3276 までにしてください";
    QTest::newRow("JUMAN weight with two decimals, not rounded")
        << true << dic << utf8(QStringLiteral("(名詞 (時相名詞 ((読み きょう)(見出し語 (今日 1.65)))))"))
        << "tiny.dic:1: 見出し語の重みは小数点以下 1 桁までです（1.65）";
    QTest::newRow("negative JUMAN weight")
        << true << dic << utf8(QStringLiteral("(特殊 (句点\n ((見出し語 (． -0.1)) (読み ．))))"))
        << "tiny.dic:2: 見出し語の重み（-0.1）が範囲外です。0 から 6553.5 までにしてください";
    QTest::newRow("compound weight with two decimals")
        << true << dic
        << utf8(QStringLiteral("(連語 ((名詞 (普通名詞 ((見出し語 手)(読み て)))) (名詞 (普通名詞 ((見出し語 紙)(読み かみ))))) 0.55)"))
        << "tiny.dic:1: 連語の重みは小数点以下 1 桁までです（0.55）";

    // One part of speech more than the tables can number, the sentence markers counted.
    QByteArray many;
    for (int i = 0; i < 65534; ++i)
        many += "(p" + QByteArray::number(i) + ")\n";
    QTest::newRow("too many parts of speech")
        << false << kChaSen.grammar << many
        << "chasen.grammar:65534: 品詞が 65533 個を超えています（表は品詞に文頭と文末を含めて 16 ビットで番号を付けます）";

    // A long sentence's costs must fit 64 bits: 65535 x 65535 per byte, times a compound's weight, do not.
    QTest::newRow("morpheme weight that lets a sentence's cost overflow")
        << false << kChaSen.rc << edited(kChaSen, kChaSen.rc, "(MORPH_WEIGHT 1)", "(MORPH_WEIGHT 65535)")
        << "chasenrc:9: 形態素コスト重み 65535 では長い文のコストがあふれます";
    QTest::newRow("part-of-speech cost that lets a sentence's cost overflow")
        << false << kChaSen.rc << edited(kChaSen, kChaSen.rc, "((記号) 2)", "((記号) 65535)")
        << "chasenrc:6: 品詞コスト 65535 では長い文のコストがあふれます";
}

void tst_RuleNumbers::badNumbersRefused()
{
    QFETCH(bool, juman);
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    const Work w(juman ? kJuman : kChaSen, file, text);
    const Run r = buildTables(w);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(error), qPrintable(r.err));
}

// Values at the edge of their bounds, each with a meaning, come out exactly as written.
// Each row: the rule set, the file replaced and its text, the product that must hold it
// (an entries' line, the costed table, the profile lines, the connection table) and what.
void tst_RuleNumbers::meaningfulValuesKept_data()
{
    QTest::addColumn<bool>("juman");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("product");
    QTest::addColumn<QByteArray>("holds");
    const QString dic = QStringLiteral("tiny.dic");
    QTest::newRow("JUMAN weight 1.6 is 16 tenths")
        << true << dic << utf8(QStringLiteral("(名詞 (時相名詞 ((読み きょう)(見出し語 (今日 1.6)))))")) << "entries"
        << QByteArray("\t16\t");
    QTest::newRow("the largest JUMAN weight")
        << true << dic << utf8(QStringLiteral("(名詞 (時相名詞 ((読み きょう)(見出し語 (今日 6553.5)))))")) << "entries"
        << QByteArray("\t65535\t");
    QTest::newRow("a word cost of 65535")
        << false << dic << utf8(QStringLiteral("(品詞 (名詞 一般)) ((見出し語 (今日 65535)) (読み キョウ))")) << "entries"
        << QByteArray("\t65535\t");
    QTest::newRow("a headword without a cost costs 65535")
        << false << dic << utf8(QStringLiteral("(品詞 (名詞 一般)) ((見出し語 今日) (読み キョウ))")) << "entries"
        << QByteArray("\t65535\t");
    QTest::newRow("a word cost of 0") << false << dic
                                      << utf8(QStringLiteral("(品詞 (名詞 一般)) ((見出し語 (今日 0)) (読み キョウ))"))
                                      << "entries" << QByteArray("\t0\t");
    QTest::newRow("a connection weight of 0: connections cost nothing")
        << false << kChaSen.rc << edited(kChaSen, kChaSen.rc, "(CONN_WEIGHT 1)", "(CONN_WEIGHT 0)") << "costed"
        << QByteArray("weights\t0\t1\n");
    QTest::newRow("a connection weight of 0 in the profile")
        << false << kChaSen.rc << edited(kChaSen, kChaSen.rc, "(CONN_WEIGHT 1)", "(CONN_WEIGHT 0)") << "profile"
        << toShiftJis(u"連接コスト重み: 0\r\n");
    QTest::newRow("the largest ChaSen connection cost")
        << false << kChaSen.connect << edited(kChaSen, kChaSen.connect, "((((助詞)) ((名詞))) 10)", "((((助詞)) ((名詞))) 32767)")
        << "ctb" << QByteArray("\xFF\x7F", 2);
    QTest::newRow("the largest JUMAN connection cost, tenfold")
        << true << kJuman.connect << utf8(QStringLiteral("(((名詞)) ((助詞)) 3276)\n")) << "ctb"
        << QByteArray("\xF8\x7F", 2);
}

void tst_RuleNumbers::meaningfulValuesKept()
{
    QFETCH(bool, juman);
    QFETCH(QString, file);
    QFETCH(QByteArray, text);
    QFETCH(QString, product);
    QFETCH(QByteArray, holds);
    const Work w(juman ? kJuman : kChaSen, file, text);
    const Run entries = buildTables(w);
    QVERIFY2(entries.exitCode == 0, qPrintable(entries.err));
    QByteArray bytes;
    if (product == u"entries")
        bytes = entries.out;
    else if (product == u"profile")
        bytes = run(w.dir.path(), QStringLiteral("nkrc2prf"), {w.set.rc}).out;
    else
        bytes = readAll(w.path(product));
    QVERIFY2(bytes.contains(holds), bytes.left(400).constData());
}

// Each row: the dialect's way of nesting a part of speech inside another, 20,000 deep.
void tst_RuleNumbers::deepGrammarRefused_data()
{
    QTest::addColumn<QByteArray>("open");
    QTest::addColumn<QByteArray>("close");
    QTest::newRow("ChaSen: (name child)") << QByteArray("(a\n") << QByteArray(")");
    QTest::newRow("JUMAN: ((name) (children))") << QByteArray("((a)\n(") << QByteArray("))");
}

void tst_RuleNumbers::deepGrammarRefused()
{
    QFETCH(QByteArray, open);
    QFETCH(QByteArray, close);
    const int depth = 20000;
    const Work w(kChaSen, kChaSen.grammar, open.repeated(depth) + close.repeated(depth) + '\n');
    const Run r = buildTables(w);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("chasen.grammar:17: 品詞の入れ子が 16 段より深くなっています")),
             qPrintable(r.err));
}

// Each row: a dictionary (given as a file on standard input) or extra file names, the exit
// code and what standard error must say; `out` when the entries must hold a word.
void tst_RuleNumbers::messages_data()
{
    QTest::addColumn<QByteArray>("dictionary");
    QTest::addColumn<QStringList>("extra");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("out");
    const QByteArray unknown = utf8(QStringLiteral("(品詞 (名詞 固有名詞)) ((見出し語 (東京 10)))"));
    const QByteArray today = utf8(QStringLiteral("(品詞 (名詞 一般)) ((見出し語 (今日 100)) (読み キョウ))"));
    QTest::newRow("standard input redirected from a file is named")
        << QByteArray("\n\n" + unknown) << QStringList() << 1 << "/tiny.dic:3: 品詞 名詞-固有名詞 は定義されていません"
        << QString();
    QTest::newRow("a UTF-8 byte-order mark is passed over")
        << QByteArray("\xEF\xBB\xBF" + today) << QStringList() << 0 << QString() << "今日";
    QTest::newRow("CR-only line ends number the lines")
        << QByteArray("; two entries\r" + today + "\r" + unknown + "\r") << QStringList() << 1
        << "tiny.dic:3: 品詞 名詞-固有名詞 は定義されていません" << QString();
    QTest::newRow("a UTF-8 file cut in its last character")
        << QByteArray(today + "\n; " + utf8(QStringLiteral("今")).left(2)) << QStringList() << 1
        << "tiny.dic: UTF-8 の文字の途中で終わっています" << QString();
    QTest::newRow("a second input file is refused") << today << QStringList{QStringLiteral("tiny.dic")} << 2
                                                    << "nkj2tsv: ファイル名を 2 個指定してください（活用形と品詞接続情報対応表。辞書は標準入力から読みます）。指定されたのは 3 個です" << QString();
}

void tst_RuleNumbers::messages()
{
    QFETCH(QByteArray, dictionary);
    QFETCH(QStringList, extra);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    QFETCH(QString, out);
    const Work w(kChaSen, kChaSen.dictionary, dictionary);
    QVERIFY(w.dir.isValid());
    QCOMPARE(run(w.dir.path(), QStringLiteral("nkcmplc2"),
                 {w.set.grammar, w.set.kankei, w.set.katuyou, w.set.connect, QStringLiteral("ctb"), QStringLiteral("pct")})
                 .exitCode,
             0);
    const Run r = runFiles(w.dir.path(), QStringLiteral("nkj2tsv"), QStringList{w.set.katuyou, QStringLiteral("pct")} + extra,
                           w.path(w.set.dictionary));
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(error), qPrintable(r.err));
    QVERIFY2(fromShiftJis(r.out).contains(out), qPrintable(fromShiftJis(r.out)));
}

// /dev/full answers every write with ENOSPC. Each row: a product written there, either on
// standard output or as a file the tool names; the message must say why the write failed.
// And a name without a Shift-JIS form in a large table: the message quotes it, not the table.
void tst_RuleNumbers::fullDiskNamed_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QByteArray>("grammar");
    QTest::addColumn<QString>("error");
    const QStringList tables{kChaSen.grammar, kChaSen.kankei, kChaSen.katuyou, kChaSen.connect};
    QTest::newRow("a product on standard output") << "nkpct2sm" << QStringList{"pct"} << "/dev/full" << QByteArray()
                                                  << "nkpct2sm: standard output: 書き込めません（ディスクに空きがありません）";
    QTest::newRow("a product the tool names") << "nkcmplc2" << tables + QStringList{"/dev/full", "pct2"} << QString()
                                              << QByteArray() << "nkcmplc2: /dev/full: 書き込めません（ディスクに空きがありません）";
    QByteArray large = readAll(kChaSen.folder + kChaSen.grammar);
    for (int i = 0; i < 3000; ++i)
        large += "(part" + QByteArray::number(i) + ")\n";
    large += utf8(QStringLiteral("(顔\U0001F600)\n"));
    QTest::newRow("a name without a Shift-JIS form in a large table")
        << "nkcmplc2" << tables + QStringList{"ctb2", "pct2"} << QString() << large
        << "pct2:3015: 文字「\U0001F600」(U+1F600) は Shift-JIS で表せません（「pos\t3012\t-1\t0\t顔\U0001F600」）";
}

void tst_RuleNumbers::fullDiskNamed()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, args);
    QFETCH(QString, output);
    QFETCH(QByteArray, grammar);
    QFETCH(QString, error);
    if (!QFileInfo(QStringLiteral("/dev/full")).exists())
        QSKIP("this system has no /dev/full");
    const Work w(kChaSen);
    QCOMPARE(run(w.dir.path(), QStringLiteral("nkcmplc2"),
                 {w.set.grammar, w.set.kankei, w.set.katuyou, w.set.connect, QStringLiteral("ctb"), QStringLiteral("pct")})
                 .exitCode,
             0);
    if (!grammar.isEmpty())
        w.put(kChaSen.grammar, grammar);
    const Run r = runFiles(w.dir.path(), tool, args, {}, output);
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(error.replace(u'\t', u' ')), qPrintable(r.err));
    QVERIFY2(r.err.size() < 300, qPrintable(QString::number(r.err.size())));
    QVERIFY(!QFile::exists(w.path(QStringLiteral("pct2"))));
    QVERIFY(QFileInfo(QStringLiteral("/dev/full")).isFile() == false); // the device is still a device
}

QTEST_GUILESS_MAIN(tst_RuleNumbers)
#include "tst_rulenumbers.moc"
