/*
 * Counts the tokens of a corpus by a chosen unit and ranks the results. countUnits() makes one
 * pass over the tokens, finds or adds a row for those the filter keeps, and notes in rowOf which
 * row a token went to; then it sorts the rows and renumbers rowOf to match. The text functions
 * turn a row's numbers back into text, and shownRows() relies on the sorted order to stop early. A
 * list has meaning only with the words it was counted from.
 */
#include "FrequencyList.h"

#include <algorithm>

namespace {

// A map from 64-bit keys to row numbers by open addressing: millions of lookups of pairs of
// numbers, which a general map would spend most of its time allocating for.
class PairMap {
public:
    explicit PairMap(std::size_t expected)
    {
        // A power of two for the mask, at least twice the expected number: 65536 pairs give 131072
        // slots.
        std::size_t size = 1024;
        while (size < expected * 2)
            size *= 2;
        m_keys.assign(size, kEmpty);
        m_values.assign(size, 0);
    }
    // The value for `key`, `fresh` given and stored when it has none.
    quint32 findOrAdd(quint64 key, quint32 fresh, bool &added)
    {
        std::size_t mask = m_keys.size() - 1;
        std::size_t i = std::size_t((key * 0x9E3779B97F4A7C15ull) >> 20) & mask;
        // Ends at a free slot, which is there because the table is kept at most half full. The key
        // with all bits set marks a free slot and so cannot be stored; the keys of countUnits()
        // carry a real pool number in the upper half and do not reach it.
        while (m_keys[i] != kEmpty) {
            if (m_keys[i] == key) {
                added = false;
                return m_values[i];
            }
            i = (i + 1) & mask;
        }
        added = true;
        m_keys[i] = key;
        m_values[i] = fresh;
        if (++m_used * 2 > m_keys.size())
            grow();
        return fresh;
    }

private:
    static constexpr quint64 kEmpty = ~quint64(0);
    void grow()
    {
        std::vector<quint64> keys(m_keys.size() * 2, kEmpty);
        std::vector<quint32> values(keys.size(), 0);
        const std::size_t mask = keys.size() - 1;
        for (std::size_t j = 0; j < m_keys.size(); ++j) {
            if (m_keys[j] == kEmpty)
                continue;
            // Must be the same hash as in findOrAdd(), or keys moved here would not be found
            // again.
            std::size_t i = std::size_t((m_keys[j] * 0x9E3779B97F4A7C15ull) >> 20) & mask;
            while (keys[i] != kEmpty)
                i = (i + 1) & mask;
            keys[i] = m_keys[j];
            values[i] = m_values[j];
        }
        m_keys.swap(keys);
        m_values.swap(values);
    }
    std::vector<quint64> m_keys;
    std::vector<quint32> m_values;
    std::size_t m_used = 0;
};

bool atOrBelow(QStringView pos, const QString &top)
{
    // The hyphen check keeps 名詞 from matching a longer name such as 名詞句, while 名詞-固有名詞 still falls
    // under it.
    return pos == top || (pos.startsWith(top) && pos.size() > top.size() && pos[top.size()] == u'-');
}

} // namespace

std::vector<bool> PosFilter::counted(const CorpusWords &words) const
{
    // Indexed by pool number so that the counting loop tests a token with one lookup; texts that
    // are no part of speech stay false.
    std::vector<bool> kept(words.pool.size(), false);
    for (quint32 pos : words.partsOfSpeech) {
        const QStringView text = words.pool.text(pos);
        kept[pos] = std::none_of(excluded.begin(), excluded.end(), [&](const QString &top) { return atOrBelow(text, top); });
    }
    return kept;
}

QStringView FrequencyList::wordText(const CorpusWords &words, const FrequencyRow &row) const
{
    return words.pool.text(unit.field == UnitField::Pos ? row.pos : row.word);
}

QStringView FrequencyList::posText(const CorpusWords &words, const FrequencyRow &row) const
{
    return unit.field == UnitField::Pos || !unit.withPos ? QStringView() : words.pool.text(row.pos);
}

quint32 FrequencyList::rowOfWord(const CorpusWords &words, const WordFields &word) const
{
    // find() and not intern(): a text that is not in the pool belongs to no token, so there is no
    // row for it.
    const quint32 pos = words.pool.find(word.pos);
    if (pos == WordPool::kNone)
        return WordPool::kNone;
    const QStringView text = unit.field == UnitField::Surface ? word.surface
                             : unit.field == UnitField::Base  ? word.base
                                                               : word.reading;
    const quint32 id = unit.field == UnitField::Pos ? WordPool::kNone : words.pool.find(text);
    if (unit.field != UnitField::Pos && id == WordPool::kNone)
        return WordPool::kNone;
    // A token of this word and part of speech points at the row.
    for (quint32 t = 0; t < rowOf.size(); ++t) {
        // Goes by tokens because a row may hold a part of speech cut to fewer levels while
        // word.pos is whole; a token with the whole one leads to the merged row. When the unit is
        // the part of speech, tokenWord and id are both kNone, so the first counted token with
        // this pos decides.
        const CorpusToken &token = words.tokens[t];
        if (rowOf[t] == WordPool::kNone || token.pos != pos)
            continue;
        const quint32 tokenWord = unit.field == UnitField::Surface ? token.surface
                                  : unit.field == UnitField::Base  ? token.base
                                  : unit.field == UnitField::Reading ? token.reading
                                                                      : WordPool::kNone;
        if (tokenWord == id)
            return rowOf[t];
    }
    return WordPool::kNone;
}

double FrequencyList::perMillion(const FrequencyRow &row) const
{
    // The divisor is the whole corpus, words the filter left out included: 25 among 200000
    // morphemes give 125.
    return morphemes > 0 ? double(row.count) * 1e6 / double(morphemes) : 0.0;
}

FrequencyList countUnits(const CorpusWords &words, const CountUnit &unit, const PosFilter &filter)
{
    FrequencyList list;
    list.unit = unit;
    // The part of speech is itself the text of the row here, so it is not given a second time
    // beside it.
    if (unit.field == UnitField::Pos)
        list.unit.withPos = false;
    list.morphemes = qint64(words.tokens.size());
    list.sentences = qint64(words.sentences.size());
    list.files = qint64(words.files.size());
    const std::vector<bool> kept = filter.counted(words);
    // The part of speech at the unit's depth, per whole part of speech.
    std::vector<quint32> cut(words.pool.size(), WordPool::kNone);
    for (quint32 pos : words.partsOfSpeech)
        cut[pos] = words.posAtDepth(pos, unit.posDepth);

    list.rowOf.assign(words.tokens.size(), WordPool::kNone);
    std::vector<quint32> lastFile; // per row: the file it was last counted in, +1
    std::vector<quint32> byWord;   // without the part of speech: row per pool id
    const bool pairs = unit.field != UnitField::Pos && list.unit.withPos;
    PairMap byPair(pairs ? 1 << 16 : 0);
    if (!pairs)
        byWord.assign(words.pool.size(), WordPool::kNone);
    for (const CorpusFile &file : words.files) {
        const quint32 fileMark = quint32(&file - words.files.data()) + 1;
        for (quint32 t = file.firstToken; t < file.firstToken + file.tokens; ++t) {
            const CorpusToken &token = words.tokens[t];
            if (!kept[token.pos])
                continue;
            const quint32 pos = cut[token.pos];
            const quint32 word = unit.field == UnitField::Surface ? token.surface
                                 : unit.field == UnitField::Base  ? token.base
                                 : unit.field == UnitField::Reading ? token.reading
                                                                     : WordPool::kNone;
            quint32 row;
            bool added = false;
            const quint32 fresh = quint32(list.rows.size());
            if (pairs) {
                // Word number in the upper half, part of speech in the lower: one key per pair.
                row = byPair.findOrAdd(quint64(word) << 32 | pos, fresh, added);
            } else {
                // Without pairs a single number is the whole key, so a plain array indexed by pool
                // number serves as the map.
                quint32 &slot = byWord[word == WordPool::kNone ? pos : word];
                added = slot == WordPool::kNone;
                if (added)
                    slot = fresh;
                row = slot;
            }
            if (added) {
                FrequencyRow r;
                r.word = word;
                r.pos = pairs || unit.field == UnitField::Pos ? pos : WordPool::kNone;
                list.rows.push_back(r);
                lastFile.push_back(0);
            }
            // Taken after the push_back above, which may move the rows.
            FrequencyRow &r = list.rows[row];
            ++r.count;
            // Tokens come file by file, so the mark of the last file is enough to count a file
            // once per row.
            if (lastFile[row] != fileMark) {
                lastFile[row] = fileMark;
                ++r.files;
            }
            list.rowOf[t] = row;
            ++list.counted;
        }
    }
    // Most frequent first; ties in the order of their texts.
    std::vector<quint32> order(list.rows.size());
    for (quint32 i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](quint32 a, quint32 b) {
        const FrequencyRow &x = list.rows[a], &y = list.rows[b];
        if (x.count != y.count)
            return x.count > y.count;
        const int byText = list.wordText(words, x).compare(list.wordText(words, y));
        if (byText != 0)
            return byText < 0;
        return words.pool.text(x.pos).compare(words.pool.text(y.pos)) < 0;
    });
    std::vector<FrequencyRow> rows(order.size());
    std::vector<quint32> place(order.size());
    for (quint32 i = 0; i < order.size(); ++i) {
        rows[i] = list.rows[order[i]];
        // The inverse of order: it takes an old row number to its new one, for rowOf below.
        place[order[i]] = i;
        // Equal counts share a rank and the next rank skips ahead: counts 9, 7, 7, 3 get ranks 1,
        // 2, 2, 4.
        rows[i].rank = i > 0 && rows[i].count == rows[i - 1].count ? rows[i - 1].rank : i + 1;
    }
    list.rows.swap(rows);
    for (quint32 &row : list.rowOf)
        if (row != WordPool::kNone)
            row = place[row];
    return list;
}

std::vector<quint32> shownRows(const CorpusWords &words, const FrequencyList &list, const QString &substring,
                               qint64 minCount)
{
    std::vector<quint32> shown;
    shown.reserve(list.rows.size());
    for (quint32 i = 0; i < list.rows.size(); ++i) {
        const FrequencyRow &row = list.rows[i];
        if (row.count < minCount)
            break; // by rank: all after it are counted less often
        // For units without a part of speech beside the word posText() is empty, so the substring
        // is sought in the word text alone.
        if (!substring.isEmpty() && !list.wordText(words, row).contains(substring) &&
            !list.posText(words, row).contains(substring))
            continue;
        shown.push_back(i);
    }
    return shown;
}
