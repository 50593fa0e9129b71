// The analyzer and its build tools on a tiny grammar and dictionary: the parser built with
// the nine tools as a parser build runs them, analyses compared byte for byte with expected
// files, the tools' failures, and the workbench running the analyzer.
#include "BreakfastFixture.h"
#include "ResultRows.h"
#include "Workbench.h"
#include "analysis/ResultModel.h"
#include "common/ShiftJis.h"
#include "settings/Globals.h"

#include <QDir>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace breakfast;

class tst_Breakfast : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void analysesMatchTheExpectedFiles_data();
    void analysesMatchTheExpectedFiles();
    void wholeAnalyses_data();
    void wholeAnalyses();
    void threadsKeepTheOrder();
    void standardOutputGetsTheWholeAnalysis_data();
    void standardOutputGetsTheWholeAnalysis();
    void everyFormOfAConjugatingWord_data();
    void everyFormOfAConjugatingWord();
    void toolFailures_data();
    void toolFailures();
    void aFailedToolLeavesNoHalfMadeProduct();
    void uniqueSortKeepsEachRecordOnce();
    void workbenchRunsTheAnalyzer();
    void workbenchShowsTheAnalyzersWarning();
    void jumanDialect();
    void defaultParserAnalyzesANewUsersSentence();

private:
    QTemporaryDir m_root;
    QString lib() const { return m_root.filePath(QStringLiteral("lib")); }
};

void tst_Breakfast::initTestCase()
{
    QVERIFY(buildParser(m_root.path(), kChaSen));
}

void tst_Breakfast::analysesMatchTheExpectedFiles_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("expected");
    QTest::newRow("-j: one solution per sentence") << QStringList{"-j", "-y"} << "split.out";
    QTest::newRow("-ab3: up to three solutions per line, best first, as many as there are") << QStringList{"-y", "-ab3"} << "nbest.out";
}

void tst_Breakfast::analysesMatchTheExpectedFiles()
{
    QFETCH(QStringList, options);
    QFETCH(QString, expected);
    QFile::remove(QDir(lib()).filePath(QStringLiteral("outtemp.txt")));
    QFile::copy(kData + QStringLiteral("/sample.txt"), QDir(lib()).filePath(QStringLiteral("temp.txt")));
    const Run r = run(lib(), QStringLiteral("../bin/cbf"),
                      options + QStringList{QStringLiteral("-o"), QStringLiteral("outtemp.txt"), QStringLiteral("temp.txt")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(readAll(QDir(lib()).filePath(QStringLiteral("outtemp.txt"))),
             readAll(kData + QStringLiteral("/expected/") + expected));
}

// Each row: the analyzer's options, one line of text and its whole output, every cost
// worked out by hand from the tiny rules.
void tst_Breakfast::wholeAnalyses_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");
    const QStringList y{QStringLiteral("-y")};
    const QString kyou = QStringLiteral("今日 (名詞-一般) キョウ 今日 キョー"), wa = QStringLiteral("は (助詞-係助詞) ハ は ワ"),
                  ima = QStringLiteral("今 (名詞-一般) イマ 今 イマ"), hi = QStringLiteral("日 (名詞-一般) ヒ 日 ヒ"),
                  desu = QStringLiteral("です (助動詞:特殊・デス:基本形) デス です デス"),
                  maru = QStringLiteral("。 (記号-句点) 。 。 。");

    // 文頭 10 + 今日 100 + 10 + は 50 + 5 + 天気 100 + 100 (です after a noun after は) + です 80
    // + 5 + 。 20: the blanks neither cost nor cut the sentence.
    QTest::newRow("ASCII blanks and tabs passed over")
        << y << " 今日は 天気\tです。 "
        << QStringList{"accumulated cost = 480", kyou, wa, "天気 (名詞-一般) テンキ 天気 テンキ", desu, maru};
    // 10 + 3000 + 1000 into 文末; split at each ー it would be four unknown words.
    QTest::newRow("ー continues an unknown katakana word")
        << y << "コーヒー" << QStringList{"accumulated cost = 4010", "コーヒー 未定義語 (カタカナ)"};
    // Whole: 10 + 3000 + 1000; パン + ダ would cost 10 + 100 + 1000 + 3000 + 1000.
    QTest::newRow("an unknown katakana word that starts with a dictionary word stays whole")
        << y << "パンダ" << QStringList{"accumulated cost = 4010", "パンダ 未定義語 (カタカナ)"};
    // Digits and half-width katakana are an unknown word each, as chasen makes them on these
    // rules (compiled with chasen-dictutils): 10 + 3 × 3000 + 2 × 1000 + 1000.
    QTest::newRow("digits are an unknown word each")
        << y << "123"
        << QStringList{"accumulated cost = 12010", "1 未定義語 (数字)", "2 未定義語 (数字)", "3 未定義語 (数字)"};
    QTest::newRow("half-width katakana are an unknown word each")
        << y << "ｱｲｳ"
        << QStringList{"accumulated cost = 12010", "ｱ 未定義語 (半角カタカナ)", "ｲ 未定義語 (半角カタカナ)",
                       "ｳ 未定義語 (半角カタカナ)"};
    // 10 + パン 100 + 10 + を 50 + 10 + 書く 200 + 10 (a 五段・カ行 basic form before 。) + 。 20.
    QTest::newRow("a katakana dictionary word found where it stands alone")
        << y << "パンを書く。"
        << QStringList{"accumulated cost = 410", "パン (名詞-一般) パン パン パン", "を (助詞-格助詞) ヲ を オ",
                       "書く (動詞-自立:五段・カ行:基本形) カク 書く カク", maru};

    // Full-width digits the dictionary lacks are an unknown word each too, as chasen makes them.
    QTest::newRow("full-width digits are an unknown word each")
        << y << "１２３"
        << QStringList{"accumulated cost = 12010", "１ 未定義語 (数字)", "２ 未定義語 (数字)", "３ 未定義語 (数字)"};

    // Four analyses: 今日 or 今 + 日 (500 more for the words, 1000 between them), twice.
    // The second 今日 before です after は costs 100, not 20: splitting it avoids that.
    const QStringList best{"accumulated cost = 480", kyou, wa, kyou, desu, maru};
    const QStringList second{"accumulated cost = 1900", kyou, wa, ima, hi, desu, maru};
    const QStringList third{"accumulated cost = 1980", ima, hi, wa, kyou, desu, maru};
    const QStringList fourth{"accumulated cost = 3400", ima, hi, wa, ima, hi, desu, maru};
    QTest::newRow("-ab3: three of four analyses, best first")
        << QStringList{"-y", "-ab3"} << "今日は今日です。" << best + second + third;
    QTest::newRow("-ab9: all four, each once") << QStringList{"-y", "-ab9"} << "今日は今日です。"
                                               << best + second + third + fourth;
}

void tst_Breakfast::wholeAnalyses()
{
    QFETCH(QStringList, options);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const Run r = run(lib(), QStringLiteral("../bin/cbf"), options, toShiftJis(text + QStringLiteral("\r\n")));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QString out = fromShiftJis(r.out);
    QVERIFY2(out.split(QStringLiteral("\r\n")) == expected + QStringList{QString()}, qPrintable(out));
}

void tst_Breakfast::threadsKeepTheOrder()
{
    // Large enough to be cut into runs of lines; each line a little different.
    QByteArray text;
    for (int i = 0; text.size() < 400000; ++i)
        text += toShiftJis(i % 3 == 0 ? u"今日は天気です。\r\n" : i % 3 == 1 ? u"手紙を書いた。\r\n" : u"ソルヴァンタ\r\n");
    const Run one = run(lib(), QStringLiteral("../bin/cbf"), {QStringLiteral("-y"), QStringLiteral("-t"), QStringLiteral("1")}, text);
    const Run four = run(lib(), QStringLiteral("../bin/cbf"), {QStringLiteral("-y"), QStringLiteral("-t"), QStringLiteral("4")}, text);
    QCOMPARE(one.exitCode, 0);
    QVERIFY(one.out.size() > text.size());
    QVERIFY(one.out == four.out);
}

// The analysis for standard output waits until it is complete: in a temporary file without a
// name, or in memory where TMPDIR allows none. Either way it is what a named output file gets.
void tst_Breakfast::standardOutputGetsTheWholeAnalysis_data()
{
    QTest::addColumn<QString>("tmpdir");
    QTest::newRow("in a temporary file") << m_root.path();
    QTest::newRow("in memory: no temporary file can be made") << m_root.filePath(QStringLiteral("no such folder"));
}

void tst_Breakfast::standardOutputGetsTheWholeAnalysis()
{
    QFETCH(QString, tmpdir);
    QByteArray text; // several runs of lines
    for (int i = 0; text.size() < 1200000; ++i)
        text += toShiftJis(i % 2 ? u"今日は天気です。\r\n" : u"手紙を書いた。ソルヴァンタ\r\n");
    QFile input(QDir(lib()).filePath(QStringLiteral("big.txt")));
    QVERIFY(input.open(QIODevice::WriteOnly) && input.write(text) == text.size());
    input.close();
    QProcess p;
    p.setWorkingDirectory(lib());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmpdir);
    p.setProcessEnvironment(env);
    p.start(QDir(kBin).filePath(QStringLiteral("cbf")), {QStringLiteral("-y"), QStringLiteral("-t"), QStringLiteral("3"), QStringLiteral("big.txt")});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    const QByteArray out = p.readAllStandardOutput();
    const Run named = run(lib(), QStringLiteral("../bin/cbf"),
                          {QStringLiteral("-y"), QStringLiteral("-o"), QStringLiteral("big.out"), QStringLiteral("big.txt")});
    QVERIFY2(named.exitCode == 0, qPrintable(named.err));
    QVERIFY(out.size() > text.size());
    QVERIFY(out == readAll(QDir(lib()).filePath(QStringLiteral("big.out"))));
}

void tst_Breakfast::everyFormOfAConjugatingWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("line");
    QTest::newRow("basic form") << "書く。" << "書く (動詞-自立:五段・カ行:基本形) カク 書く カク";
    QTest::newRow("irrealis") << "書か" << "書か (動詞-自立:五段・カ行:未然形) カカ 書く カカ";
    QTest::newRow("continuative") << "書き手紙" << "書き (動詞-自立:五段・カ行:連用形) カキ 書く カキ";
    QTest::newRow("before ta") << "書いた" << "書い (動詞-自立:五段・カ行:連用タ接続) カイ 書く カイ";
    QTest::newRow("auxiliary") << "天気でし" << "でし (助動詞:特殊・デス:連用形) デシ です デシ";
    QTest::newRow("pronunciation apart from the reading")
        << "続いた" << "続い (動詞-自立:五段・カ行:連用タ接続) ツヅイ 続く ツズイ";
}

void tst_Breakfast::everyFormOfAConjugatingWord()
{
    QFETCH(QString, text);
    QFETCH(QString, line);
    const Run r = run(lib(), QStringLiteral("../bin/cbf"), {QStringLiteral("-y")}, toShiftJis(text + QStringLiteral("\r\n")));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QVERIFY2(fromShiftJis(r.out).split(QStringLiteral("\r\n")).contains(line), qPrintable(fromShiftJis(r.out)));
}

// Each row: a tool, its arguments, its standard input, the exit code and what standard error
// must say.
void tst_Breakfast::toolFailures_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("error");
    const QString t = kData + QStringLiteral("/tiny/");
    const QString g = t + "chasen.grammar", ct = t + "chasen.ctypes", cf = t + "chasen.cforms";
    QTest::newRow("missing grammar") << "nkcmplc2" << QStringList{t + "none", ct, cf, t + "chasen.connect", "c", "p"}
                                     << "" << 1 << "none: 読めません（ファイルまたはフォルダがありません）";
    QTest::newRow("too few arguments") << "nkcmplc2" << QStringList{g, ct, cf} << "" << 2 << "usage: nkcmplc2";
    QTest::newRow("unbalanced rule") << "nkcmplc2" << QStringList{g, ct, cf, "bad.connect", "c", "p"} << "" << 1
                                     << "bad.connect:2: 「(」に対応する「)」がありません";
    QTest::newRow("rule naming an unknown part of speech")
        << "nkcmplc2" << QStringList{g, ct, cf, "unknown.connect", "c", "p"} << "" << 1
        << "unknown.connect:1: 品詞 形容詞 は定義されていません";
    QTest::newRow("dictionary with an unknown part of speech")
        << "nkj2tsv" << QStringList{cf, "pct"} << "(品詞 (名詞 固有名詞)) ((見出し語 (東京 10)))" << 1
        << "standard input:1: 品詞 名詞-固有名詞 は定義されていません";
    QTest::newRow("verb not in its basic form")
        << "nkj2tsv" << QStringList{cf, "pct"}
        << "\n(品詞 (動詞 自立)) ((見出し語 (書け 10)) (読み カケ) (活用型 五段・カ行))" << 1
        << "standard input:2: 「書け」が活用型 五段・カ行 の基本形の語尾「く」で終わっていません";
    QTest::newRow("headword longer than the analyzer looks up")
        << "nkj2tsv" << QStringList{cf, "pct"} << "(品詞 (名詞 一般)) ((見出し語 (" + QString(128, u'漢') + " 10)))" << 1
        << "standard input:1: 「" + QString(13, u'漢') + "...」は Shift-JIS で 255 バイトを超えています";
    QTest::newRow("entry without attributes") << "nkj2tsv" << QStringList{cf, "pct"} << "(品詞 (名詞 一般))" << 1
                                              << "項目の属性がありません";
    QTest::newRow("compound without components") << "nkj2tsv" << QStringList{cf, "pct"} << "(連語 手紙)" << 1
                                                 << "standard input:1: 連語には構成語のリストが要ります";
    QTest::newRow("no symbol table") << "nktxt2bn" << QStringList{"-k"} << "" << 2 << "nktxt2bn: -S SYM を指定してください\nusage: nktxt2bn";
    QTest::newRow("compound cut short")
        << "nktxt2bn" << QStringList{"-S", "sym"} << "compound\t2\t10\t-1\t-1\r\ncompound\t1\t10\t-1\t-1\r\n" << 1
        << "standard input:1: 連語の構成語が足りません";
    QTest::newRow("damaged records") << "srtbnr" << QStringList{"-u", "damaged.bin"} << "" << 1
                                     << "damaged.bin: 0 バイト目のレコード: 辞書のレコードではありません";
    QTest::newRow("analyzer without a profile") << "cbf" << QStringList{"-y"} << "" << 1 << "cbf: profile: 読めません（ファイルまたはフォルダがありません）";
}

void tst_Breakfast::toolFailures()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, args);
    QFETCH(QString, input);
    QFETCH(int, exitCode);
    QFETCH(QString, error);
    QTemporaryDir work;
    auto put = [&](const char *name, const QByteArray &bytes) {
        QFile f(work.filePath(QLatin1String(name)));
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
    };
    put("bad.connect", "((((名詞)) ((助詞))) 10)\n((((名詞)) ((助詞)) 10)\n");
    put("unknown.connect", QStringLiteral("((((形容詞)) ((助詞))) 10)\n").toUtf8());
    put("damaged.bin", "\x05\x00garbage");
    put("pct", readAll(QDir(lib()).filePath(QStringLiteral("pct"))));
    put("sym", readAll(QDir(lib()).filePath(QStringLiteral("sym"))));
    const Run r = run(work.path(), tool, args, input.toUtf8());
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(error), qPrintable(r.err));
}

void tst_Breakfast::aFailedToolLeavesNoHalfMadeProduct()
{
    QTemporaryDir work;
    const QString t = kData + QStringLiteral("/tiny/");
    QFile bad(work.filePath(QStringLiteral("bad.connect")));
    bad.open(QIODevice::WriteOnly);
    bad.write("((((名詞)) ((助詞))) 10)\n((((名詞)) ((未知))) 10)\n");
    bad.close();
    const Run r = run(work.path(), QStringLiteral("nkcmplc2"),
                      {t + "chasen.grammar", t + "chasen.ctypes", t + "chasen.cforms", QStringLiteral("bad.connect"),
                       QStringLiteral("ctb"), QStringLiteral("pct")});
    QCOMPARE(r.exitCode, 1);
    QVERIFY(!QFile::exists(work.filePath(QStringLiteral("ctb"))));
    QVERIFY(!QFile::exists(work.filePath(QStringLiteral("pct"))));

    // A dictionary entry without a Shift-JIS form is reported and passed over, not mangled.
    const Run skipped = run(lib(), QStringLiteral("../bin/nkj2tsv"), {t + "chasen.cforms", QStringLiteral("pct")},
                            QStringLiteral("(品詞 (名詞 一般)) ((見出し語 (𠮷 10)))\n(品詞 (名詞 一般)) ((見出し語 (吉 10)))\n").toUtf8());
    QCOMPARE(skipped.exitCode, 0);
    QVERIFY2(skipped.err.contains(QStringLiteral("「𠮷」は Shift-JIS で表せないので、この項目は飛ばしました")), qPrintable(skipped.err));
    QCOMPARE(fromShiftJis(skipped.out).count(QStringLiteral("\r\n")), 1);
}

// srtbnr -u: a record given twice, with another of the same surface between the two, is kept
// once; the sorted records are those of the dictionary without the repetition.
void tst_Breakfast::uniqueSortKeepsEachRecordOnce()
{
    QTemporaryDir work;
    for (const char *name : {"pct", "sym"})
        QVERIFY(QFile::copy(QDir(lib()).filePath(QLatin1String(name)), work.filePath(QLatin1String(name))));
    const QString kyou = QStringLiteral("(品詞 (名詞 一般)) ((見出し語 (今日 100)) (読み キョウ) (発音 キョー) )\n");
    const QString konnichi = QStringLiteral("(品詞 (名詞 一般)) ((見出し語 (今日 300)) (読み コンニチ) (発音 コンニチ) )\n");
    auto sorted = [&](const QString &dictionary) {
        const Run entries = run(work.path(), QStringLiteral("nkj2tsv"), {kData + QStringLiteral("/tiny/chasen.cforms"), "pct"},
                                toShiftJis(dictionary));
        const Run records = run(work.path(), QStringLiteral("nktxt2bn"), QStringLiteral("-k -w -0 -S sym -y -p 2").split(u' '),
                                entries.out);
        QFile bin(work.filePath(QStringLiteral("sys.dic.bin")));
        if (!bin.open(QIODevice::WriteOnly) || bin.write(records.out) != records.out.size())
            return QByteArray("not written");
        bin.close();
        return run(work.path(), QStringLiteral("srtbnr"), {QStringLiteral("-u"), QStringLiteral("sys.dic.bin")}).out;
    };
    const QByteArray once = sorted(kyou + konnichi);
    QVERIFY(!once.isEmpty());
    QCOMPARE(sorted(kyou + konnichi + kyou), once);
    QCOMPARE(sorted(konnichi + kyou + konnichi + kyou), once);
}

void tst_Breakfast::workbenchRunsTheAnalyzer()
{
    Workbench wb;
    Settings &s = Globals::settings();
    s.gEnginePath[0] = m_root.filePath(QStringLiteral("bin/cbf"));
    s.gEnginePath[2] = m_root.path() + QLatin1Char('/');
    frmEditor1 *w = wb.newDocument();
    w->RichTextBox1->setPlainText(QStringLiteral("手紙を書いた。"));
    wb.main->mnuProjectItem_Click(2);
    QVERIFY2(wb.ui.messages.isEmpty(), qPrintable(wb.ui.messages.value(0).text));
    const ResultModel &rows = *w->ListItems;
    QCOMPARE(rows.rowCount(), 6);
    QCOMPARE(rows.cell(0, 0), QStringLiteral("accumulated cost = 490"));
    const QStringList written{rows.cell(3, 0), rows.cell(3, 1), rows.cell(3, 2), rows.cell(3, 3), rows.cell(3, 4)};
    QCOMPARE(written, (QStringList{"書い", "(動詞-自立:五段・カ行:連用タ接続)", "カイ", "書く", "カイ"}));
}

// What the analyzer warns of after a run it finished reaches the message box as it wrote
// it: Japanese, with the file and the line.
void tst_Breakfast::workbenchShowsTheAnalyzersWarning()
{
    Workbench wb;
    Workbench::useRoot(m_root.path() + QLatin1Char('/'));
    Settings &s = Globals::settings();
    const QString solutions = s.gAnsNum;
    s.gAnsNum = QStringLiteral("50");
    frmEditor1 *w = wb.analysed(QStringLiteral("今日\r\n手紙を書いた。"));
    s.gAnsNum = solutions;
    QVERIFY(w->ListItems->rowCount() > 0);
    QCOMPARE(wb.ui.messages.size(), 1);
    QCOMPARE(wb.ui.messages[0].icon, ui::Icon::Information);
    QCOMPARE(wb.ui.messages[0].text, QStringLiteral("解析は終わりましたが、解析プログラムから次の注意がありました。\r\n\r\n"
                                                    "cbf: temp.txt:1: 解が 2 通りしかありません（指定は 50 通り）\r\n"
                                                    "cbf: temp.txt:2: 解が 1 通りしかありません（指定は 50 通り）"));
}

void tst_Breakfast::jumanDialect()
{
    QTemporaryDir root;
    QString said;
    QVERIFY(buildParser(root.path(), kJuman, &said));
    QVERIFY2(said.contains(QStringLiteral("JUMAN.connect: 連接規則がありません。すべての組がコスト 10 で連接します")), qPrintable(said));
    const QString lib = root.filePath(QStringLiteral("lib"));
    const Run r = run(lib, QStringLiteral("../bin/cbf"), {QStringLiteral("-y")},
                      toShiftJis(u"今日は手紙を書いた。かいた．\r\n来た。\r\n"));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    const QStringList lines = fromShiftJis(r.out).split(QStringLiteral("\r\n"));
    // A headword weight of 1.6 (160 with the part of speech's 100) beats 今 and 日 apart; a
    // type whose endings are written in kanji gives its forms their readings.
    for (const char *expected : {"今日 (名詞-時相名詞) きょう 今日 きょう", "書いた (動詞:子音動詞カ行:タ形) かいた 書く かいた",
                                 "かいた (動詞:子音動詞カ行:タ形) かいた かく かいた", "。 (特殊-句点) 。 。 。",
                                 "． (特殊-句点) ． ． ．", "来た (動詞:カ変動詞来:タ形) きた 来る きた"})
        QVERIFY2(lines.contains(QString::fromUtf8(expected)), qPrintable(lines.join(u'\n')));

    // Costs count tenfold: a part-of-speech cost of 100 and a weight of 1 make 1000, a
    // connection 100 times the weight 4. The compound 手紙 + 書いた weighs 0.5 of its parts and
    // the connection between them: (2000 + 400) / 2 + 800 against 2000 + 1200 for the words apart.
    // Unknown katakana take (未定義語 カタカナ), 2000, not (未定義語 その他), 10000.
    const Run c = run(lib, QStringLiteral("../bin/cbf"), {QStringLiteral("-y")}, toShiftJis(u"手紙書いた\r\nテスト\r\n"));
    QCOMPARE(fromShiftJis(c.out).split(QStringLiteral("\r\n")),
             (QStringList{"accumulated cost = 2000", "手紙 (名詞-普通名詞) てがみ 手紙 てがみ",
                          "書いた (動詞:子音動詞カ行:タ形) かいた 書く かいた", "accumulated cost = 2800",
                          "テスト (未定義語-カタカナ) テスト テスト テスト", ""}));
}

void tst_Breakfast::defaultParserAnalyzesANewUsersSentence()
{
    // The default parser built from Debian's ipadic with the tools as built, the way the
    // set-up builds it, into a root of this test's own.
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("root"));
    const Run build = buildDefaultParser(root);
    QVERIFY2(build.exitCode == 0, qPrintable(build.err));
    QVERIFY2(build.err.contains(QStringLiteral("パーザーが完成しました")), qPrintable(build.err));
    Workbench wb;
    Workbench::useRoot(root + QLatin1Char('/'));
    frmEditor1 *w = wb.analysed(QStringLiteral("今日は良い天気です。"));
    QVERIFY2(wb.ui.messages.isEmpty(), qPrintable(wb.ui.messages.value(0).text));
    QCOMPARE(rowsOf(*w->ListItems).mid(1), (QStringList{"今日 (名詞-副詞可能) キョウ 今日 キョー", "は (助詞-係助詞) ハ は ワ",
                               "良い (形容詞-自立:形容詞・アウオ段:基本形) ヨイ 良い ヨイ", "天気 (名詞-一般) テンキ 天気 テンキ",
                               "です (助動詞:特殊・デス:基本形) デス です デス", "。 (記号-句点) 。 。 。"}));

    // The first characters whose lead bytes stand at the ends of the two ranges Shift-JIS uses
    // (檻 0x9F42, 濱 0xE05F); a full-width blank as its own (記号-空白) word; half-width
    // katakana as an unknown word each, as chasen makes them.
    const Run more = run(root + QStringLiteral("/lib"), QStringLiteral("../bin/cbf"), {QStringLiteral("-y")},
                         toShiftJis(u"檻の濱。\r\n今日　は\r\nｿﾙｳﾞｧﾝﾀです\r\n"));
    QVERIFY2(more.exitCode == 0, qPrintable(more.err));
    const QStringList lines = fromShiftJis(more.out).split(QStringLiteral("\r\n"));
    for (const char *expected : {"檻 (名詞-一般) オリ 檻 オリ", "濱 (名詞-一般) ハマ 濱 ハマ", "　 (記号-空白) 　 　 　",
                                 "ｿ 未定義語 (半角カタカナ)", "ﾀ 未定義語 (半角カタカナ)"})
        QVERIFY2(lines.contains(QString::fromUtf8(expected)), qPrintable(lines.join(u'\n')));
}

QTEST_MAIN(tst_Breakfast)
#include "tst_breakfast.moc"
