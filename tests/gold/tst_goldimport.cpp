// Gold standards imported from other analyzers' output: each format converted into the
// analyzer's layout, the lines that cannot be mapped named, and the format told apart.
#include "gold/GoldImport.h"
#include "gold/GoldFile.h"

#include <QTest>

namespace {

// ChaSen's -f output as Debian's chasen writes it: empty type and form, 未知語 without reading.
const QString kChaSen = QStringLiteral(
    "今日\tキョウ\t今日\t名詞-副詞可能\t\t\n"
    "晴れ\tハレ\t晴れる\t動詞-自立\t一段\t連用形\n"
    "た\tタ\tた\t助動詞\t特殊・タ\t基本形\n"
    "EOS\n"
    "ソルヴァンタ\t\t\t未知語\t\t\n"
    "EOS\n");
// The same two sentences as kChaSen. The first three words carry nine features, but ソルヴァンタ stops
// after seven, without reading or pronunciation, so an importer must not count on nine.
const QString kMeCab = QStringLiteral(
    "今日\t名詞,副詞可能,*,*,*,*,今日,キョウ,キョー\n"
    "晴れ\t動詞,自立,*,*,一段,連用形,晴れる,ハレ,ハレ\n"
    "た\t助動詞,*,*,*,特殊・タ,基本形,た,タ,タ\n"
    "EOS\n"
    "ソルヴァンタ\t名詞,固有名詞,組織,*,*,*,*\n"
    "EOS\n");
// The line opening with @ gives another reading of 今日, not a further word, and must add no row.
// 晴れた is one word here where the two formats above cut it in two.
const QString kJuman = QStringLiteral(
    "今日 きょう 今日 名詞 6 時相名詞 10 * 0 * 0 \"代表表記:今日/きょう カテゴリ:時間\"\n"
    "@ 今日 こんにち 今日 名詞 6 時相名詞 10 * 0 * 0 \"代表表記:今日/こんにち カテゴリ:時間\"\n"
    "晴れた はれた 晴れる 動詞 2 * 0 母音動詞 1 タ形 10 \"代表表記:晴れる/はれる\"\n"
    "EOS\n"
    "ソルヴァンタ そるゔぁんた ソルヴァンタ 未定義語 15 カタカナ 2 * 0 * 0 NIL\n"
    "EOS\n");

} // namespace

class tst_GoldImport : public QObject {
    Q_OBJECT
private slots:
    void import_data();
    void import();
    void linesThatCannotBeMappedAreNamed_data();
    void linesThatCannotBeMappedAreNamed();
};

void tst_GoldImport::import_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("expected"); // the morpheme lines, sentences apart by "/"

    // These lines have no pronunciation column, so the reading stands in for it: キョウ comes twice
    // where the MeCab row ends in キョー.
    QTest::newRow("ChaSen -f") << kChaSen << int(ImportFormat::ChaSen)
                               << "今日 (名詞-副詞可能) キョウ 今日 キョウ|晴れ (動詞-自立:一段:連用形) ハレ 晴れる ハレ|"
                                  "た (助動詞:特殊・タ:基本形) タ た タ/ソルヴァンタ 未定義語 (その他)";
    // The part of speech joins with "-", the conjugation follows after ":", and "*" drops out:
    // 動詞,自立,*,*,一段,連用形 gives 動詞-自立:一段:連用形. A missing reading, base or pronunciation stays as "*".
    QTest::newRow("MeCab with IPA features")
        << kMeCab << int(ImportFormat::MeCab)
        << "今日 (名詞-副詞可能) キョウ 今日 キョー|晴れ (動詞-自立:一段:連用形) ハレ 晴れる ハレ|"
           "た (助動詞:特殊・タ:基本形) タ た タ/ソルヴァンタ (名詞-固有名詞-組織) * * *";
    QTest::newRow("JUMAN") << kJuman << int(ImportFormat::Juman)
                           << "今日 (名詞-時相名詞) きょう 今日 きょう|晴れた (動詞:母音動詞:タ形) はれた 晴れる はれた/"
                              "ソルヴァンタ 未定義語 (カタカナ)";
    // With CR LF the text closes in "EOS\r\n", five characters, and chopped(5) takes that line
    // off. The second sentence must then end with the input and still be counted.
    QTest::newRow("CR LF and no last EOS") << QString(kMeCab).replace("\n", "\r\n").chopped(5) << int(ImportFormat::MeCab)
                                           << "今日 (名詞-副詞可能) キョウ 今日 キョー|晴れ (動詞-自立:一段:連用形) ハレ 晴れる ハレ|"
                                              "た (助動詞:特殊・タ:基本形) タ た タ/ソルヴァンタ (名詞-固有名詞-組織) * * *";
}

void tst_GoldImport::import()
{
    QFETCH(QString, input);
    QFETCH(int, format);
    QFETCH(QString, expected);
    QCOMPARE(int(detectFormat(input)), format);
    const ImportedAnalysis got = importAnalysis(input, ImportFormat(format));
    QVERIFY2(got.problems.isEmpty(), qPrintable(got.problems.join(u'\n')));
    QStringList sentences;
    // The output starts with a cost line, so the split gives an empty first piece, which is
    // skipped. chopped(2) removes the CR LF after the last row; it would otherwise leave a
    // trailing "|".
    for (const QString &block : got.output.split(QStringLiteral("accumulated cost = 0\r\n"), Qt::SkipEmptyParts))
        sentences << QString(block).chopped(2).split(QStringLiteral("\r\n")).join(u'|');
    QCOMPARE(sentences.join(u'/'), expected);
    QCOMPARE(got.sentences, 2);
    // The result reads as an analysis of the text its surfaces spell.
    QCOMPARE(spellingProblem(QStringLiteral("今日晴れた\r\nソルヴァンタ"), *indexOutput(got.output), 1), QString());
}

void tst_GoldImport::linesThatCannotBeMappedAreNamed_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("problem");
    QTest::addColumn<int>("words");
    // The bad first line is passed over and は after it is still imported, hence one word. The
    // other rows hold no second morpheme and give 0.
    QTest::newRow("ChaSen: fields missing") << "今日\tキョウ\nは\tハ\tは\t助詞-係助詞\t\t\nEOS\n" << int(ImportFormat::ChaSen)
                                            << "第1行: タブで区切られた欄が足りません（今日\tキョウ）" << 1;
    QTest::newRow("MeCab: too few features") << "今日\t名詞,副詞可能\nEOS\n" << int(ImportFormat::MeCab)
                                             << "第1行: 素性が 2 個しかありません" << 0;
    // Blanks separate the fields in the analyzer's layout, so "a b" as surface and base could not
    // be told from two fields.
    QTest::newRow("MeCab: a blank in a field") << "a b\t名詞,一般,*,*,*,*,a b,*,*\nEOS\n" << int(ImportFormat::MeCab)
                                               << "第1行: 空白を含む欄は使えません" << 0;
    QTest::newRow("JUMAN: fields missing") << "今日 きょう 今日 名詞\nEOS\n" << int(ImportFormat::Juman)
                                           << "第1行: 空白で区切られた欄が足りません" << 0;
}

void tst_GoldImport::linesThatCannotBeMappedAreNamed()
{
    QFETCH(QString, input);
    QFETCH(int, format);
    QFETCH(QString, problem);
    QFETCH(int, words);
    const ImportedAnalysis got = importAnalysis(input, ImportFormat(format));
    // QCOMPARE leaves the function on a mismatch, so problems[0] is read only when it exists. The
    // message is compared by its start, which lets a row leave out the end.
    QCOMPARE(got.problems.size(), 1);
    QVERIFY2(got.problems[0].startsWith(problem), qPrintable(got.problems[0]));
    QCOMPARE(got.words, words);
}

QTEST_GUILESS_MAIN(tst_GoldImport)
#include "tst_goldimport.moc"
