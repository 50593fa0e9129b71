// The counts of the corpus windows on small outputs whose answers are worked out by hand:
// what is a word, the -ab solutions counted once, the units and their ties, the part-of-speech
// filter, the hits of a query and their order, the collocates and their scores.
#include "corpus/Concordance.h"
#include "corpus/ListExport.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Three sentences, asked for with -ab2. The first has a second solution that reads 今日 as
// コンニチ; the second's second cuts 良く otherwise; the third has only one, and holds an
// unknown word, a full-width blank kept as a word and an EOS line.
//   t0 今日 t1 は t2 良い t3 天気 t4 。 | t5 良く t6 走っ t7 た t8 。 | t9 ソルヴァンタ t10 は t11 天気
const QString kOutput = QStringLiteral(
    "accumulated cost = 100\r\n"
    "今日 (名詞-副詞可能) キョウ 今日 キョー\r\n"
    "は (助詞-係助詞) ハ は ワ\r\n"
    "良い (形容詞-自立:形容詞・アウオ段:基本形) ヨイ 良い ヨイ\r\n"
    "天気 (名詞-一般) テンキ 天気 テンキ\r\n"
    "。 (記号-句点) 。 。 。\r\n"
    "accumulated cost = 120\r\n"
    "今日 (名詞-副詞可能) コンニチ 今日 コンニチ\r\n"
    "は (助詞-係助詞) ハ は ワ\r\n"
    "良い (形容詞-自立:形容詞・アウオ段:基本形) ヨイ 良い ヨイ\r\n"
    "天気 (名詞-一般) テンキ 天気 テンキ\r\n"
    "。 (記号-句点) 。 。 。\r\n"
    "accumulated cost = 90\r\n"
    "良く (形容詞-自立:形容詞・アウオ段:連用テ接続) ヨク 良い ヨク\r\n"
    "走っ (動詞-自立:五段・ラ行:連用タ接続) ハシッ 走る ハシッ\r\n"
    "た (助動詞:特殊・タ:基本形) タ た タ\r\n"
    "。 (記号-句点) 。 。 。\r\n"
    "accumulated cost = 95\r\n"
    "良 未定義語 (漢字)\r\n"
    "く (動詞-非自立:五段・カ行:連用形) ク く ク\r\n"
    "走っ (動詞-自立:五段・ラ行:連用タ接続) ハシッ 走る ハシッ\r\n"
    "た (助動詞:特殊・タ:基本形) タ た タ\r\n"
    "。 (記号-句点) 。 。 。\r\n"
    "accumulated cost = 50\r\n"
    "ソルヴァンタ 未定義語 (カタカナ)\r\n"
    "　 (記号-空白) 　 　 　\r\n"
    "は (助詞-係助詞) ハ は ワ\r\n"
    "天気 (名詞-一般) テンキ 天気 テンキ\r\n"
    "EOS\r\n");

// `solutions` is the number of solutions asked for per sentence. With 2, the five blocks of
// kOutput become three sentences and the second solutions are dropped; with 1, the same blocks are
// five sentences.
CorpusWords fixture(int solutions = 2)
{
    CorpusWords words;
    words.addOutput(QStringLiteral("fixture"), *indexOutput(kOutput), solutions);
    return words;
}

// A list as text: "rank word/pos count" per row, rows joined by "; ".
QString picture(const CorpusWords &words, const FrequencyList &list)
{
    // The part of speech is left out with its slash when the unit has none: "1 は/助詞-係助詞 2" for
    // lemmas, "1 は 2" for surfaces. A whole list fits into one comparison this way, with ranks and
    // order.
    QStringList rows;
    for (const FrequencyRow &r : list.rows) {
        QString row = QString::number(r.rank) + u' ' + list.wordText(words, r).toString();
        if (!list.posText(words, r).isEmpty())
            row += u'/' + list.posText(words, r).toString();
        rows << row + u' ' + QString::number(r.count);
    }
    return rows.join(QStringLiteral("; "));
}

QStringList keys(const CorpusWords &words, const std::vector<ConcordanceHit> &hits)
{
    // A hit becomes the index of its first token and its words run together: "2:良い天気。" begins at
    // t2 and covers three tokens.
    QStringList k;
    for (const ConcordanceHit &h : hits)
        k << QString::number(h.token) + u':' + keyText(words, h);
    return k;
}

FieldCondition exact(const QString &text)
{
    // On a part of speech, exact means whole levels: 名詞 also takes 名詞-一般, but 名 takes nothing.
    return {MatchKind::Exact, text};
}

FieldCondition prefix(const QString &text)
{
    // A prefix compares characters and pays no heed to levels, so 名 takes every noun here.
    return {MatchKind::Prefix, text};
}

QueryPosition withPos(FieldCondition c)
{
    // The fields that are not set put no condition on the word; a position with none set stands
    // for any word.
    QueryPosition p;
    p.pos = std::move(c);
    return p;
}

QueryPosition withSurface(FieldCondition c)
{
    // The surface is the form as written in the text, so 良い does not find 良く.
    QueryPosition p;
    p.surface = std::move(c);
    return p;
}

QueryPosition withBase(FieldCondition c)
{
    // The base form is shared by the conjugated forms: 良い finds both 良い and 良く.
    QueryPosition p;
    p.base = std::move(c);
    return p;
}

} // namespace

// The data tables carry these types in QVariant, which needs them declared as metatypes, at global
// scope and before addColumn and QFETCH use them.
Q_DECLARE_METATYPE(CountUnit)
Q_DECLARE_METATYPE(ConcordanceQuery)
Q_DECLARE_METATYPE(HitSort)

class tst_CorpusCounts : public QObject {
    Q_OBJECT
private slots:
    void wordsOfAnOutput();
    void frequencyList_data();
    void frequencyList();
    void resultRowFindsItsListRow_data();
    void resultRowFindsItsListRow();
    void filesAWordOccursIn();
    void shownRowsByTextAndCount();
    void typedQuery_data();
    void typedQuery();
    void queryHits_data();
    void queryHits();
    void hitsSortedByNeighbours_data();
    void hitsSortedByNeighbours();
    void contextStopsAtTheFile();
    void collocateScores_data();
    void collocateScores();
    void sentenceFoundInItsText();
    void exportNamesACharacterShiftJisLacks();
    void exportAsUtf8WithByteOrderMark();
};

void tst_CorpusCounts::wordsOfAnOutput()
{
    const CorpusWords words = fixture();
    // Cost lines, the second solutions, the blank word and EOS are no words.
    QCOMPARE(words.tokens.size(), size_t(12));
    // Five blocks, of which the two second solutions are left out. The words are 5 + 4 + 3 = 12.
    QCOMPARE(words.sentences.size(), size_t(3));
    // Tokens are numbered through the corpus. The first sentence has t0 to t4, the second t5 to
    // t8, so the third begins at 9.
    QCOMPARE(words.sentences[1].firstToken, 5u);
    QCOMPARE(words.sentences[2].firstToken, 9u);
    const CorpusToken &unknown = words.tokens[9];
    // An unknown word has its character class in brackets where others have their part of speech;
    // the two are joined like levels. The line gives no base form, so the surface serves as one.
    QCOMPARE(words.pool.text(unknown.pos), u"未定義語-カタカナ");
    QCOMPARE(words.pool.text(unknown.base), u"ソルヴァンタ");
    QCOMPARE(words.pool.text(words.tokens[5].base), u"良い");
    // What follows the first colon, the conjugation type and form, is not part of the part of
    // speech. Otherwise 良い and 良く would be different lemmas.
    QCOMPARE(words.pool.text(words.tokens[5].pos), u"形容詞-自立");
    // A part of speech with a single level stays without a dash.
    QCOMPARE(words.pool.text(words.tokens[7].pos), u"助動詞");
    // The deepest names here have two levels, such as 名詞-一般.
    QCOMPARE(words.maxPosDepth(), 2);
    // Asked for one solution, every block is a sentence of its own.
    QCOMPARE(fixture(1).sentences.size(), size_t(5));
}

void tst_CorpusCounts::frequencyList_data()
{
    // A CountUnit is the field, whether the part of speech is added to it, and the number of
    // levels kept, where 0 keeps the whole name. CountUnit{} is the lemma: the base form with its
    // whole part of speech.
    QTest::addColumn<CountUnit>("unit");
    QTest::addColumn<QStringList>("excluded");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<qint64>("counted");

    // Equal counts share a rank and the next rank skips them: four rows with 2 are rank 1, so the
    // rows with 1 begin at rank 5. Within a tie the order is by character code, so た (U+305F)
    // comes before ソ (U+30BD) and 今 (U+4ECA).
    QTest::newRow("lemmas: conjugated forms together, ties by their text")
        << CountUnit{} << QStringList()
        << "1 。/記号-句点 2; 1 は/助詞-係助詞 2; 1 天気/名詞-一般 2; 1 良い/形容詞-自立 2; "
           "5 た/助動詞 1; 5 ソルヴァンタ/未定義語-カタカナ 1; 5 今日/名詞-副詞可能 1; 5 走る/動詞-自立 1"
        << qint64(12);
    // 良い and 良く now have a row each, so only three rows reach 2 and the others start at rank 4:
    // 3·2 + 6·1 = 12.
    QTest::newRow("surfaces: conjugated forms apart")
        << CountUnit{UnitField::Surface, false, 0} << QStringList()
        << "1 。 2; 1 は 2; 1 天気 2; 4 た 1; 4 ソルヴァンタ 1; 4 今日 1; 4 良い 1; 4 良く 1; 4 走っ 1" << qint64(12);
    // コンニチ stands only in a second solution and must not appear. The unknown word has no reading
    // and is listed as *.
    QTest::newRow("readings of the best solution only")
        << CountUnit{UnitField::Reading, false, 0} << QStringList()
        << "1 。 2; 1 テンキ 2; 1 ハ 2; 4 * 1; 4 キョウ 1; 4 タ 1; 4 ハシッ 1; 4 ヨイ 1; 4 ヨク 1" << qint64(12);
    // 今日 and the two 天気 fall together under 名詞, which gives 3.
    QTest::newRow("parts of speech at the top level")
        << CountUnit{UnitField::Pos, false, 1} << QStringList()
        << "1 名詞 3; 2 助詞 2; 2 形容詞 2; 2 記号 2; 5 助動詞 1; 5 動詞 1; 5 未定義語 1" << qint64(12);
    QTest::newRow("whole parts of speech")
        << CountUnit{UnitField::Pos, false, 0} << QStringList()
        << "1 助詞-係助詞 2; 1 名詞-一般 2; 1 形容詞-自立 2; 1 記号-句点 2; 5 助動詞 1; 5 動詞-自立 1; "
           "5 名詞-副詞可能 1; 5 未定義語-カタカナ 1"
        << qint64(12);
    // Leaving out 記号 takes the two 。 away, hence 10. The level applies to the added part of
    // speech, not to the base form.
    QTest::newRow("base forms with the top level of their part of speech")
        << CountUnit{UnitField::Base, true, 1} << QStringList{QStringLiteral("記号")}
        << "1 は/助詞 2; 1 天気/名詞 2; 1 良い/形容詞 2; 4 た/助動詞 1; 4 ソルヴァンタ/未定義語 1; 4 今日/名詞 1; 4 走る/動詞 1"
        << qint64(10);
    // The ranks are given after the filter: 天気 is alone at 1, although は and 。 have the same count
    // in the unfiltered list.
    QTest::newRow("記号 and 助詞 left out, surfaces")
        << CountUnit{UnitField::Surface, false, 0} << QStringList{QStringLiteral("記号"), QStringLiteral("助詞")}
        << "1 天気 2; 2 た 1; 2 ソルヴァンタ 1; 2 今日 1; 2 良い 1; 2 良く 1; 2 走っ 1" << qint64(8);
    // The filter looks at a word's whole part of speech even when the unit shows its top level.
    // The two 天気 and the unknown word go, 今日 stays as the one 名詞: 12 − 3 = 9.
    QTest::newRow("a level below leaves its siblings: 名詞-一般 out, 名詞-副詞可能 in")
        << CountUnit{UnitField::Pos, false, 1} << QStringList{QStringLiteral("名詞-一般"), QStringLiteral("未定義語")}
        << "1 助詞 2; 1 形容詞 2; 1 記号 2; 4 助動詞 1; 4 動詞 1; 4 名詞 1" << qint64(9);
    // An excluded name has to match whole levels, so 名 is not taken for the beginning of 名詞.
    QTest::newRow("a name that only begins like a part of speech leaves nothing out")
        << CountUnit{UnitField::Pos, false, 1} << QStringList{QStringLiteral("名")}
        << "1 名詞 3; 2 助詞 2; 2 形容詞 2; 2 記号 2; 5 助動詞 1; 5 動詞 1; 5 未定義語 1" << qint64(12);
}

void tst_CorpusCounts::frequencyList()
{
    QFETCH(CountUnit, unit);
    QFETCH(QStringList, excluded);
    QFETCH(QString, expected);
    QFETCH(qint64, counted);
    const CorpusWords words = fixture();
    // The filter only decides what is counted; `words` stays whole and serves every row of the
    // table.
    const FrequencyList list = countUnits(words, unit, PosFilter{excluded});
    QCOMPARE(picture(words, list), expected);
    QCOMPARE(list.counted, counted);
    QCOMPARE(list.morphemes, qint64(12)); // the per-million base stays the whole corpus
    QCOMPARE(list.sentences, qint64(3));
    // Every counted token points at its row.
    qint64 pointed = 0;
    // A token that the filter left out has kNone instead of a row index. With 記号 excluded, 10 of
    // the 12 tokens point at a row.
    for (quint32 t = 0; t < list.rowOf.size(); ++t)
        if (list.rowOf[t] != WordPool::kNone) {
            ++pointed;
            QVERIFY(list.rowOf[t] < list.rows.size());
        }
    QCOMPARE(pointed, counted);
}

void tst_CorpusCounts::resultRowFindsItsListRow_data()
{
    // The line is written as the analyzer puts it into a result, and has to lead to the row that
    // the chosen unit gives that word.
    QTest::addColumn<QString>("line");
    QTest::addColumn<CountUnit>("unit");
    QTest::addColumn<QString>("expected"); // the row's word and count, or "none"
    const QString yoku = QStringLiteral("良く (形容詞-自立:形容詞・アウオ段:連用テ接続) ヨク 良い ヨク");
    // The lemma row of 良い counts 良い at t2 and 良く at t5.
    QTest::newRow("a conjugated form, by lemma") << yoku << CountUnit{} << "良い 2";
    QTest::newRow("a conjugated form, by surface") << yoku << CountUnit{UnitField::Surface, false, 0} << "良く 1";
    QTest::newRow("a conjugated form, by part of speech") << yoku << CountUnit{UnitField::Pos, false, 1} << "形容詞 2";
    QTest::newRow("an unknown word") << QStringLiteral("ソルヴァンタ 未定義語 (カタカナ)") << CountUnit{} << "ソルヴァンタ 1";
    // The word can be read from its line but was not counted, because its block is a second
    // solution. No row is the right answer, not a row with count 0.
    QTest::newRow("a word of a second solution only") << QStringLiteral("く (動詞-非自立:五段・カ行:連用形) ク く ク")
                                                      << CountUnit{} << "none";
    // This line is no word at all, so the lookup already ends at wordOfLine().
    QTest::newRow("a cost line") << QStringLiteral("accumulated cost = 90") << CountUnit{} << "none";
}

void tst_CorpusCounts::resultRowFindsItsListRow()
{
    QFETCH(QString, line);
    QFETCH(CountUnit, unit);
    QFETCH(QString, expected);
    const CorpusWords words = fixture();
    const FrequencyList list = countUnits(words, unit);
    WordFields word;
    // wordOfLine() fills `word` only for a line that holds a word, so the list is asked only after
    // it has succeeded.
    const quint32 row = wordOfLine(line, word) ? list.rowOfWord(words, word) : WordPool::kNone;
    // kNone has to be sorted out first: it is a mark and not an index into the rows.
    QCOMPARE(row == WordPool::kNone ? QStringLiteral("none")
                                    : list.wordText(words, list.rows[row]).toString() + u' ' +
                                          QString::number(list.rows[row].count),
             expected);
}

void tst_CorpusCounts::filesAWordOccursIn()
{
    CorpusWords words = fixture();
    // The second output goes into the same corpus: its two words are t12 and t13, its one sentence
    // the fourth.
    words.addOutput(QStringLiteral("second"),
                    *indexOutput(QStringLiteral("accumulated cost = 10\r\n天気 (名詞-一般) テンキ 天気 テンキ\r\n"
                                                "天気 (名詞-一般) テンキ 天気 テンキ\r\n")),
                    2);
    const FrequencyList list = countUnits(words, CountUnit{});
    QCOMPARE(list.files, qint64(2));
    QCOMPARE(list.morphemes, qint64(14));
    // With 2 + 2 occurrences 天気 now leads alone; before, it shared rank 1 with three others.
    QCOMPARE(list.wordText(words, list.rows[0]), u"天気");
    QCOMPARE(list.rows[0].count, qint64(4));
    // Files are counted once however often the word occurs in them: 天気 stands twice in both and
    // gets 2, not 4.
    QCOMPARE(list.rows[0].files, 2u);
    QCOMPARE(list.rows[1].files, 1u);
    // The count times a million over the words of the whole corpus: 4 · 1000000 / 14, about
    // 285714.3.
    QCOMPARE(list.perMillion(list.rows[0]), 4e6 / 14);
    // Sentences are numbered through the corpus, and the fixture has taken 0 to 2.
    QCOMPARE(words.files[1].firstSentence, 3u);
}

void tst_CorpusCounts::shownRowsByTextAndCount()
{
    const CorpusWords words = fixture();
    const FrequencyList list = countUnits(words, CountUnit{});
    // shownRows() returns indices into list.rows, so a filtered view keeps the order and the ranks
    // of the full list.
    auto shown = [&](const QString &text, qint64 min) {
        QStringList out;
        for (quint32 i : shownRows(words, list, text, min))
            out << list.wordText(words, list.rows[i]).toString();
        return out.join(u' ');
    };
    QCOMPARE(shown(QString(), 2), QStringLiteral("。 は 天気 良い"));
    // No word here contains 名詞, so both rows are found through their part of speech. 天気 comes
    // first with its count of 2.
    QCOMPARE(shown(QStringLiteral("名詞"), 1), QStringLiteral("天気 今日")); // by the part of speech too
    // Both conditions must hold: 走る matches the text but occurs once.
    QCOMPARE(shown(QStringLiteral("走"), 2), QString());
    // The listed word is the base form 走る, though the corpus has only 走っ. A minimum of 0 shuts
    // nothing out.
    QCOMPARE(shown(QStringLiteral("走"), 0), QStringLiteral("走る"));
}

void tst_CorpusCounts::typedQuery_data()
{
    // One column holds both kinds of outcome: the hits as keys() writes them, or a single entry
    // that begins with "error:".
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected"); // the hits, or the error's start
    QTest::newRow("two positions") << "[品詞=名詞] [表層形=は]" << QStringList{"0:今日は"};
    // Conditions separated by a comma apply to the same word, and both must hold. The star at the
    // end makes a prefix of the value.
    QTest::newRow("two conditions in one, a prefix") << "[品詞=形容詞, 基本=良*]" << QStringList{"2:良い", "5:良く"};
    // A word without brackets is a surface, [] is any word, and a full-width blank separates
    // positions as a half-width one does.
    QTest::newRow("bare surfaces and any word") << "良い　[] 。" << QStringList{"2:良い天気。"};
    QTest::newRow("full-width brackets") << "［読み=テンキ］" << QStringList{"3:天気", "11:天気"};
    QTest::newRow("a reading prefix") << "[読み=ヨ*]" << QStringList{"2:良い", "5:良く"};
    QTest::newRow("an unknown field") << "[活用=基本形]" << QStringList{"error:「活用」"};
    QTest::newRow("an open bracket") << "[品詞=名詞" << QStringList{"error:「[」"};
    // Five positions are the most a query may have; the sixth is an error and is not cut off.
    QTest::newRow("six positions") << "[] [] [] [] [] []" << QStringList{"error:検索できるのは 5 語"};
    // Blanks alone, full-width or half-width, make no position.
    QTest::newRow("nothing") << "　 " << QStringList{"error:検索する語"};
}

void tst_CorpusCounts::typedQuery()
{
    QFETCH(QString, text);
    QFETCH(QStringList, expected);
    const CorpusWords words = fixture();
    ConcordanceQuery query;
    QString error;
    if (!parseQuery(text, query, &error)) {
        // mid(6) drops "error:", and the rest must begin the message. If a query that should have
        // hits fails to parse, its expected list lacks that mark and the check fails too.
        QVERIFY2(expected.size() == 1 && expected[0].startsWith("error:") && error.startsWith(expected[0].mid(6)),
                 qPrintable(error));
        return;
    }
    QCOMPARE(keys(words, findHits(words, query)), expected);
}

void tst_CorpusCounts::queryHits_data()
{
    QTest::addColumn<ConcordanceQuery>("query");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("a part of speech holds those below it")
        << ConcordanceQuery{{withPos(exact(QStringLiteral("名詞")))}} << QStringList{"0:今日", "3:天気", "11:天気"};
    QTest::newRow("a part of speech below")
        << ConcordanceQuery{{withPos(exact(QStringLiteral("名詞-一般")))}} << QStringList{"3:天気", "11:天気"};
    // Together with the two rows before it this fixes exact matching: 名詞 and 名詞-一般 are whole
    // levels, 名 is none.
    QTest::newRow("an exact part of speech is no prefix of a name")
        << ConcordanceQuery{{withPos(exact(QStringLiteral("名")))}} << QStringList{};
    QTest::newRow("a part of speech as a prefix")
        << ConcordanceQuery{{withPos(prefix(QStringLiteral("名")))}} << QStringList{"0:今日", "3:天気", "11:天気"};
    QTest::newRow("a base form finds its conjugated forms")
        << ConcordanceQuery{{withBase(exact(QStringLiteral("良い")))}} << QStringList{"2:良い", "5:良く"};
    QTest::newRow("a surface prefix") << ConcordanceQuery{{withSurface(prefix(QStringLiteral("良")))}}
                                      << QStringList{"2:良い", "5:良く"};
    QTest::newRow("a noun then は") << ConcordanceQuery{{withPos(exact(QStringLiteral("名詞"))), withSurface(exact("は"))}}
                                   << QStringList{"0:今日は"};
    // The full-width blank between the two in the output is no token, so they are neighbours, t9
    // and t10.
    QTest::newRow("an unknown word then は")
        << ConcordanceQuery{{withPos(exact(QStringLiteral("未定義語"))), withSurface(exact("は"))}}
        << QStringList{"9:ソルヴァンタは"};
    // 。 at t4 and 良く at t5 are neighbours in the corpus but belong to different sentences.
    QTest::newRow("not across a sentence's end")
        << ConcordanceQuery{{withSurface(exact(QStringLiteral("。"))), withSurface(exact(QStringLiteral("良く")))}}
        << QStringList{};
    // The hit begins at the free position, one word before 天気: t2 and t10.
    QTest::newRow("any, then a base form")
        << ConcordanceQuery{{QueryPosition{}, withBase(exact(QStringLiteral("天気")))}}
        << QStringList{"2:良い天気", "10:は天気"};
    // Of the sentences with 5, 4 and 3 words only the first has room for five positions, and
    // exactly once.
    QTest::newRow("five positions") << ConcordanceQuery{std::vector<QueryPosition>(5)}
                                    << QStringList{"0:今日は良い天気。"};
    // The search refuses this by itself, without the parser of typed queries, and returns no hits.
    QTest::newRow("six positions are refused") << ConcordanceQuery{std::vector<QueryPosition>(6)} << QStringList{};
    // An empty query finds nothing, not everything.
    QTest::newRow("no position") << ConcordanceQuery{} << QStringList{};
}

void tst_CorpusCounts::queryHits()
{
    QFETCH(ConcordanceQuery, query);
    QFETCH(QStringList, expected);
    const CorpusWords words = fixture();
    QCOMPARE(keys(words, findHits(words, query)), expected);
}

void tst_CorpusCounts::hitsSortedByNeighbours_data()
{
    QTest::addColumn<HitSort>("by");
    QTest::addColumn<QStringList>("expected");
    // The nouns: 今日 (nothing before, は after), 天気 (良い before, 。 after), 天気 (は before,
    // nothing after: its file ends). Nothing sorts first.
    QTest::newRow("corpus") << HitSort::Corpus << QStringList{"0:今日", "3:天気", "11:天気"};
    QTest::newRow("key") << HitSort::Key << QStringList{"0:今日", "3:天気", "11:天気"};
    // Nothing, then 。 (U+3002), then は (U+306F): t11, t3, t0.
    QTest::newRow("first right") << HitSort::Right1 << QStringList{"11:天気", "3:天気", "0:今日"};
    // Nothing for t0, then は before t11, then 良い (U+826F) before t3.
    QTest::newRow("first left") << HitSort::Left1 << QStringList{"0:今日", "11:天気", "3:天気"};
    // Two to the left: nothing, は, ソルヴァンタ (ソ U+30BD after は U+306F).
    QTest::newRow("second left") << HitSort::Left2 << QStringList{"0:今日", "3:天気", "11:天気"};
    // Three to the right: 天気, 良く, nothing.
    QTest::newRow("third right") << HitSort::Right3 << QStringList{"11:天気", "0:今日", "3:天気"};
}

void tst_CorpusCounts::hitsSortedByNeighbours()
{
    QFETCH(HitSort, by);
    QFETCH(QStringList, expected);
    const CorpusWords words = fixture();
    std::vector<ConcordanceHit> hits = findHits(words, ConcordanceQuery{{withPos(exact(QStringLiteral("名詞")))}});
    std::reverse(hits.begin(), hits.end()); // the sort does not lean on the order it is given
    // The row for the key sorts twice. The first sort puts the hits into corpus order, so the
    // second has a known order to preserve.
    sortHits(words, hits, by == HitSort::Key ? HitSort::Corpus : by);
    // The two 天気 have equal keys; t3 stays before t11 only if the sort leaves equal hits in the
    // order it found them.
    if (by == HitSort::Key)
        sortHits(words, hits, HitSort::Key); // 今日 (U+4ECA) before 天気 (U+5929), stable between the two
    QCOMPARE(keys(words, hits), expected);
}

void tst_CorpusCounts::contextStopsAtTheFile()
{
    CorpusWords words = fixture();
    words.addOutput(QStringLiteral("second"),
                    *indexOutput(QStringLiteral("accumulated cost = 10\r\n雨 (名詞-一般) アメ 雨 アメ\r\n")), 2);
    // The nouns t0, t3 and t11 of the fixture, and 雨, which is t12 in the second file.
    const std::vector<ConcordanceHit> hits = findHits(words, ConcordanceQuery{{withPos(exact(QStringLiteral("名詞")))}});
    QCOMPARE(hits.size(), size_t(4));
    // The three words before t11 are t8, t9 and t10. The context crosses the sentence's end, but
    // the blank between t9 and t10 does not use up one of the three.
    QCOMPARE(leftContext(words, hits[2], 3), QStringLiteral("。ソルヴァンタは")); // the blank word is none
    // t11 is the last word of its file. 雨 follows it in the token array and must not be shown, as
    // the files have no text in common.
    QCOMPARE(rightContext(words, hits[2], 3), QString());
    // The same limit on the other side: t11 lies before 雨 in the array but in another file.
    QCOMPARE(leftContext(words, hits[3], 3), QString());
    QCOMPARE(rightContext(words, hits[1], 3), QStringLiteral("。良く走っ")); // over the sentence's end
    // The file's name comes first; the key stands between the left and right context, which are
    // both empty for a file of one word.
    QCOMPARE(concordanceFields(words, hits[3], 3, true),
             (QStringList{QStringLiteral("second"), QStringLiteral("1"), QString(), QStringLiteral("雨"), QString()}));
}

void tst_CorpusCounts::collocateScores_data()
{
    QTest::addColumn<ConcordanceQuery>("query");
    QTest::addColumn<int>("span");
    QTest::addColumn<qint64>("window");
    QTest::addColumn<QString>("collocate");
    QTest::addColumn<qint64>("together");
    QTest::addColumn<double>("mi");
    QTest::addColumn<double>("ll");

    // 天気 at t3 and t11, one to each side: 良い, 。 and は, the file ending after t11. N = 12,
    // W = 3, F = 2, O = 1: E = 3·2/12 = 0.5, MI = log2(1/0.5) = 1; the table 1 2 / 1 8 with
    // expected 0.5 2.5 / 1.5 7.5 gives G² = 2(ln 2 + 2 ln 0.8 + ln(2/3) + 8 ln(16/15)) = 0.715406.
    const ConcordanceQuery weather{{withBase(exact(QStringLiteral("天気")))}};
    QTest::newRow("one each side") << weather << 1 << qint64(3) << QStringLiteral("良い") << qint64(1) << 1.0 << 0.7154063;
    // The nouns at t0, t3, t11, three each side: t1 and t2 lie in the spans of t0 and t3 and
    // count once; the hits are none. W = 8 (t1 t2 t4 t5 t6 t8 t9 t10); は: O = 2, F = 2:
    // E = 8·2/12, MI = log2(1.5) = 0.584963; table 2 6 / 0 4, expected 4/3 20/3 / 2/3 10/3.
    const ConcordanceQuery nouns{{withPos(exact(QStringLiteral("名詞")))}};
    // The log-likelihood from that table: 2(2 ln 1.5 + 6 ln 0.9 + 4 ln 1.2) = 1.816107. The cell
    // with 0 adds nothing and must not reach the logarithm.
    QTest::newRow("spans that overlap") << nouns << 3 << qint64(8) << QStringLiteral("は") << qint64(2) << 0.5849625
                                        << 1.8161067;
}

void tst_CorpusCounts::collocateScores()
{
    QFETCH(ConcordanceQuery, query);
    QFETCH(int, span);
    QFETCH(qint64, window);
    QFETCH(QString, collocate);
    QFETCH(qint64, together);
    QFETCH(double, mi);
    QFETCH(double, ll);
    const CorpusWords words = fixture();
    // The unfiltered lemma list gives each collocate its row and its total in the corpus, the F of
    // the formulas.
    const FrequencyList list = countUnits(words, CountUnit{});
    const CollocateTable table = findCollocates(words, list, findHits(words, query), span);
    QCOMPARE(table.windowTokens, window);
    QCOMPARE(table.corpusTokens, qint64(12));
    qint64 sum = 0;
    const Collocate *found = nullptr;
    for (const Collocate &c : table.rows) {
        // Every word of the window belongs to one row of the unfiltered list, so the rows together
        // must add up to the window. A word counted from two overlapping spans would make the sum
        // too large.
        sum += c.together;
        // Checked for the span of 1 alone, where the hits are the two 天気 and no other 天気 exists
        // that could be a neighbour.
        QVERIFY2(list.wordText(words, list.rows[c.row]) != u"天気" || span > 1, "the hit itself is no collocate");
        if (list.wordText(words, list.rows[c.row]) == collocate)
            found = &c;
    }
    QCOMPARE(sum, window);
    // Must hold before the pointer is used below. It points into table.rows, which is not changed
    // after the loop.
    QVERIFY(found);
    QCOMPARE(found->together, together);
    QCOMPARE(found->total, qint64(2));
    // The expected scores are written with seven decimals, so they are compared within a millionth
    // and not for equality.
    QVERIFY(qAbs(found->mi - mi) < 1e-6);
    QVERIFY(qAbs(found->ll - ll) < 1e-6);
    // The rows come with the highest log-likelihood first; equal scores may stand side by side.
    for (size_t i = 1; i < table.rows.size(); ++i)
        QVERIFY(table.rows[i - 1].ll >= table.rows[i].ll);
}

void tst_CorpusCounts::sentenceFoundInItsText()
{
    // The analyzer passes over line ends, half-width blanks and tabs: positions count the rest.
    const QString text = QStringLiteral("今日は 良い天気。\r\n\t良く走った。");
    // Eight positions are 今日は良い天気。 without the blank. The span in the text is nine characters long
    // because the blank lies inside it; its second value is the end, one past the last character.
    const auto first = textSpanOfPositions(text, 0, 8);
    QCOMPARE(text.mid(first.first, first.second - first.first), QStringLiteral("今日は 良い天気。"));
    // Position 8 is the 良 of the second line: the line end and the tab before it are neither
    // counted nor part of the span.
    const auto second = textSpanOfPositions(text, 8, 6);
    QCOMPARE(text.mid(second.first, second.second - second.first), QStringLiteral("良く走った。"));
    // The text has 14 positions in all. A start beyond them gives the end of the text and no index
    // outside it.
    const auto beyond = textSpanOfPositions(text, 40, 2);
    QCOMPARE(beyond.first, text.size());
}

void tst_CorpusCounts::exportNamesACharacterShiftJisLacks()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    // The file exists with other content beforehand, so a refused export that had already opened
    // it for writing would be noticed.
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("old");
    old.close();
    const QString text = delimitedText({QStringLiteral("語"), QStringLiteral("頻度")},
                                       {{QStringLiteral("天気"), QStringLiteral("2")}, {QStringLiteral("𠮷"), QStringLiteral("1")}});
    QString error;
    QVERIFY(!writeDelimitedText(path, text, ExportEncoding::ShiftJis, &error));
    QVERIFY2(error.contains(QStringLiteral("𠮷")) && error.contains(QStringLiteral("3 行目")), qPrintable(error));
    QFile kept(path);
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), QByteArray("old")); // nothing changed on disk

    const QString plain = delimitedText({QStringLiteral("語")}, {{QStringLiteral("天気")}});
    // The same path without that character: now the old content is replaced as a whole.
    QVERIFY(writeDelimitedText(path, plain, ExportEncoding::ShiftJis, &error));
    QFile written(path);
    QVERIFY(written.open(QIODevice::ReadOnly));
    // 語 is 8C EA, 天 is 93 56 and 気 is 8B 43. Every line ends with CR LF, the last one too.
    QCOMPARE(written.readAll(), QByteArray("\x8C\xEA\r\n\x93\x56\x8B\x43\r\n"));
}

void tst_CorpusCounts::exportAsUtf8WithByteOrderMark()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("list.txt"));
    const CorpusWords words = fixture();
    const FrequencyList list = countUnits(words, CountUnit{});
    std::vector<QStringList> rows;
    // Header and row are asked for with the same last argument, so that their columns agree. The
    // first row is 。 with a count of 2.
    rows.push_back(frequencyFields(words, list, list.rows[0], true));
    QString error;
    QVERIFY(writeDelimitedText(path, delimitedText(frequencyHeader(list, true), rows), ExportEncoding::Utf8WithBom, &error));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
    // The three bytes of the mark are cut off before decoding. The per-million value is 2 ·
    // 1000000 / 12 = 166666.67, written with one decimal.
    QCOMPARE(QString::fromUtf8(bytes.mid(3)),
             QStringLiteral("順位\t基本形\t品詞\t頻度\t100万語あたり\tファイル数\r\n1\t。\t記号-句点\t2\t166666.7\t1\r\n"));
}

// Nothing here opens a window, so an application object without a GUI is enough and the test runs
// without a display.
QTEST_GUILESS_MAIN(tst_CorpusCounts)
#include "tst_corpuscounts.moc"
