/*
 * Turns two aligned analyses of one text into counts. scoreText has the comparison built and
 * passes it to scoreComparison, which takes the sentence pairings in turn, cuts the row lines of
 * both sides into fields with morphemeFields and merges the two word lists by span. A score stores
 * counts, and the ratios are worked out from them on request, so texts can be summed with
 * GoldScore::add before a ratio is taken. The fields are views into the analyses' text, which must
 * outlive them.
 */
#include "GoldScore.h"

#include <QHash>
#include <unordered_map>

namespace {

const QString kUnknown = QStringLiteral("未定義語");

// An empty denominator gives 0, so a part of speech that one side lacks scores 0 instead of
// dividing by zero.
double ratio(qsizetype a, qsizetype b)
{
    return b > 0 ? double(a) / double(b) : 0.0;
}

// The next field of `rest` up to a blank, removed from it with the blank.
QStringView takeField(QStringView &rest)
{
    // Two blanks in a row yield an empty field, and an exhausted `rest` goes on yielding empty
    // ones, so a short line needs no check in the caller.
    const qsizetype blank = rest.indexOf(u' ');
    const QStringView field = blank < 0 ? rest : rest.left(blank);
    rest = blank < 0 ? QStringView() : rest.mid(blank + 1);
    return field;
}

// The words of the best solutions of sentences [first, first + count) of one side, each with
// its span in the text.
struct Word {
    qsizetype start, end;
    MorphemeFields fields;
};

// Spans are rebuilt by adding surface lengths to the sentence's start: a start of 10 with surfaces
// of 2 and 1 characters gives [10, 12) and [12, 13).
void wordsOf(const ComparisonSide &side, qsizetype first, qsizetype count, std::vector<Word> &words)
{
    words.clear();
    for (qsizetype s = first; s < first + count; ++s) {
        const ComparedSentence &cs = side.sentences[size_t(s)];
        qsizetype at = cs.start;
        for (qsizetype i = 0; i < cs.morphemes; ++i) {
            const MorphemeFields f = morphemeFields(side.output->rowLine(cs.firstMorpheme + i));
            words.push_back(Word{at, at + f.surface.size(), f});
            at += f.surface.size();
        }
    }
}

// The rows of the table by part of speech, found by their name without making a string of
// every word's.
class PartOfSpeechTable {
public:
    // Rows already in the vector are indexed first, so that new counts join them instead of
    // opening a second row of the same name.
    explicit PartOfSpeechTable(std::vector<PartOfSpeechScore> &rows) : m_rows(rows)
    {
        for (size_t i = 0; i < m_rows.size(); ++i)
            m_index[qHash(QStringView(m_rows[i].partOfSpeech))].push_back(i);
    }
    // The reference lasts only until a call that adds a row, since push_back may move the vector's
    // storage; use it before asking for another.
    PartOfSpeechScore &row(QStringView partOfSpeech)
    {
        std::vector<size_t> &bucket = m_index[qHash(partOfSpeech)];
        // Different names can share a hash, so the name itself decides.
        for (size_t i : bucket)
            if (m_rows[i].partOfSpeech == partOfSpeech)
                return m_rows[i];
        bucket.push_back(m_rows.size());
        m_rows.push_back(PartOfSpeechScore{partOfSpeech.toString()});
        return m_rows.back();
    }

private:
    std::vector<PartOfSpeechScore> &m_rows;
    std::unordered_map<size_t, std::vector<size_t>> m_index;
};

} // namespace

// Cuts the line from the left: of "猫 (名詞-一般) ネコ 猫 ネコ" the surface goes first, the closing
// parenthesis is then found at 6, so five characters from 1 are the part of speech and the reading
// starts at 8. The result points into `line`.
MorphemeFields morphemeFields(QStringView line)
{
    MorphemeFields f;
    f.surface = morphemeSurface(line);
    QStringView rest = line.mid(f.surface.size());
    if (rest.startsWith(u' '))
        rest = rest.mid(1);
    // Tested before the parenthesis because this layout has none around the part of speech; the
    // class after it is not kept, and the three remaining fields stay empty.
    if (rest.startsWith(kUnknown)) {
        f.unknown = true;
        f.partOfSpeech = rest.left(kUnknown.size());
        return f;
    }
    if (rest.startsWith(u'(')) {
        // Up to the ")" that ends the field: followed by a blank or the end of the line.
        qsizetype close = rest.indexOf(QLatin1String(") "));
        // A line that stops after the part of speech has no blank to find: a final ")" is dropped,
        // and without one the whole remainder is taken.
        if (close < 0)
            close = rest.endsWith(u')') ? rest.size() - 1 : rest.size();
        f.partOfSpeech = rest.mid(1, close - 1);
        rest = close + 2 <= rest.size() ? rest.mid(close + 2) : QStringView();
    } else {
        f.partOfSpeech = takeField(rest);
    }
    f.reading = takeField(rest);
    f.base = takeField(rest);
    f.pronunciation = takeField(rest);
    return f;
}

QStringView firstLevelOf(QStringView partOfSpeech)
{
    for (qsizetype i = 0; i < partOfSpeech.size(); ++i)
        if (partOfSpeech[i] == u'-' || partOfSpeech[i] == u':')
            return partOfSpeech.left(i);
    return partOfSpeech;
}

QStringView withoutConjugation(QStringView partOfSpeech)
{
    const qsizetype colon = partOfSpeech.indexOf(u':');
    return colon < 0 ? partOfSpeech : partOfSpeech.left(colon);
}

double ScoreCount::precision() const
{
    return ratio(correct, parser);
}

double ScoreCount::recall() const
{
    return ratio(correct, gold);
}

// With 8 words correct of 10 in the gold and 12 from the parser, this is 16 / 22, about 0.727.
double ScoreCount::f1() const
{
    // 2PR / (P + R), which is 2C / (G + P) in counts.
    return ratio(2 * correct, gold + parser);
}

void ScoreCount::add(const ScoreCount &o)
{
    correct += o.correct;
    gold += o.gold;
    parser += o.parser;
}

double PartOfSpeechScore::recall() const
{
    return ratio(goldFound, gold);
}

double PartOfSpeechScore::precision() const
{
    return ratio(parserRight, parser);
}

double GoldScore::readingAgreement() const
{
    return ratio(readingAgrees, boundaries.correct);
}

double GoldScore::baseAgreement() const
{
    return ratio(baseAgrees, boundaries.correct);
}

// Counts are added, not ratios, so a long text weighs more than a short one in the total.
void GoldScore::add(const GoldScore &o)
{
    boundaries.add(o.boundaries);
    firstLevel.add(o.firstLevel);
    wholePartOfSpeech.add(o.wholePartOfSpeech);
    readingAgrees += o.readingAgrees;
    baseAgrees += o.baseAgrees;
    texts += o.texts;
    sentences += o.sentences;
    differingSentences += o.differingSentences;
    PartOfSpeechTable table(byPartOfSpeech);
    for (const PartOfSpeechScore &r : o.byPartOfSpeech) {
        PartOfSpeechScore &mine = table.row(r.partOfSpeech);
        mine.gold += r.gold;
        mine.goldFound += r.goldFound;
        mine.parser += r.parser;
        mine.parserRight += r.parserRight;
    }
}

// Within a pairing the gold's words are tallied before the parser's, which settles the order of
// new rows in the table.
GoldScore scoreComparison(const AnalysisComparison &c)
{
    GoldScore score;
    score.texts = 1;
    PartOfSpeechTable table(score.byPartOfSpeech);
    std::vector<Word> gold, parser;
    for (const SentencePairing &p : c.pairings) {
        ++score.sentences;
        if (p.changed)
            ++score.differingSentences;
        wordsOf(c.previous, p.previousFirst, p.previousCount, gold);
        wordsOf(c.next, p.nextFirst, p.nextCount, parser);
        for (const Word &w : gold)
            ++table.row(withoutConjugation(w.fields.partOfSpeech)).gold;
        for (const Word &w : parser)
            ++table.row(withoutConjugation(w.fields.partOfSpeech)).parser;
        // A merge by span: the spans of one side follow each other without gaps or overlaps.
        size_t i = 0, j = 0;
        // The word that ends first cannot match anything later on the other side, so it alone is
        // passed. Gold [0, 2) [2, 3) against parser [0, 1) [1, 3) passes the parser's first word,
        // then the gold's first, then both last ones, with none correct.
        while (i < gold.size() && j < parser.size()) {
            const Word &g = gold[i], &s = parser[j];
            if (g.start == s.start && g.end == s.end) {
                ++score.boundaries.correct;
                if (firstLevelOf(g.fields.partOfSpeech) == firstLevelOf(s.fields.partOfSpeech))
                    ++score.firstLevel.correct;
                // The comparison includes conjugation although the table's rows leave it out: a
                // verb with the wrong form counts in its row's totals but not as found or right.
                if (g.fields.partOfSpeech == s.fields.partOfSpeech) {
                    ++score.wholePartOfSpeech.correct;
                    ++table.row(withoutConjugation(g.fields.partOfSpeech)).goldFound;
                    ++table.row(withoutConjugation(s.fields.partOfSpeech)).parserRight;
                }
                // Two unknown words of the same span both have empty fields here and so agree.
                if (g.fields.reading == s.fields.reading)
                    ++score.readingAgrees;
                if (g.fields.base == s.fields.base)
                    ++score.baseAgrees;
                ++i, ++j;
            } else if (g.end < s.end) {
                ++i;
            } else if (s.end < g.end) {
                ++j;
            } else {
                ++i, ++j; // ending together, starting apart
            }
        }
        // The totals come from the list sizes, so words left over when the merge stops on one side
        // are still counted.
        for (ScoreCount *count : {&score.boundaries, &score.firstLevel, &score.wholePartOfSpeech}) {
            count->gold += qsizetype(gold.size());
            count->parser += qsizetype(parser.size());
        }
    }
    return score;
}

ScoredText scoreText(const QString &name, QStringView text, SharedOutput gold, SharedOutput parser, int solutions)
{
    ScoredText scored;
    auto compared = compareText(name, text, std::move(gold), 1, std::move(parser), solutions);
    // The score is taken before `compared` is moved into the result, which leaves the local
    // pointer empty.
    scored.score = scoreComparison(compared->comparison);
    scored.compared = std::move(compared);
    return scored;
}
