// Adding a word without a window: the grammar and default costs read from the tiny parsers of
// both dialects, the proposal a result row gives, the entry in each dialect's format (proved
// by building a parser from a dictionary holding it), the checks of what the user typed, the
// user dictionary on disk and the project file naming it once.
#include "BreakfastFixture.h"
#include "build/ParserBuild.h"
#include "common/ShiftJis.h"
#include "common/TextFile.h"
#include "lexicon/DictionaryEntry.h"
#include "lexicon/EntryProposal.h"
#include "lexicon/ParserCatalogue.h"
#include "lexicon/UserDictionary.h"
#include "project/ProjectFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

namespace {

// Any name other than "juman" counts as ChaSen, so a misspelled dialect in a data row would run as
// ChaSen without a word.
DictionaryDialect dialectOf(const QString &name)
{
    return name == QLatin1String("juman") ? DictionaryDialect::Juman : DictionaryDialect::ChaSen;
}

// A tiny parser of each dialect, built once for the whole test.
struct TinyParsers {
    // Removed together with the struct, so the parsers last as long as the test object that owns
    // them.
    QTemporaryDir dir;
    // The root ends with a slash and lib() does not, so lib() can append its name directly.
    QString root(DictionaryDialect d) const { return dir.filePath(d == DictionaryDialect::Juman ? "juman/" : "chasen/"); }
    QString lib(DictionaryDialect d) const { return root(d) + QStringLiteral("lib"); }
};

// Writes a project tree on one line, so that a failed comparison shows it whole: a root at level 1
// with the folder /d below it becomes "辞書ファイル@1|/d@2". nodesFrom() reads the same notation.
QString nodesText(const QList<ProjectNode> &nodes)
{
    QStringList parts;
    for (const ProjectNode &n : nodes)
        parts << QStringLiteral("%1@%2").arg(n.text).arg(n.level);
    return parts.join(u'|');
}

// The reverse of nodesText(). Empty text gives no nodes, since empty parts are skipped. The level
// is what follows the last "@", so a text may hold that sign itself, but each part must have one
// and none may contain "|".
QList<ProjectNode> nodesFrom(const QString &text)
{
    QList<ProjectNode> nodes;
    for (const QString &part : text.split(u'|', Qt::SkipEmptyParts)) {
        const qsizetype at = part.lastIndexOf(u'@');
        nodes.append({part.left(at), qint16(part.mid(at + 1).toInt())});
    }
    return nodes;
}

} // namespace

// Checks the steps of adding a word one at a time, without a form: reading the catalogue of a
// built parser, proposing an entry from a row, checking typed text and cost, writing the entry and
// naming the dictionary in the project. initTestCase() builds one parser per dialect, and the
// catalogue tests only read from them. Tests that write do so in temporary folders of their own,
// so their order does not matter. Most cases are rows of a _data function that name the dialect as
// "chasen" or "juman".
class tst_Lexicon : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void catalogueOfTheTinyParsers_data();
    void catalogueOfTheTinyParsers();
    void recordsOfAnotherFormatProposeNoCost();
    void proposalFromARow_data();
    void proposalFromARow();
    void entryBuildsIntoTheParserAsOneMorpheme_data();
    void entryBuildsIntoTheParserAsOneMorpheme();
    void typedTextIsChecked_data();
    void typedTextIsChecked();
    void costBounds_data();
    void costBounds();
    void userDictionaryIsCreatedThenAppendedTo();
    void entryTakesTheDictionarysOwnEncoding_data();
    void entryTakesTheDictionarysOwnEncoding();
    void userDictionaryFolderOutsideWhatBuildsMove_data();
    void userDictionaryFolderOutsideWhatBuildsMove();
    void userDictionaryThatCannotBeWrittenStaysAsItWas_data();
    void userDictionaryThatCannotBeWrittenStaysAsItWas();
    void projectGainsTheDictionaryOnce_data();
    void projectGainsTheDictionaryOnce();

private:
    std::unique_ptr<TinyParsers> m_parsers;
    // Loads the catalogue anew on each call. A failed load is only logged, and the caller's own
    // comparisons then fail on what the catalogue lacks, so the warning is the place to look for
    // the cause.
    ParserCatalogue catalogue(const QString &dialect) const
    {
        ParserCatalogue c;
        QString error;
        if (!ParserCatalogue::load(m_parsers->lib(dialectOf(dialect)), c, &error))
            qWarning() << error;
        return c;
    }
};

void tst_Lexicon::initTestCase()
{
    // If either build fails, Qt Test runs none of the test functions, so these can rely on both
    // parsers being there.
    m_parsers = std::make_unique<TinyParsers>();
    QString said;
    QVERIFY2(breakfast::buildParser(m_parsers->root(DictionaryDialect::ChaSen), breakfast::kChaSen, &said), qPrintable(said));
    QVERIFY2(breakfast::buildParser(m_parsers->root(DictionaryDialect::Juman), breakfast::kJuman, &said), qPrintable(said));
}

// The cost is the upper median of the records. For 名詞-一般 they sort to 100, 100, 100, 100, 300,
// 300, and the fourth of the six is 100, where a mean would give about 167. Rows with listed false
// carry fillers in the last three columns, because the test returns before it reads them.
void tst_Lexicon::catalogueOfTheTinyParsers_data()
{
    QTest::addColumn<QString>("dialect");
    QTest::addColumn<QString>("pos");
    QTest::addColumn<bool>("listed");
    QTest::addColumn<bool>("conjugates");
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QString>("cost"); // as the form shows it

    // 名詞-一般's records cost 100 four times and 300 twice.
    QTest::newRow("chasen noun: the median of its words") << "chasen" << "名詞-一般" << true << false << QStringList() << "100";
    QTest::newRow("chasen particle") << "chasen" << "助詞-係助詞" << true << false << QStringList() << "50";
    QTest::newRow("chasen part of speech without words: the fallback")
        << "chasen" << "名詞-サ変接続" << true << false << QStringList() << "5000";
    QTest::newRow("chasen verb: the types listed for it")
        << "chasen" << "動詞-自立" << true << true << QStringList{"五段・カ行", "一段"} << "200";
    QTest::newRow("chasen auxiliary") << "chasen" << "助動詞" << true << true << QStringList{"特殊・デス", "特殊・タ"} << "80";
    QTest::newRow("chasen: a part of speech with parts below it is not offered")
        << "chasen" << "名詞" << false << false << QStringList() << "";
    QTest::newRow("chasen: nor the sentence start") << "chasen" << "文頭" << false << false << QStringList() << "";
    // 今日 weighs 1 and, read きょう, 1.6: the upper of the two middles.
    QTest::newRow("juman noun: a weight") << "juman" << "名詞-時相名詞" << true << false << QStringList() << "1.6";
    // A part of speech without subparts has a path of one name, so no "-" appears in it.
    QTest::newRow("juman verb: a part without subparts")
        << "juman" << "動詞" << true << true << QStringList{"母音動詞", "子音動詞カ行", "カ変動詞来"} << "1";
    QTest::newRow("juman: no unknown words") << "juman" << "未定義語-カタカナ" << false << false << QStringList() << "";
    QTest::newRow("juman: no compounds") << "juman" << "連語" << false << false << QStringList() << "";
}

void tst_Lexicon::catalogueOfTheTinyParsers()
{
    QFETCH(QString, dialect);
    QFETCH(QString, pos);
    QFETCH(bool, listed);
    QFETCH(bool, conjugates);
    QFETCH(QStringList, types);
    QFETCH(QString, cost);

    const ParserCatalogue c = catalogue(dialect);
    QCOMPARE(c.dialect, dialectOf(dialect));
    // A negative index means that the part of speech is not offered. It has to be ruled out before
    // the index is used on partsOfSpeech.
    const int at = c.posIndex(pos);
    QCOMPARE(at >= 0, listed);
    if (!listed)
        return;
    const CataloguePos &p = c.partsOfSpeech[at];
    QCOMPARE(p.names.join(u'-'), pos);
    QCOMPARE(p.conjugates, conjugates);
    QStringList names;
    // p.types holds positions in c.types, not names. The names are collected in that order, so the
    // comparison also fixes the order in which the types are listed.
    for (int t : p.types)
        names << c.types[t].name;
    QCOMPARE(names, types);
    // Costs are whole numbers inside, and costText() turns them into the dialect's notation: a
    // Juman cost of 16 is shown as 1.6, a ChaSen cost of 100 as 100.
    QCOMPARE(costText(c.dialect, p.defaultCost), cost);
}

// The proposed cost is the median of a part of speech's records; records of another format
// version would be read as the wrong fields, so they propose nothing.
void tst_Lexicon::recordsOfAnotherFormatProposeNoCost()
{
    QFile file(QDir(m_parsers->lib(DictionaryDialect::ChaSen)).filePath(QStringLiteral("sys.dic.rcd")));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QByteArray records = file.readAll();
    // The records as built must give medians first. Otherwise the empty result below would prove
    // nothing about the version.
    QVERIFY(!ParserCatalogue::medianCosts(records).isEmpty());
    // Only the copy in memory is changed, so the parser the other tests share keeps its records.
    // Adding one gives a version other than the built one, whatever that is.
    records[8] = char(records[8] + 1); // the format version
    QVERIFY(ParserCatalogue::medianCosts(records).isEmpty());
}

void tst_Lexicon::proposalFromARow_data()
{
    QTest::addColumn<QString>("dialect");
    // The columns are the word as written in the text, its part of speech with type and form, its
    // reading, its basic form and its pronunciation.
    QTest::addColumn<QStringList>("row"); // the five columns of the list
    QTest::addColumn<QStringList>("entry"); // headword, reading, pronunciation, part of speech, type, cost

    QTest::newRow("chasen noun") << "chasen" << QStringList{"天気", "(名詞-一般)", "テンキ", "天気", "テンキ"}
                                 << QStringList{"天気", "テンキ", "テンキ", "名詞-一般", "", "100"};
    // The row's reading カイ belongs to 書い, but the dictionary needs the basic form. The ending イ
    // has to give way to ク, so the entry reads カク.
    QTest::newRow("chasen verb in 連用タ接続: the basic form and its readings")
        << "chasen" << QStringList{"書い", "(動詞-自立:五段・カ行:連用タ接続)", "カイ", "書く", "カイ"}
        << QStringList{"書く", "カク", "カク", "動詞-自立", "五段・カ行", "200"};
    QTest::newRow("chasen verb in 未然形")
        << "chasen" << QStringList{"書か", "(動詞-自立:五段・カ行:未然形)", "カカ", "書く", "カカ"}
        << QStringList{"書く", "カク", "カク", "動詞-自立", "五段・カ行", "200"};
    QTest::newRow("chasen auxiliary in 連用形")
        << "chasen" << QStringList{"でし", "(助動詞:特殊・デス:連用形)", "デシ", "です", "デシ"}
        << QStringList{"です", "デス", "デス", "助動詞", "特殊・デス", "80"};
    QTest::newRow("chasen unknown katakana word: read as written")
        << "chasen" << QStringList{"ソルヴァンタ", "未定義", "未定義語", "", ""}
        << QStringList{"ソルヴァンタ", "ソルヴァンタ", "", "名詞-一般", "", "100"};
    // Katakana can stand as its own reading, but a kanji says nothing about how it is read, so the
    // field is left empty for the user.
    QTest::newRow("chasen unknown kanji: the reading left to type")
        << "chasen" << QStringList{"朝", "未定義", "未定義語", "", ""} << QStringList{"朝", "", "", "名詞-一般", "", "100"};
    QTest::newRow("juman verb in タ形: no pronunciation")
        << "juman" << QStringList{"書いた", "(動詞:子音動詞カ行:タ形)", "かいた", "書く", "かいた"}
        << QStringList{"書く", "かく", "", "動詞", "子音動詞カ行", "1"};
    // The reading cannot be had by swapping the kana seen in the headword: 来た is きた and 来る is くる,
    // so the kanji itself changes its sound with the form.
    QTest::newRow("juman verb whose endings are kanji")
        << "juman" << QStringList{"来た", "(動詞:カ変動詞来:タ形)", "きた", "来る", "きた"}
        << QStringList{"来る", "くる", "", "動詞", "カ変動詞来", "1"};
    // Juman prints an unknown word in parentheses like a known one. It must still be proposed as
    // 名詞-普通名詞, since 未定義語-カタカナ is not among the parts of speech offered.
    QTest::newRow("juman unknown katakana word, printed with its subcategory: a common noun read as written")
        << "juman" << QStringList{"ソルヴァンタ", "(未定義語-カタカナ)", "ソルヴァンタ", "ソルヴァンタ", "ソルヴァンタ"}
        << QStringList{"ソルヴァンタ", "ソルヴァンタ", "", "名詞-普通名詞", "", "1"};
    QTest::newRow("juman unknown word: a common noun")
        << "juman" << QStringList{"ソルヴァンタ", "未定義", "未定義語", "", ""}
        << QStringList{"ソルヴァンタ", "ソルヴァンタ", "", "名詞-普通名詞", "", "1"};
}

void tst_Lexicon::proposalFromARow()
{
    QFETCH(QString, dialect);
    QFETCH(QStringList, row);
    QFETCH(QStringList, entry);

    const ParserCatalogue c = catalogue(dialect);
    const ResultRow cells{row[0], row[1], row[2], row[3], row[4]};
    // Only rows that hold a word can be proposed from, so each case must pass this check first.
    QVERIFY(isWordRow(cells));
    const EntryProposal p = proposeEntry(c, cells);
    // Must hold before p.pos is used as an index below.
    QVERIFY(p.pos >= 0);
    const DictionaryEntry &e = p.entry;
    QCOMPARE((QStringList{e.headword, e.reading, e.pron, c.partsOfSpeech[p.pos].path, e.type, costText(c.dialect, e.cost)}),
             entry);
    // The entry carries its part of speech as a list of names, while the catalogue holds it as a
    // path. Both are checked, because the list is what goes into the dictionary text.
    QCOMPARE(e.posNames.join(u'-'), entry[3]);
    // The index of the type and the name in the entry have to agree. For a word that does not
    // conjugate, the index is negative and the name empty.
    QCOMPARE(p.type >= 0 ? c.types[p.type].name : QString(), entry[4]);
}

void tst_Lexicon::entryBuildsIntoTheParserAsOneMorpheme_data()
{
    QTest::addColumn<QString>("dialect");
    // The form "*" stands for every form of the word, and words that do not conjugate leave type
    // and form empty.
    QTest::addColumn<QStringList>("entry"); // headword, reading, pronunciation, part of speech, type, form, cost
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("line"); // the analyzer's line for the new word

    QTest::newRow("chasen noun") << "chasen" << QStringList{"朝食", "チョウショク", "チョーショク", "名詞-一般", "", "", "100"}
                                 << "朝食です。" << "朝食 (名詞-一般) チョウショク 朝食 チョーショク";
    QTest::newRow("chasen noun without pronunciation: as read")
        << "chasen" << QStringList{"朝食", "チョウショク", "", "名詞-一般", "", "", "100"} << "朝食です。"
        << "朝食 (名詞-一般) チョウショク 朝食 チョウショク";
    // The entry holds only the basic form 歩く, yet the sentence has 歩い. The line can come out only
    // if the build derived the other forms, with アルク becoming アルイ.
    QTest::newRow("chasen verb, every form") << "chasen" << QStringList{"歩く", "アルク", "アルク", "動詞-自立", "五段・カ行", "*", "200"}
                                             << "手紙を歩いた。" << "歩い (動詞-自立:五段・カ行:連用タ接続) アルイ 歩く アルイ";
    QTest::newRow("juman noun with a weight")
        << "juman" << QStringList{"朝食", "ちょうしょく", "", "名詞-普通名詞", "", "", "1.6"} << "朝食を"
        << "朝食 (名詞-普通名詞) ちょうしょく 朝食 ちょうしょく";
    // Juman's タ形 includes the た, so 歩いた is one morpheme here, where ChaSen gives 歩い for the same
    // text.
    QTest::newRow("juman verb of a part without subparts")
        << "juman" << QStringList{"歩く", "あるく", "", "動詞", "子音動詞カ行", "*", "1"} << "手紙を歩いた"
        << "歩いた (動詞:子音動詞カ行:タ形) あるいた 歩く あるいた";
}

void tst_Lexicon::entryBuildsIntoTheParserAsOneMorpheme()
{
    QFETCH(QString, dialect);
    QFETCH(QStringList, entry);
    QFETCH(QString, sentence);
    QFETCH(QString, line);

    const DictionaryDialect d = dialectOf(dialect);
    DictionaryEntry e;
    e.headword = entry[0];
    e.reading = entry[1];
    e.pron = entry[2];
    e.posNames = entry[3].split(u'-');
    e.type = entry[4];
    e.form = entry[5];
    // value() throws when the cost is refused, so rows need a cost valid for their dialect. The
    // Juman text "1.6" becomes 16.
    e.cost = parseCost(d, entry[6]).value();
    QCOMPARE(entryProblem(e), QString());

    // The tiny rule set with its dictionary in Shift-JIS and the entry appended to it.
    QTemporaryDir dir;
    const breakfast::RuleSet &set = d == DictionaryDialect::Juman ? breakfast::kJuman : breakfast::kChaSen;
    // The copy points to a folder of this test's own, so that appending the entry leaves the
    // shared rule set as it was.
    breakfast::RuleSet copy = set;
    copy.folder = dir.filePath(QStringLiteral("rules/"));
    QDir().mkpath(copy.folder);
    for (const QString &name : QDir(set.folder).entryList(QDir::Files))
        QVERIFY(QFile::copy(set.folder + name, copy.folder + name));
    const QString dic = copy.folder + copy.dictionary;
    QFile::remove(dic);
    // The dictionary is decoded, given CR LF line ends and written as Shift-JIS, whatever the
    // source file uses. The appended entry then lands in a file of one encoding.
    QVERIFY(writeFileBytes(dic, toShiftJis(toCrLf(decodeFileText(breakfast::readAll(set.folder + set.dictionary)).text)), nullptr));
    QString error;
    QVERIFY2(appendToUserDictionary(dic, entryText(d, e), &error), qPrintable(error));

    QString said;
    const QString root = dir.filePath(QStringLiteral("root/"));
    QVERIFY2(breakfast::buildParser(root, copy, &said), qPrintable(said));
    // An exit without failure is not enough: a build that reports something skipped may have left
    // the new entry out.
    QVERIFY2(!said.contains(QStringLiteral("skipped")), qPrintable(said));
    // The program's path is relative to lib, and the sentence is passed as Shift-JIS with a line
    // end, as the output is also decoded from Shift-JIS.
    const breakfast::Run run = breakfast::run(root + QStringLiteral("lib"), QStringLiteral("../bin/cbf"), {QStringLiteral("-y")},
                                              toShiftJis(sentence + QStringLiteral("\r\n")));
    QCOMPARE(run.exitCode, 0);
    const QStringList lines = fromShiftJis(run.out).split(QStringLiteral("\r\n"));
    // contains() compares whole lines, so a wrong reading, form or column fails even if the word
    // itself is there.
    QVERIFY2(lines.contains(line), qPrintable(lines.join(u'\n')));
}

void tst_Lexicon::typedTextIsChecked_data()
{
    QTest::addColumn<QString>("headword");
    QTest::addColumn<QString>("reading");
    QTest::addColumn<QString>("pron");
    QTest::addColumn<QString>("problem"); // empty: accepted

    QTest::newRow("a plain word") << "朝食" << "チョウショク" << "" << "";
    QTest::newRow("NEC special characters are Shift-JIS") << "①" << "マルイチ" << "" << "";
    QTest::newRow("empty headword") << "" << "チョウショク" << "" << "見出し語を入力してください。";
    // Blanks alone count as an empty headword and get that message, not the one about forbidden
    // characters, which is for a blank inside a word.
    QTest::newRow("headword of blanks") << "  " << "チョウショク" << "" << "見出し語を入力してください。";
    QTest::newRow("empty reading") << "朝食" << "" << "" << "読みを入力してください。";
    QTest::newRow("headword outside Shift-JIS, named")
        << "𠮷野" << "ヨシノ" << "" << "見出し語の「𠮷」(U+20BB7) は Shift-JIS にない文字です。別の字にしてください。";
    QTest::newRow("reading outside Shift-JIS, named")
        << "カフェ" << "カフé" << "" << "読みの「é」(U+00E9) は Shift-JIS にない文字です。別の字にしてください。";
    // The half-width kana before the sign are accepted, so the message has to name the first
    // character that has no Shift-JIS code, not the first of the text.
    QTest::newRow("pronunciation outside Shift-JIS")
        << "朝食" << "チョウショク" << "ﾁｮｰ€" << "発音の「€」(U+20AC) は Shift-JIS にない文字です。別の字にしてください。";
    QTest::newRow("a blank would split the entry")
        << "朝 食" << "チョウショク" << "" << "見出し語に空白、括弧、引用符、「;」、「\\」は使えません。";
    // 127 kanji of two bytes each and one ASCII letter make 255 bytes, exactly the bound. The next
    // row has 128 kanji, 256 bytes, and is refused: the limit counts bytes, not characters.
    QTest::newRow("the longest headword the analyzer looks up") << QString(127, u'漢') + u'x' << "カン" << "" << "";
    QTest::newRow("a headword longer than the analyzer looks up")
        << QString(128, u'漢') << "カン" << ""
        << "見出し語が長すぎます（Shift-JIS で 256 バイト）。解析プログラムが引ける見出し語は 255 バイト（全角で 127 文字）までです。";
    QTest::newRow("a parenthesis would end the list")
        << "朝食" << "チョウ)ショク" << "" << "読みに空白、括弧、引用符、「;」、「\\」は使えません。";
}

void tst_Lexicon::typedTextIsChecked()
{
    QFETCH(QString, headword);
    QFETCH(QString, reading);
    QFETCH(QString, pron);
    QFETCH(QString, problem);
    DictionaryEntry e;
    e.headword = headword;
    e.reading = reading;
    e.pron = pron;
    // The same valid part of speech in all rows, so that a problem can come only from the three
    // typed texts.
    e.posNames = QStringList{QStringLiteral("名詞"), QStringLiteral("一般")};
    QCOMPARE(entryProblem(e), problem);
}

void tst_Lexicon::costBounds_data()
{
    QTest::addColumn<QString>("dialect");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("cost"); // -1: refused

    // Both dialects share the bound of 65535 for the stored number. Juman counts in tenths, so
    // 6553.5 is stored as 65535 and accepted, while 6553.6 would be 65536. A text of 1.25 would be
    // 12.5 tenths, not a whole number, and is refused.
    QTest::newRow("chasen lowest") << "chasen" << "0" << qint64(0);
    QTest::newRow("chasen highest") << "chasen" << "65535" << qint64(65535);
    QTest::newRow("chasen above the analyzer's bound") << "chasen" << "65536" << qint64(-1);
    QTest::newRow("chasen negative") << "chasen" << "-1" << qint64(-1);
    QTest::newRow("chasen with a decimal") << "chasen" << "10.5" << qint64(-1);
    QTest::newRow("chasen not a number") << "chasen" << "abc" << qint64(-1);
    QTest::newRow("chasen empty") << "chasen" << "" << qint64(-1);
    QTest::newRow("juman whole weight, in tenths") << "juman" << "2" << qint64(20);
    QTest::newRow("juman one decimal") << "juman" << "1.6" << qint64(16);
    QTest::newRow("juman highest") << "juman" << "6553.5" << qint64(65535);
    QTest::newRow("juman above the bound") << "juman" << "6553.6" << qint64(-1);
    QTest::newRow("juman two decimals") << "juman" << "1.25" << qint64(-1);
}

void tst_Lexicon::costBounds()
{
    QFETCH(QString, dialect);
    QFETCH(QString, text);
    QFETCH(qint64, cost);
    const DictionaryDialect d = dialectOf(dialect);
    // A refused text gives no value, which becomes -1 here. No accepted cost is negative, so the
    // two cannot be confused.
    QCOMPARE(parseCost(d, text).value_or(-1), cost);
    // The message and the parsed value must agree: a text has a problem exactly when it gives no
    // cost.
    QCOMPARE(costProblem(d, text).isEmpty(), cost >= 0);
    if (cost >= 0) // what the form shows reads back as the same cost
        QCOMPARE(parseCost(d, costText(d, cost)).value_or(-1), cost);
}

void tst_Lexicon::userDictionaryIsCreatedThenAppendedTo()
{
    QTemporaryDir dir;
    const QString path = userDictionaryPath(dir.path());
    const QString first = QStringLiteral("(品詞 (名詞 一般)) ((見出し語 (朝食 100)) (読み チョウショク) )");
    const QString second = QStringLiteral("(品詞 (名詞 一般)) ((見出し語 (昼食 100)) (読み チュウショク) )");
    QString error;
    // No file is there yet, so the first call has to create it. The entry is passed without a line
    // end, which the function adds.
    QVERIFY2(appendToUserDictionary(path, first, &error), qPrintable(error));
    QCOMPARE(breakfast::readAll(path), toShiftJis(first) + "\r\n");
    // Bytes already there stay as they are, a stray byte and a last line without its end included.
    QVERIFY(writeFileBytes(path, breakfast::readAll(path) + "; \x80 note", nullptr));
    QVERIFY2(appendToUserDictionary(path, second, &error), qPrintable(error));
    // The unfinished last line gets its CR LF before the new entry, so that the entry does not
    // become part of the comment. The stray byte must survive, which decoding and rewriting the
    // whole file could not promise.
    QCOMPARE(breakfast::readAll(path), toShiftJis(first) + "\r\n; \x80 note\r\n" + toShiftJis(second) + "\r\n");
}

// Each row: a user dictionary kept by hand, and how the entry must be appended to it.
void tst_Lexicon::entryTakesTheDictionarysOwnEncoding_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // Both entries contain Japanese text. With ASCII alone the bytes of UTF-8 and Shift-JIS would
    // be the same, and the rows could not tell the encodings apart.
    const QString old = QStringLiteral("(品詞 (名詞 一般)) ((見出し語 (朝食 100)) (読み チョウショク) )");
    const QString added = QStringLiteral("(品詞 (名詞 一般)) ((見出し語 (昼食 100)) (読み チュウショク) )");
    QTest::newRow("UTF-8 with LF, as Debian's dictionaries") << old.toUtf8() + "\n" << (old + u'\n' + added + u'\n').toUtf8();
    QTest::newRow("UTF-8 with CR LF") << old.toUtf8() + "\r\n" << (old + QStringLiteral("\r\n") + added + QStringLiteral("\r\n")).toUtf8();
    QTest::newRow("Shift-JIS with LF") << toShiftJis(old) + "\n" << toShiftJis(old + u'\n' + added + u'\n');
    QTest::newRow("Shift-JIS with CR LF") << toShiftJis(old) + "\r\n" << toShiftJis(old + QStringLiteral("\r\n") + added + QStringLiteral("\r\n"));
}

void tst_Lexicon::entryTakesTheDictionarysOwnEncoding()
{
    QFETCH(QByteArray, before);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    const QString path = userDictionaryPath(dir.path());
    QVERIFY(writeFileBytes(path, before, nullptr));
    QString error;
    // The entry must be the same text as "added" in the data function. It goes in as a QString, so
    // the encoding and line end of the result follow from the bytes already in the file.
    QVERIFY2(appendToUserDictionary(path, QStringLiteral("(品詞 (名詞 一般)) ((見出し語 (昼食 100)) (読み チュウショク) )"), &error),
             qPrintable(error));
    QCOMPARE(breakfast::readAll(path), after);
}

// Each row: a folder below the analyzer root (or elsewhere) and whether a user dictionary
// may live there: not where every build moves the parser's folders.
void tst_Lexicon::userDictionaryFolderOutsideWhatBuildsMove_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("refused");
    QTest::newRow("lib itself") << "root/lib" << true;
    QTest::newRow("a folder in lib") << "root/lib/words" << true;
    QTest::newRow("a folder in Backup") << "root/Backup/words" << true;
    QTest::newRow("a folder of the root beside them") << "root/words" << false;
    // Comparing the paths as plain text would refuse this one, since "root/library" begins with
    // "root/lib". The check has to go by whole folder names.
    QTest::newRow("a name that only starts like lib") << "root/library" << false;
    QTest::newRow("elsewhere") << "words" << false;
}

void tst_Lexicon::userDictionaryFolderOutsideWhatBuildsMove()
{
    QFETCH(QString, folder);
    QFETCH(bool, refused);
    QTemporaryDir dir;
    // None of these folders is created, so the answer must come from the paths alone. An empty
    // text means the folder is accepted.
    const QString problem = userDictionaryFolderProblem(dir.filePath(folder), dir.filePath(QStringLiteral("root/")));
    QCOMPARE(!problem.isEmpty(), refused);
    if (refused)
        QVERIFY2(problem.startsWith(dir.filePath(folder) + QStringLiteral("\r\n")), qPrintable(problem));
}

void tst_Lexicon::userDictionaryThatCannotBeWrittenStaysAsItWas_data()
{
    QTest::addColumn<QString>("layout"); // what stands in the way
    QTest::newRow("user.dic is a folder") << "folder";
    QTest::newRow("the folder is gone") << "missing";
    QTest::newRow("the folder is a file") << "file";
}

void tst_Lexicon::userDictionaryThatCannotBeWrittenStaysAsItWas()
{
    QFETCH(QString, layout);
    QTemporaryDir dir;
    QString folder = dir.path();
    // Each layout makes the write fail through what stands at the path, not through permissions,
    // so the result is the same for any user who runs the test.
    if (layout == QLatin1String("folder"))
        QDir(folder).mkdir(kUserDictionaryName);
    else if (layout == QLatin1String("missing"))
        folder = dir.filePath(QStringLiteral("gone"));
    else {
        folder = dir.filePath(QStringLiteral("plain"));
        QVERIFY(writeFileBytes(folder, "x", nullptr));
    }
    const QString path = userDictionaryPath(folder);
    QString error;
    QVERIFY(!appendToUserDictionary(path, QStringLiteral("(品詞 (名詞 一般)) ((見出し語 (朝食 100)) (読み チョウショク) )"), &error));
    // The message begins with the full path, so the user can see which file could not be written.
    QVERIFY2(error.startsWith(path), qPrintable(error));
    // The failed call must leave things as they were: a folder named user.dic is still a folder,
    // and in the other layouts none has been made.
    QCOMPARE(QFileInfo(path).isDir(), layout == QLatin1String("folder"));
    QVERIFY(!QFileInfo(path).isFile());
    // The plain file standing where the folder should be must keep its single byte.
    if (layout == QLatin1String("file"))
        QCOMPARE(breakfast::readAll(folder), QByteArray("x"));
}

void tst_Lexicon::projectGainsTheDictionaryOnce_data()
{
    QTest::addColumn<QString>("before");
    // Empty when nothing is to be added, and the tree must then stay as it was.
    QTest::addColumn<QString>("after");

    const QString user = QStringLiteral("/u/words@2|user.dic@3");
    QTest::newRow("no tree: the root made") << "" << "辞書ファイル@1|" + user;
    QTest::newRow("an empty root: its placeholder goes") << "辞書ファイル@1|なし@4" << "辞書ファイル@1|" + user;
    QTest::newRow("another folder: the user's after it")
        << "辞書ファイル@1|/d@2|tiny.dic@3" << "辞書ファイル@1|/d@2|tiny.dic@3|" + user;
    // The file goes in as the last one of its folder, before the next folder at level 2. No second
    // node is made for the folder.
    QTest::newRow("the folder there: the file under it")
        << "辞書ファイル@1|/u/words@2|names.dic@3|/d@2|tiny.dic@3"
        << "辞書ファイル@1|/u/words@2|names.dic@3|user.dic@3|/d@2|tiny.dic@3";
    QTest::newRow("under the first root only")
        << "辞書ファイル@1|/d@2|tiny.dic@3|index.dif@1|/e@2|e.dic@3"
        << "辞書ファイル@1|/d@2|tiny.dic@3|" + user + "|index.dif@1|/e@2|e.dic@3";
    // The files directly below the root, without a folder, are kept in their place, and the new
    // folder goes in at the end of that root, before index.dif.
    QTest::newRow("entries the form's reading stops before stay")
        << "辞書ファイル@1|a.dic@3|b.dic@3|/d@2|tiny.dic@3|index.dif@1|/e@2|e.dic@3"
        << "辞書ファイル@1|a.dic@3|b.dic@3|/d@2|tiny.dic@3|" + user + "|index.dif@1|/e@2|e.dic@3";
    QTest::newRow("there already, under another root")
        << "辞書ファイル@1|/d@2|tiny.dic@3|index.dif@1|" + user << "";
}

void tst_Lexicon::projectGainsTheDictionaryOnce()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    const QString folder = QStringLiteral("/u/words");

    ProjectFileContent project;
    project.date = QStringLiteral("2026/12/21");
    project.ruleSource = QStringLiteral("/r/");
    project.ruleFiles = {"/r/rc", "/r/g", "/r/c", "/r/k", "/r/f"};
    project.nodes = nodesFrom(before);
    // Returns whether the tree was changed, so false stands for a dictionary the project already
    // names.
    const bool added = addUserDictionary(project, folder, kUserDictionaryName);
    QCOMPARE(added, !after.isEmpty());
    QCOMPARE(nodesText(project.nodes), after.isEmpty() ? before : after);
    // A second word adds nothing more.
    const QList<ProjectNode> once = project.nodes;
    // Repeats the call on the changed tree, as a second word would. It must report no change and
    // leave each node as it was.
    QVERIFY(!addUserDictionary(project, folder, kUserDictionaryName));
    QCOMPARE(project.nodes, once);

    // The build reads it from the file as one of its dictionaries.
    QTemporaryDir dir;
    const QString file = dir.filePath(kProjectFileName);
    QString error;
    QVERIFY2(writeProjectFile(file, project, &error), qPrintable(error));
    // Reads the file the way a build does, so the nodes are also proved to be written in a form
    // that gives the dictionary back once. This holds too for the row where it was already named
    // under another root.
    const ParserProject built = readParserProject(file);
    QCOMPARE(built.dictionaries.count({kUserDictionaryName, folder}), 1);
}

// No widgets are used here, so a QCoreApplication is enough and the test runs without a display.
QTEST_GUILESS_MAIN(tst_Lexicon)
#include "tst_lexicon.moc"
