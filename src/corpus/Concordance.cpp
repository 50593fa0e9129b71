/*
 * Turns a typed query into conditions, finds the token runs that meet them, then orders, quotes
 * and scores those runs. parseQuery fills a ConcordanceQuery and findHits tests it sentence by
 * sentence, while rowHits starts from a row of a frequency list instead. Both yield token numbers
 * into one CorpusWords, and sorting, contexts, collocates and places look those numbers up again,
 * so hits must be used with the corpus they came from. Nothing is kept between calls.
 */
#include "Concordance.h"

#include <algorithm>
#include <cmath>

namespace {

// The hyphen test keeps an exact condition on the boundaries of the hierarchy: with the text 名詞,
// 名詞-一般 passes but a longer name such as 名詞句 does not. A prefix has no such boundary and takes
// both.
bool posMatches(QStringView pos, const QString &text, MatchKind kind)
{
    if (kind == MatchKind::Prefix)
        return pos.startsWith(text);
    return pos == text || (pos.startsWith(text) && pos.size() > text.size() && pos[text.size()] == u'-');
}

// Expects Exact or Prefix: decided() returns before calling this for Any, which would be treated
// as a prefix here.
bool textMatches(QStringView t, const FieldCondition &c)
{
    return c.kind == MatchKind::Exact ? t == c.text : t.startsWith(c.text);
}

// Per pool id: whether the text meets the condition; empty for any.
std::vector<bool> decided(const CorpusWords &words, const FieldCondition &c, bool isPos)
{
    std::vector<bool> meets;
    if (c.kind == MatchKind::Any)
        return meets;
    // Ids that the loops below do not visit stay false. For a part of speech these are the pool's
    // other texts, which need no comparison.
    meets.assign(words.pool.size(), false);
    if (isPos) {
        for (quint32 pos : words.partsOfSpeech)
            meets[pos] = posMatches(words.pool.text(pos), c.text, c.kind);
    } else {
        for (quint32 id = 0; id < words.pool.size(); ++id)
            meets[id] = textMatches(words.pool.text(id), c);
    }
    return meets;
}

// One query position with its conditions already decided, a flag per pool id for each field. An
// empty vector means no condition on that field, so meets() tests for emptiness before it indexes.
struct DecidedPosition {
    std::vector<bool> surface, base, reading, pos;
    bool meets(const CorpusToken &t) const
    {
        return (surface.empty() || surface[t.surface]) && (base.empty() || base[t.base]) &&
               (reading.empty() || reading[t.reading]) && (pos.empty() || pos[t.pos]);
    }
};

// The collation of the pool's texts: rank[id] orders ids as their texts.
std::vector<quint32> textRanks(const WordPool &pool)
{
    std::vector<quint32> ids(pool.size());
    for (quint32 i = 0; i < ids.size(); ++i)
        ids[i] = i;
    // Texts are compared here once, so that sortHits can order any number of hits by integers. If
    // the texts of ids 0, 1, 2 sort as 2, 0, 1, then ids is {2, 0, 1} and rank becomes {1, 2, 0}.
    std::sort(ids.begin(), ids.end(), [&](quint32 a, quint32 b) { return pool.text(a).compare(pool.text(b)) < 0; });
    std::vector<quint32> rank(pool.size());
    for (quint32 i = 0; i < ids.size(); ++i)
        rank[ids[i]] = i;
    return rank;
}

// Goes from token to sentence to file, since a token's file is found through its sentence. The
// contexts, sorting and collocates take their limits from it.
const CorpusFile &fileOf(const CorpusWords &words, quint32 token)
{
    return words.files[words.sentences[words.sentenceOf(token)].file];
}

// An empty cell adds nothing to the sum, which is the limit of o·ln(o) at zero; computed directly,
// 0 times the logarithm of 0 would be NaN and spoil the whole score.
double xlogx(double o, double e)
{
    return o > 0.0 && e > 0.0 ? o * std::log(o / e) : 0.0;
}

} // namespace

std::vector<ConcordanceHit> findHits(const CorpusWords &words, const ConcordanceQuery &query)
{
    std::vector<ConcordanceHit> hits;
    const std::size_t n = query.positions.size();
    if (n == 0 || n > std::size_t(ConcordanceQuery::kMaxPositions))
        return hits;
    std::vector<DecidedPosition> at;
    for (const QueryPosition &p : query.positions)
        at.push_back({decided(words, p.surface, false), decided(words, p.base, false), decided(words, p.reading, false),
                      decided(words, p.pos, true)});
    for (std::size_t s = 0; s < words.sentences.size(); ++s) {
        const quint32 first = words.sentences[s].firstToken;
        // A sentence ends where the next begins, and the last one at the end of the tokens, so the
        // sentences must be in token order without gaps.
        const quint32 end = s + 1 < words.sentences.size() ? words.sentences[s + 1].firstToken : quint32(words.tokens.size());
        // Adding n to t rather than subtracting it from end avoids wrapping below zero in a
        // sentence shorter than the query. With tokens 10 to 13 (end 14) and n = 3, the starts
        // tried are 10 and 11. Hits may overlap, because t advances by one even after a match.
        for (quint32 t = first; t + n <= end; ++t) {
            std::size_t k = 0;
            while (k < n && at[k].meets(words.tokens[t + k]))
                ++k;
            if (k == n)
                hits.push_back({t, quint32(n)});
        }
    }
    return hits;
}

std::vector<ConcordanceHit> rowHits(const FrequencyList &list, quint32 row)
{
    std::vector<ConcordanceHit> hits;
    // rowOf is indexed by token number, so the hits come out in corpus order, one token long each.
    for (quint32 t = 0; t < list.rowOf.size(); ++t)
        if (list.rowOf[t] == row)
            hits.push_back({t, 1});
    return hits;
}

void sortHits(const CorpusWords &words, std::vector<ConcordanceHit> &hits, HitSort by)
{
    if (by == HitSort::Corpus) {
        std::stable_sort(hits.begin(), hits.end(),
                         [](const ConcordanceHit &a, const ConcordanceHit &b) { return a.token < b.token; });
        return;
    }
    // Ranks the whole pool again on each call that is not by corpus order; the hits themselves are
    // then compared by number.
    const std::vector<quint32> rank = textRanks(words.pool);
    // The key of a hit: the rank of the surface at an offset from it, within its file; before
    // every text when there is none.
    const int offset = by == HitSort::Left1 ? -1 : by == HitSort::Left2 ? -2 : by == HitSort::Left3 ? -3
                       : by == HitSort::Right1 ? 1 : by == HitSort::Right2 ? 2 : by == HitSort::Right3 ? 3 : 0;
    std::vector<std::pair<quint64, quint32>> keyed(hits.size());
    for (std::size_t i = 0; i < hits.size(); ++i) {
        const ConcordanceHit &h = hits[i];
        const CorpusFile &file = fileOf(words, h.token);
        const qint64 first = file.firstToken, end = qint64(file.firstToken) + file.tokens;
        // Zero stands for no word at that place. Ranks are stored plus one so that the first text
        // of the collation does not fall together with it.
        quint64 key = 0;
        if (offset == 0) {
            // The key's own surfaces: the first decides, then the next.
            key = quint64(rank[words.tokens[h.token].surface] + 1) << 32;
            // The second surface fills the low half, so a one-word key sorts before a longer one
            // with the same first word. Words from the third on take no part, and hits that differ
            // only there keep their order.
            if (h.length > 1)
                key |= rank[words.tokens[h.token + 1].surface] + 1;
        } else {
            // Right offsets count from the last token of the hit, left ones from its first: for
            // token 10 and length 2, Right1 is 12 and Left2 is 8. The signed type lets token 1
            // with Left3 become -2, which the range test then rejects.
            const qint64 t = offset < 0 ? qint64(h.token) + offset : qint64(h.token) + h.length - 1 + offset;
            if (t >= first && t < end)
                key = quint64(rank[words.tokens[std::size_t(t)].surface] + 1);
        }
        keyed[i] = {key, quint32(i)};
    }
    // Must stay a stable sort, since equal keys are to keep the order the hits arrived in.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    std::vector<ConcordanceHit> sorted(hits.size());
    for (std::size_t i = 0; i < keyed.size(); ++i)
        sorted[i] = hits[keyed[i].second];
    hits.swap(sorted);
}

QString leftContext(const CorpusWords &words, const ConcordanceHit &hit, int count)
{
    const CorpusFile &file = fileOf(words, hit.token);
    // Computed signed, because a hit near the start of the corpus can have fewer tokens before it
    // than count: token 3 with count 5 gives -2, raised to the file's first token.
    const qint64 from = std::max<qint64>(file.firstToken, qint64(hit.token) - count);
    QString text;
    for (qint64 t = from; t < hit.token; ++t)
        text += words.pool.text(words.tokens[std::size_t(t)].surface);
    return text;
}

QString keyText(const CorpusWords &words, const ConcordanceHit &hit)
{
    QString text;
    for (quint32 t = hit.token; t < hit.token + hit.length; ++t)
        text += words.pool.text(words.tokens[t].surface);
    return text;
}

QString rightContext(const CorpusWords &words, const ConcordanceHit &hit, int count)
{
    const CorpusFile &file = fileOf(words, hit.token);
    // Starts after the hit's last token and stops at the file's end, so near it fewer than count
    // surfaces are joined.
    const qint64 end = std::min<qint64>(qint64(file.firstToken) + file.tokens, qint64(hit.token) + hit.length + count);
    QString text;
    for (qint64 t = qint64(hit.token) + hit.length; t < end; ++t)
        text += words.pool.text(words.tokens[std::size_t(t)].surface);
    return text;
}

CollocateTable findCollocates(const CorpusWords &words, const FrequencyList &list,
                              const std::vector<ConcordanceHit> &hits, int span)
{
    CollocateTable table;
    table.corpusTokens = list.counted;
    // Which tokens lie within a span: the hits' own are marked first, so that they are none.
    std::vector<quint8> mark(words.tokens.size(), 0); // 1 hit, 2 within a span
    for (const ConcordanceHit &h : hits)
        for (quint32 t = h.token; t < h.token + h.length && t < mark.size(); ++t)
            mark[t] = 1;
    // Indexed by row, with met listing the rows that occurred, so the scoring loop need not pass
    // over the whole frequency list.
    std::vector<qint64> together(list.rows.size(), 0);
    std::vector<quint32> met;
    for (const ConcordanceHit &h : hits) {
        const CorpusFile &file = fileOf(words, h.token);
        const qint64 first = file.firstToken, end = qint64(file.firstToken) + file.tokens;
        const qint64 from = std::max<qint64>(first, qint64(h.token) - span);
        const qint64 to = std::min<qint64>(end, qint64(h.token) + h.length + span);
        for (qint64 t = from; t < to; ++t) {
            if (mark[std::size_t(t)] != 0)
                continue;
            // Marked before the filter is consulted: a token left out still takes up a place in
            // the span but adds nothing to windowTokens. With one-token hits at 5 and 7 and span
            // 2, tokens 3, 4, 6, 8 and 9 are visited, 6 once and 7 not at all.
            mark[std::size_t(t)] = 2;
            const quint32 row = list.rowOf[std::size_t(t)];
            if (row == WordPool::kNone)
                continue; // left out by the filter
            ++table.windowTokens;
            // The step from zero happens once per row, so met holds no duplicates and each row in
            // it has a count of at least 1.
            if (together[row]++ == 0)
                met.push_back(row);
        }
    }
    const double n = double(table.corpusTokens), w = double(table.windowTokens);
    for (quint32 row : met) {
        Collocate c;
        c.row = row;
        c.together = together[row];
        c.total = list.rows[row].count;
        const double o = double(c.together), f = double(c.total);
        // With n = 1000, w = 100, f = 20 and o = 8, e is 2 and mi is log2(4) = 2. The cells 8, 92,
        // 12, 888 against 2, 98, 18, 882 give a G² of about 12.9, kept positive since o is above
        // e.
        const double e = w * f / n;
        c.mi = std::log2(o / e);
        const double cells[4] = {o, w - o, f - o, n - w - f + o};
        const double expected[4] = {e, w * (n - f) / n, (n - w) * f / n, (n - w) * (n - f) / n};
        double g = 0.0;
        for (int i = 0; i < 4; ++i)
            g += xlogx(cells[i], expected[i]);
        // Signed: a word met less often near the hits than elsewhere scores below zero, so that
        // the list, highest first, begins with the words the hits attract.
        c.ll = o < e ? -2.0 * g : 2.0 * g;
        table.rows.push_back(c);
    }
    std::sort(table.rows.begin(), table.rows.end(), [](const Collocate &a, const Collocate &b) {
        // Equal scores fall back to the row number, which makes the order the same on every run
        // although std::sort is not stable.
        return a.ll != b.ll ? a.ll > b.ll : a.row < b.row;
    });
    return table;
}

std::vector<HitPlace> hitPlaces(const CorpusWords &words, const std::vector<ConcordanceHit> &hits)
{
    std::vector<HitPlace> places;
    places.reserve(hits.size());
    for (const ConcordanceHit &h : hits) {
        const quint32 f = words.sentences[words.sentenceOf(h.token)].file;
        const CorpusFile &file = words.files[f];
        // The result runs parallel to hits. In a file that starts at token 100 with 50 tokens, a
        // hit at 125 lies at 0.5; the last token stays just below 1.
        places.push_back({f, file.tokens > 0 ? double(h.token - file.firstToken) / double(file.tokens) : 0.0});
    }
    return places;
}

namespace {

// Reads one condition into p and leaves its other fields alone, so several calls build up one
// position; a field given twice keeps the later condition. error must point to a string, as it is
// written without a test.
bool parseCondition(QStringView item, QueryPosition &p, QString *error)
{
    // Splits at the first equals sign, so the text after it may contain more of them.
    const qsizetype eq = item.indexOf(u'=');
    QStringView field = eq < 0 ? QStringView(u"表層形") : item.left(eq).trimmed();
    QStringView value = eq < 0 ? item : item.mid(eq + 1).trimmed();
    FieldCondition c;
    if (value == u"*" || value.isEmpty())
        return true; // any
    // A lone asterisk has already returned above, so a prefix here has a text of at least one
    // character: 見* becomes the prefix 見.
    c.kind = value.endsWith(u'*') ? MatchKind::Prefix : MatchKind::Exact;
    c.text = (c.kind == MatchKind::Prefix ? value.chopped(1) : value).toString();
    if (field == u"表層形" || field == u"表層")
        p.surface = c;
    else if (field == u"基本形" || field == u"基本")
        p.base = c;
    else if (field == u"読み")
        p.reading = c;
    else if (field == u"品詞")
        p.pos = c;
    else {
        *error = QStringLiteral("「%1」は条件にできません。表層形、基本形、読み、品詞のどれかを指定してください。").arg(field);
        return false;
    }
    return true;
}

bool isSeparator(QChar c)
{
    return c == u' ' || c == u'\u3000' || c == u',' || c == u'\t';
}

} // namespace

// Clears query first and adds positions as they are read, so after a false return it can hold the
// part before the error and should not be searched with.
bool parseQuery(const QString &text, ConcordanceQuery &query, QString *error)
{
    query = ConcordanceQuery();
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        if (isSeparator(text[i])) {
            ++i;
            continue;
        }
        QueryPosition p;
        if (text[i] == u'[' || text[i] == u'［') {
            qsizetype close = i + 1;
            while (close < n && text[close] != u']' && text[close] != u'］')
                ++close;
            if (close == n) {
                *error = QStringLiteral("「[」が閉じていません。");
                return false;
            }
            QStringView inside = QStringView(text).mid(i + 1, close - i - 1);
            qsizetype at = 0;
            while (at < inside.size()) {
                while (at < inside.size() && isSeparator(inside[at]))
                    ++at;
                qsizetype end = at;
                while (end < inside.size() && !isSeparator(inside[end]))
                    ++end;
                // The test end > at skips the empty piece left by separators before the closing
                // bracket. With nothing between the brackets no condition is set, and the position
                // takes any word.
                if (end > at && !parseCondition(inside.mid(at, end - at), p, error))
                    return false;
                at = end;
            }
            i = close + 1;
        } else {
            qsizetype end = i;
            // An opening bracket also ends a word, so 今日[] is two positions without a blank
            // between. The word goes through the same parser as a bracketed condition, so a bare
            // 基本形=する is a condition on the base form.
            while (end < n && !isSeparator(text[end]) && text[end] != u'[' && text[end] != u'［')
                ++end;
            const QStringView word = QStringView(text).mid(i, end - i);
            if (!parseCondition(word, p, error))
                return false;
            i = end;
        }
        query.positions.push_back(p);
        // Checked after each position, so reading stops at the first one too many. The message
        // spells the limit out and has to change together with kMaxPositions.
        if (query.positions.size() > std::size_t(ConcordanceQuery::kMaxPositions)) {
            *error = QStringLiteral("検索できるのは 5 語の並びまでです。");
            return false;
        }
    }
    if (query.positions.empty()) {
        *error = QStringLiteral("検索する語を入力してください。");
        return false;
    }
    return true;
}
