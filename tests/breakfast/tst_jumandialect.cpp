// The JUMAN dialect on connection rules written as JUMAN writes them: rules over several
// lines whose costs choose the path, the stems of conjugating words as morphemes, JUMAN's
// unknown words and brackets, compounds the rules name, and what nkcmplc2 says of a file.
#include "BreakfastFixture.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace breakfast;

class tst_JumanDialect : public QObject {
    Q_OBJECT
private slots:
    void analyses_data();
    void analyses();
    void unknownWordsTakeTheirSubcategorysCost_data();
    void unknownWordsTakeTheirSubcategorysCost();
    void ruleFileRead_data();
    void ruleFileRead();
};

namespace {

const RuleSet kRules{kData + QStringLiteral("/tiny-juman-rules/"), "jumanrc", "JUMAN.grammar", "JUMAN.connect",
                     "JUMAN.kankei", "JUMAN.katuyou", "tiny.dic"};

// The small rule set copied into a folder of its own, with rules added after its own.
struct Rules {
    QTemporaryDir dir;
    RuleSet set = kRules;

    // `rc`, when given, stands for the resource file.
    explicit Rules(const QByteArray &added = {}, const QByteArray &rc = {})
    {
        for (const QString &name : {kRules.rc, kRules.grammar, kRules.connect, kRules.kankei, kRules.katuyou, kRules.dictionary})
            QFile::copy(kRules.folder + name, dir.filePath(name));
        set.folder = dir.path() + u'/';
        QFile connect(dir.filePath(kRules.connect));
        connect.setPermissions(connect.permissions() | QFileDevice::WriteOwner);
        if (connect.open(QIODevice::Append))
            connect.write(added);
        if (!rc.isEmpty()) {
            QFile file(dir.filePath(kRules.rc));
            file.setPermissions(file.permissions() | QFileDevice::WriteOwner);
            if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
                file.write(rc);
        }
    }
};

QByteArray utf8(const char *text)
{
    return QByteArray(text);
}

} // namespace

void tst_JumanDialect::analyses_data()
{
    QTest::addColumn<QByteArray>("added");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QStringList>("expected");

    // Costs count tenfold: はし (名詞, 100) 1000, が (助詞, 10) 100, 。 (特殊, 100) 1000; a
    // connection of cost c costs c × 10 × 4 (連接コスト重み). はし is 普通名詞 and サ変名詞 at one
    // cost: only the connection into が tells them apart.
    const QString sahen = QStringLiteral("はし (名詞-サ変名詞) はし はし はし");
    const QString futsuu = QStringLiteral("はし (名詞-普通名詞) はし はし はし");
    const QString ga = QStringLiteral("が (助詞-格助詞) が が が");
    const QString maru = QStringLiteral("。 (特殊-句点) 。 。 。");
    QTest::newRow("the cheaper rule over several lines chooses: サ変名詞 → が 5, not 20")
        << QByteArray() << QStringLiteral("はしが。")
        << QStringList{"accumulated cost = 3500", sahen, ga, maru};
    QTest::newRow("a later rule overrides an earlier one")
        << utf8("(((名詞 サ変名詞))\n        ((助詞))\n 30)\n") << QStringLiteral("はしが。")
        << QStringList{"accumulated cost = 4100", futsuu, ga, maru};
    QTest::newRow("a rule without a cost costs 10")
        << utf8("(((名詞 サ変名詞))\n        ((助詞)))\n") << QStringLiteral("はしが。")
        << QStringList{"accumulated cost = 3700", sahen, ga, maru};
    QTest::newRow("a cost of 0 forbids the pairs")
        << utf8("(((名詞 サ変名詞)) ((助詞)) 0)\n") << QStringLiteral("はしが。")
        << QStringList{"accumulated cost = 4100", futsuu, ga, maru};
    // A path that needs a pair that never connects is printed only where there is no other,
    // each such connection costing more than any rule can, 32768 times the weight: no rule
    // lets 可能 or 能 precede 。 (1000 + 1000 + 800 + 131072).
    QTest::newRow("a pair no rule covers never connects")
        << QByteArray() << QStringLiteral("可能。")
        << QStringList{"accumulated cost = 133872", "可能 (形容詞:ナ形容詞:語幹) かのう 可能だ かのう", maru};
    QTest::newRow("a closing bracket passes the connection through and adds its cost")
        << QByteArray() << QStringLiteral("はし」が。")
        << QStringList{"accumulated cost = 4500", sahen, "」 (特殊-括弧終) 」 」 」", ga, maru};
    // And it is a morpheme of its own too, which rules naming it connect (1: 40 each side).
    QTest::newRow("a closing bracket also connects by its own rules")
        << utf8("(((名詞 普通名詞)) ((特殊 括弧終)) 1)\n(((特殊 括弧終)) ((助詞)) 1)\n") << QStringLiteral("はし」が。")
        << QStringList{"accumulated cost = 4380", futsuu, "」 (特殊-括弧終) 」 」 」", ga, maru};

    // The stem of a ナ形容詞 is a morpheme of its own: 可能 (1000) + 性 (35: 350) beats
    // 可 + 能 + 性 by a whole noun.
    QTest::newRow("the stem of a ナ形容詞 is one morpheme")
        << QByteArray() << QStringLiteral("可能性がある。")
        << QStringList{"accumulated cost = 5850", "可能 (形容詞:ナ形容詞:語幹) かのう 可能だ かのう",
                       "性 (接尾辞-名詞性名詞接尾辞) せい 性 せい", ga, "ある (動詞:子音動詞ラ行:基本形) ある ある ある", maru};

    // The compound は + ある, without a weight, weighs (100 + 1000 + 400 inside) / 2 = 750. Named as 連語 in a
    // rule's second position, it is entered only as the rules name it (here after 普通名詞, 5:
    // 1000 + 750 + 1000 + 1400 in all), not as its first component は (after either noun, 20:
    // 4750); it leaves as ある.
    QTest::newRow("a compound the rules name is entered as 連語")
        << utf8("(((名詞 普通名詞))\n        ((連語 * 子音動詞ラ行 * はある))\n 5)\n") << QStringLiteral("はしはある。")
        << QStringList{"accumulated cost = 4150", futsuu, "は (助詞-副助詞) は は は",
                       "ある (動詞:子音動詞ラ行:基本形) ある ある ある", maru};

    // Unknown words: 未定義語 その他 costs 1000 (10000), アルファベット 100 (1000).
    const QByteArray unknownToParticle = utf8("(((未定義語)) ((助詞)))\n");
    QTest::newRow("ASCII letters, digits and signs are one unknown word of その他")
        << unknownToParticle << QStringLiteral("ab1-c.dが。")
        << QStringList{"accumulated cost = 12700", "ab1-c.d (未定義語-その他) ab1-c.d ab1-c.d ab1-c.d", ga, maru};
    QTest::newRow("full-width letters are アルファベット")
        << unknownToParticle << QStringLiteral("ＡＢが。")
        << QStringList{"accumulated cost = 3700", "ＡＢ (未定義語-アルファベット) ＡＢ ＡＢ ＡＢ", ga, maru};
    QTest::newRow("hiragana and kanji are one character each")
        << unknownToParticle + utf8("(((未定義語)) ((未定義語)))\n") << QStringLiteral("漢字が。")
        << QStringList{"accumulated cost = 23100", "漢 (未定義語-その他) 漢 漢 漢", "字 (未定義語-その他) 字 字 字", ga, maru};
    // JUMAN's runs on full-width text: one word where each character alone costs more.
    QTest::newRow("brackets, signs and quotation marks run together")
        << unknownToParticle << QStringLiteral("「＂」が。")
        << QStringList{"accumulated cost = 12700", "「＂」 (未定義語-その他) 「＂」 「＂」 「＂」", ga, maru};
    QTest::newRow("half-width katakana run with the signs")
        << unknownToParticle << QStringLiteral("ｱｲ＂が。")
        << QStringList{"accumulated cost = 12700", "ｱｲ＂ (未定義語-その他) ｱｲ＂ ｱｲ＂ ｱｲ＂", ga, maru};
    QTest::newRow("a period goes on with the letters before it")
        << unknownToParticle << QStringLiteral("ＰＯＳＩＸ．が。")
        << QStringList{"accumulated cost = 3700", "ＰＯＳＩＸ． (未定義語-アルファベット) ＰＯＳＩＸ． ＰＯＳＩＸ． ＰＯＳＩＸ．",
                       ga, maru};
    QTest::newRow("ー goes on with katakana, and alone is その他")
        << unknownToParticle + utf8("(((未定義語)) ((未定義語)))\n") << QStringLiteral("ーアーが。")
        << QStringList{"accumulated cost = 23100", "ー (未定義語-その他) ー ー ー", "アー (未定義語-カタカナ) アー アー アー", ga,
                       maru};
    // Numerals (100: 1000; ． weighs 5: 5000) next to each other are one number, which costs
    // what its last numeral costs, and is reached as its first: 400 + 1000 + 400 + ...
    const QByteArray numeralToParticle = utf8("(((名詞 数詞)) ((助詞)))\n");
    QTest::newRow("numerals next to each other are one number")
        << numeralToParticle << QStringLiteral("１９．１が。")
        << QStringList{"accumulated cost = 3700", "１９．１ (名詞-数詞) いちきゅうてんいち １９．１ いちきゅうてんいち", ga, maru};
    // ． as a full stop (0.1: 100) between the numerals costs 400 + 1000 + 400 + 100 + 400 +
    // 1000 + ..., more than the number ending in ９; counted numeral by numeral the number
    // would cost 5000 more and lose.
    QTest::newRow("a number costs what its last numeral costs")
        << numeralToParticle + utf8("(((名詞 数詞)) ((特殊 句点)))\n(((特殊 句点)) ((名詞 数詞)))\n")
        << QStringLiteral("１．９が。")
        << QStringList{"accumulated cost = 3700", "１．９ (名詞-数詞) いちてんきゅう １．９ いちてんきゅう", ga, maru};
    QTest::newRow("a blank between numerals ends the number")
        << numeralToParticle << QStringLiteral("１ ９が。")
        << QStringList{"accumulated cost = 5100", "１ (名詞-数詞) いち １ いち", "９ (名詞-数詞) きゅう ９ きゅう", ga, maru};
    // 来る read きたる: a reading a character longer than its headword, each form read from the
    // reading's own stem (きた), not from the headword's length.
    QTest::newRow("来る read きたる: its basic form")
        << QByteArray() << QStringLiteral("来る。")
        << QStringList{"accumulated cost = 3200", "来る (動詞:子音動詞ラ行:基本形) きたる 来る きたる", maru};
    QTest::newRow("来る read きたる: another form")
        << utf8("(((動詞 * 子音動詞ラ行 基本連用形)) ((特殊 句点)))\n") << QStringLiteral("来り。")
        << QStringList{"accumulated cost = 3200", "来り (動詞:子音動詞ラ行:基本連用形) きたり 来る きたり", maru};
    // A tab is passed over as a blank is, and ends the ASCII run before it: two words.
    QTest::newRow("a tab ends an ASCII run")
        << unknownToParticle + utf8("(((未定義語)) ((未定義語)))\n") << QStringLiteral("ab\tcdが。")
        << QStringList{"accumulated cost = 23100", "ab (未定義語-その他) ab ab ab", "cd (未定義語-その他) cd cd cd", ga, maru};
    // With は → 動詞 forbidden, the compound は + ある still forms, its inner pair counting as a
    // rule without a cost (10): the same 750 as above, and no pair that never connects on the path.
    QTest::newRow("a compound whose inner pair no rule connects costs as a rule without a cost")
        << utf8("(((名詞 普通名詞))\n        ((連語 * 子音動詞ラ行 * はある))\n 5)\n(((助詞)) ((動詞)) 0)\n")
        << QStringLiteral("はしはある。")
        << QStringList{"accumulated cost = 4150", futsuu, "は (助詞-副助詞) は は は",
                       "ある (動詞:子音動詞ラ行:基本形) ある ある ある", maru};
}

void tst_JumanDialect::analyses()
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
    QStringList lines = fromShiftJis(r.out).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    QCOMPARE(lines, expected);
}

// パン and ＸＹ are nouns of the dictionary (100: 1000) and unknown words of カタカナ and
// アルファベット. Only the cost the resource file gives their own subcategory decides between
// the two, not that of any other.
void tst_JumanDialect::unknownWordsTakeTheirSubcategorysCost_data()
{
    QTest::addColumn<QByteArray>("rc");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("expected");

    auto rc = [](const char *katakana, const char *alphabet, const char *other) {
        return QByteArray("(品詞コスト\n ((*) 10)\n ((特殊 *) 100)\n ((名詞 *) 100)\n ((助詞 *) 10)\n ((未定義語 カタカナ) ") +
               katakana + ")\n ((未定義語 アルファベット) " + alphabet + ")\n ((未定義語 その他) " + other +
               "))\n(連接コスト重み 4)\n(形態素コスト重み 1)\n";
    };
    const QString ga = QStringLiteral("が (助詞-格助詞) が が が");
    const QString maru = QStringLiteral("。 (特殊-句点) 。 。 。");
    // 400 + 500 + 400 + 100 + 400 + 1000 + 400, against 400 + 1000 + 800 + ...
    QTest::newRow("katakana cheaper than the word: the unknown word")
        << rc("50", "1000", "1000") << "パン"
        << QStringList{"accumulated cost = 3200", "パン (未定義語-カタカナ) パン パン パン", ga, maru};
    QTest::newRow("letters and the rest cheaper than the word: the word, katakana costing their own")
        << rc("1000", "50", "50") << "パン" << QStringList{"accumulated cost = 4100", "パン (名詞-普通名詞) ぱん パン ぱん", ga, maru};
    QTest::newRow("letters cheaper than the word: the unknown word")
        << rc("1000", "50", "1000") << "ＸＹ"
        << QStringList{"accumulated cost = 3200", "ＸＹ (未定義語-アルファベット) ＸＹ ＸＹ ＸＹ", ga, maru};
    QTest::newRow("katakana and the rest cheaper than the word: the word, letters costing their own")
        << rc("50", "1000", "50") << "ＸＹ" << QStringList{"accumulated cost = 4100", "ＸＹ (名詞-普通名詞) えっくすわい ＸＹ えっくすわい", ga, maru};
}

void tst_JumanDialect::unknownWordsTakeTheirSubcategorysCost()
{
    QFETCH(QByteArray, rc);
    QFETCH(QString, word);
    QFETCH(QStringList, expected);
    const Rules rules(utf8("(((未定義語)) ((助詞)))\n"), rc);
    QTemporaryDir root;
    QString said;
    QVERIFY2(buildParser(root.path(), rules.set, &said), qPrintable(said));
    const Run r = run(root.filePath(QStringLiteral("lib")), QStringLiteral("../bin/cbf"), {QStringLiteral("-y")},
                      toShiftJis(word + QStringLiteral("が。\r\n")));
    QVERIFY2(r.exitCode == 0, qPrintable(r.err));
    QCOMPARE(fromShiftJis(r.out).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts), expected);
}

void tst_JumanDialect::ruleFileRead_data()
{
    QTest::addColumn<QByteArray>("connect");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");

    QTest::newRow("a cost on a line of its own, out of range, named at its line")
        << utf8("(((名詞))\n        ((助詞))\n 3277)\n") << 1
        << "JUMAN.connect:3: 連接コスト（3277）が範囲外です。0 から 3276 までにしてください";
    QTest::newRow("a word where the cost goes is read as 0, as JUMAN reads it, and said")
        << utf8("(((名詞))\n        ((助詞)) 「にそうなる〜」 50)\n") << 0
        << "JUMAN.connect:2: コストの位置にある 「にそうなる〜」 を、JUMAN と同じく 0 と読みます。これらの組は連接しません";
    QTest::newRow("a structure of six elements")
        << utf8("(((名詞 普通名詞 * * はし はし)) ((助詞)))\n") << 1
        << "JUMAN.connect:1: 要素は品詞 細分類 活用型 活用形 語の五つまでです";
    QTest::newRow("a subcategory the grammar lacks")
        << utf8("(((名詞 固有名詞)) ((助詞)))\n") << 1 << "JUMAN.connect:1: 品詞 名詞-固有名詞 は定義されていません";
    QTest::newRow("a form its type lacks")
        << utf8("(((動詞 * 子音動詞ラ行 タ形)) ((助詞)))\n") << 1
        << "JUMAN.connect:1: 活用型 子音動詞ラ行 に活用形 タ形 はありません";
    QTest::newRow("a structure where a list of them belongs")
        << utf8("((名詞) ((助詞)))\n") << 1 << "JUMAN.connect:1: ((名詞) (動詞)) のように構造のリストを書いてください";
    QTest::newRow("the empty file: every pair at cost 10, as before")
        << QByteArray() << 0 << "JUMAN.connect: 連接規則がありません。すべての組がコスト 10 で連接します";
}

void tst_JumanDialect::ruleFileRead()
{
    QFETCH(QByteArray, connect);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    const Rules rules;
    QFile f(rules.dir.filePath(kRules.connect));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(connect);
    f.close();
    const RuleSet &s = rules.set;
    const Run r = run(rules.dir.path(), QStringLiteral("nkcmplc2"),
                      {s.grammar, s.kankei, s.katuyou, s.connect, QStringLiteral("ctb"), QStringLiteral("pct")});
    QCOMPARE(r.exitCode, exitCode);
    QVERIFY2(r.err.contains(said), qPrintable(r.err));
}

QTEST_MAIN(tst_JumanDialect)
#include "tst_jumandialect.moc"
