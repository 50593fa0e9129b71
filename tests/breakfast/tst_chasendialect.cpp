// The ChaSen dialect on dictionaries as they are distributed: rule files and dictionaries in
// EUC-JP beside UTF-8 and Shift-JIS, and connection rules that write the sentence boundary as
// an empty part of speech, "(())", as naist-jdic's do.
#include "BreakfastFixture.h"

#include "core/Errors.h"
#include "core/Files.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace breakfast;

class tst_ChasenDialect : public QObject {
    Q_OBJECT
private slots:
    void encodingOfARuleFile_data();
    void encodingOfARuleFile();
    void aRuleSetInEucJpAnalysesAsInUtf8();
    void emptyPartOfSpeechIsTheSentenceBoundary_data();
    void emptyPartOfSpeechIsTheSentenceBoundary();
    void naistJdicAsShippedBuildsAndAnalyses();
};

namespace {

// The tiny ChaSen rule set copied into a folder of its own, with rules added after its own.
struct Rules {
    QTemporaryDir dir;
    RuleSet set = kChaSen;

    explicit Rules(const QByteArray &added)
    {
        for (const QString &name : {kChaSen.rc, kChaSen.grammar, kChaSen.connect, kChaSen.kankei, kChaSen.katuyou,
                                    kChaSen.dictionary})
            QFile::copy(kChaSen.folder + name, dir.filePath(name));
        set.folder = dir.path() + u'/';
        QFile connect(dir.filePath(kChaSen.connect));
        connect.setPermissions(connect.permissions() | QFileDevice::WriteOwner);
        if (connect.open(QIODevice::Append))
            connect.write(added);
    }
};

} // namespace

// How the bytes of a rule file or dictionary are read: the UTF-8 they give, or the message
// that refuses them.
void tst_ChasenDialect::encodingOfARuleFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("refused");

    QTest::newRow("UTF-8") << QByteArray("(\xe4\xbb\x8a\xe6\x97\xa5 \xe3\x81\xaf)") << "(今日 は)" << "";
    QTest::newRow("Shift-JIS") << QByteArray("(\x8d\xa1\x93\xfa \x82\xcd)") << "(今日 は)" << "";
    // 今日 in EUC-JP is no Shift-JIS (0xFC 0xA4 is no character of it).
    QTest::newRow("EUC-JP") << QByteArray("(\xba\xa3\xc6\xfc \xa4\xcf)") << "(今日 は)" << "";
    // は in EUC-JP reads as Shift-JIS too, as the half-width ､ﾏ: a rule file holds none.
    QTest::newRow("EUC-JP that is Shift-JIS too: half-width katakana as Shift-JIS")
        << QByteArray("(\xa4\xcf \xa4\xac)") << "(は が)" << "";
    // 爍 in Shift-JIS reads as EUC-JP too (燹), without half-width katakana either way.
    QTest::newRow("Shift-JIS that is EUC-JP too: no half-width katakana as Shift-JIS")
        << QByteArray("(\xe0\xa1)") << "(爍)" << "";
    QTest::newRow("half-width katakana that are not EUC-JP stay Shift-JIS")
        << QByteArray("(\xb1\xb2\xb3)") << "(ｱｲｳ)" << "";
    QTest::newRow("none of the three: where each reading stops")
        << QByteArray("(\xa4\xcf \x82\xcd \xff)") << ""
        << "rules: UTF-8 としても（2 バイト目）、Shift-JIS としても（8 バイト目）、EUC-JP としても（5 バイト目）読めません";
}

void tst_ChasenDialect::encodingOfARuleFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, read);
    QFETCH(QString, refused);
    std::string decoded;
    try {
        const std::string_view text = bf::asUtf8(std::string_view(bytes.constData(), std::size_t(bytes.size())),
                                                 decoded, "rules");
        QVERIFY2(refused.isEmpty(), "read, not refused");
        QCOMPARE(QString::fromUtf8(text.data(), qsizetype(text.size())), read);
    } catch (const bf::ToolError &e) {
        QCOMPARE(QString::fromUtf8(e.what()), refused);
    }
}

// The tiny rule set and dictionary converted to EUC-JP, as ChaSen dictionaries are commonly
// distributed, build the parser the UTF-8 ones build: the same analyses, byte for byte.
void tst_ChasenDialect::aRuleSetInEucJpAnalysesAsInUtf8()
{
    QTemporaryDir root;
    RuleSet euc = kChaSen;
    euc.folder = kData + QStringLiteral("/tiny-eucjp/");
    QString said;
    QVERIFY2(buildParser(root.path(), euc, &said), qPrintable(said));
    const QString lib = root.filePath(QStringLiteral("lib"));
    QFile::copy(kData + QStringLiteral("/sample.txt"), QDir(lib).filePath(QStringLiteral("temp.txt")));
    const Run r = run(lib, QStringLiteral("../bin/cbf"),
                      {QStringLiteral("-y"), QStringLiteral("-ab3"), QStringLiteral("-o"), QStringLiteral("outtemp.txt"),
                       QStringLiteral("temp.txt")});
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(readAll(QDir(lib).filePath(QStringLiteral("outtemp.txt"))), readAll(kData + QStringLiteral("/expected/nbest.out")));
}

// A rule on (()) makes 今日 (100) dear where it starts or ends the sentence, and only there:
// read as any part of speech, it would make it dear everywhere. Its alternative is 今 and 日,
// 300 each, with 1000 for each pair no rule covers. chasen, on these rules compiled with
// chasen-dictutils, analyses each of these sentences so, at these costs.
void tst_ChasenDialect::emptyPartOfSpeechIsTheSentenceBoundary_data()
{
    QTest::addColumn<QByteArray>("added");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QStringList>("expected");

    const QString kyou = QStringLiteral("今日 (名詞-一般) キョウ 今日 キョー");
    const QString wa = QStringLiteral("は (助詞-係助詞) ハ は ワ");
    // 10 + 300 + 1000 + 300 + 1000, against 10 + 100 + 5000.
    const QStringList apart{"accumulated cost = 2610", "今 (名詞-一般) イマ 今 イマ", "日 (名詞-一般) ヒ 日 ヒ"};
    const QByteArray last = "((((名詞 一般) * * 今日) (())) 5000)\n";
    const QByteArray first = "(((()) ((名詞 一般) * * 今日)) 5000)\n";
    QTest::newRow("after the first position: the sentence end") << last << QStringLiteral("今日") << apart;
    // 10 + 100 + 10 + 50 + 1000, the rule on 名詞 → 助詞 kept.
    QTest::newRow("after the first position: not what follows inside the sentence")
        << last << QStringLiteral("今日は") << QStringList{"accumulated cost = 1170", kyou, wa};
    QTest::newRow("in the first position: the sentence start") << first << QStringLiteral("今日") << apart;
    // 1000 + 50 + 5 + 100 + 1000, the rule on は → 名詞 kept.
    QTest::newRow("in the first position: not what precedes inside the sentence")
        << first << QStringLiteral("は今日") << QStringList{"accumulated cost = 2155", wa, kyou};
}

void tst_ChasenDialect::emptyPartOfSpeechIsTheSentenceBoundary()
{
    QFETCH(QByteArray, added);
    QFETCH(QString, sentence);
    QFETCH(QStringList, expected);
    const Rules rules(added);
    QTemporaryDir root;
    QString said;
    QVERIFY2(buildParser(root.path(), rules.set, &said), qPrintable(said));
    const Run r = run(root.filePath(QStringLiteral("lib")), QStringLiteral("../bin/cbf"), {QStringLiteral("-y")},
                      toShiftJis(sentence + QStringLiteral("\r\n")));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(fromShiftJis(r.out).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), expected);
}

// Debian's naist-jdic, built as shipped by scripts/build-naist-parser.sh with the tools as
// built. Its rules give れる after a verb's 未然形 a cost of its own and make it dear before
// (()) only: read as any part of speech, the 8000 would send 行われます to れ (助動詞).
void tst_ChasenDialect::naistJdicAsShippedBuildsAndAnalyses()
{
    if (!QFileInfo::exists(QStringLiteral("/usr/share/chasen/dic/naist-jdic/naist-jdic.dic")))
        QSKIP("Debian's naist-jdic is not installed (scripts/build-naist-parser.sh installs it)");
    QTemporaryDir dir;
    const QString root = dir.filePath(QStringLiteral("root"));
    QProcess build;
    build.setProcessChannelMode(QProcess::MergedChannels);
    build.start(QStringLiteral("bash"), {QStringLiteral(NAIST_PARSER_SCRIPT), root, kBin, QStringLiteral(BUILD_PARSER)});
    QVERIFY(build.waitForFinished(100000));
    const QString said = QString::fromUtf8(build.readAll());
    QVERIFY2(build.exitCode() == 0 && said.contains(QStringLiteral("パーザーが完成しました")), qPrintable(said));
    const Run r = run(root + QStringLiteral("/lib"), QStringLiteral("../bin/cbf"), {QStringLiteral("-y")},
                      toShiftJis(QStringLiteral("行われます。\r\n")));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(fromShiftJis(r.out).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts).mid(1),
             (QStringList{"行わ (動詞-自立:五段・ワ行促音便:未然形) オコナワ 行う オコナワ", "れ (動詞-接尾:一段:連用形) レ れる レ",
                          "ます (助動詞:特殊・マス:基本形) マス ます マス", "。 (記号-句点) 。 。 。"}));
}

QTEST_MAIN(tst_ChasenDialect)
#include "tst_chasendialect.moc"
