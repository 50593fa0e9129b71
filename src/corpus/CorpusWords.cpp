/*
 * Reads analyzer output line by line and stores its words as numbers. addOutput() takes the lines
 * of the best solutions, wordOfLine() splits a line into fields, and the pool gives equal texts
 * the same number. Tokens, sentences and files are appended in step, sentences and files noting
 * their first token, so that their ranges are contiguous and sentenceOf() can search by halves. A
 * view got from the pool lasts until the next new text is added.
 */
#include "CorpusWords.h"

#include "analysis/OutputReader.h"
#include "comparison/AnalysisComparison.h"

#include <QHashFunctions>
#include <algorithm>

namespace {

const QString kUnknown = QStringLiteral("未定義語");
const QLatin1String kCostPrefix("accumulated cost =");

quint32 hashOf(QStringView text)
{
    return quint32(qHash(text, 0x5A17u));
}

bool onlyBlanks(QStringView text)
{
    // An empty text counts as blank too, so wordOfLine() drops a line with no surface.
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\u3000')
            return false;
    return true;
}

// "(形容詞-自立:形容詞・アウオ段:基本形)" -> "形容詞-自立".
QStringView partOfSpeech(QStringView field)
{
    if (field.startsWith(u'('))
        field = field.mid(1);
    if (field.endsWith(u')'))
        field.chop(1);
    const qsizetype colon = field.indexOf(u':');
    return colon < 0 ? field : field.left(colon);
}

} // namespace

WordPool::WordPool() : m_starts{0}, m_table(1024, 0) {}

quint32 WordPool::find(QStringView text) const
{
    const quint32 h = hashOf(text);
    const std::size_t mask = m_table.size() - 1;
    // Linear probing by mask needs a table size that is a power of two and a free slot to stop at:
    // the table starts at 1024, doubles, and is kept at most half full.
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const quint32 slot = m_table[i];
        if (slot == 0)
            return kNone;
        const quint32 id = slot - 1;
        if (m_hashes[id] == h && this->text(id) == text)
            return id;
    }
}

quint32 WordPool::intern(QStringView text)
{
    const quint32 h = hashOf(text);
    std::size_t mask = m_table.size() - 1;
    std::size_t i = h & mask;
    for (;; i = (i + 1) & mask) {
        const quint32 slot = m_table[i];
        if (slot == 0)
            break;
        const quint32 id = slot - 1;
        if (m_hashes[id] == h && this->text(id) == text)
            return id;
    }
    const quint32 id = size();
    // The text must not be a view into this pool: the insert may move m_chars while it is being
    // read.
    m_chars.insert(m_chars.end(), reinterpret_cast<const char16_t *>(text.data()),
                   reinterpret_cast<const char16_t *>(text.data()) + text.size());
    m_starts.push_back(quint32(m_chars.size()));
    m_hashes.push_back(h);
    // The slot holds id + 1 because 0 means empty; i is still the free slot where the search
    // ended.
    m_table[i] = id + 1;
    // With 1024 slots the 513th text makes the table grow.
    if (std::size_t(size()) * 2 > m_table.size())
        grow();
    return id;
}

void WordPool::grow()
{
    std::vector<quint32> table(m_table.size() * 2, 0);
    const std::size_t mask = table.size() - 1;
    // The stored hashes place the ids anew without reading a text, and no comparison is needed
    // since the ids stand for distinct texts.
    for (quint32 id = 0; id < size(); ++id) {
        std::size_t i = m_hashes[id] & mask;
        while (table[i] != 0)
            i = (i + 1) & mask;
        table[i] = id + 1;
    }
    m_table.swap(table);
}

QStringView WordPool::text(quint32 id) const
{
    if (id >= size())
        return QStringView();
    return QStringView(m_chars.data() + m_starts[id], qsizetype(m_starts[id + 1] - m_starts[id]));
}

quint32 CorpusWords::sentenceOf(quint32 token) const
{
    // Finds the first sentence that starts after the token and steps back one. With first tokens
    // 0, 4 and 9, token 6 stops at the third and gives index 1. This needs first tokens that rise,
    // which addOutput() keeps by dropping sentences without words.
    auto it = std::upper_bound(sentences.begin(), sentences.end(), token,
                               [](quint32 t, const CorpusSentence &s) { return t < s.firstToken; });
    return it == sentences.begin() ? 0 : quint32(it - sentences.begin() - 1);
}

quint32 CorpusWords::posAtDepth(quint32 pos, int depth) const
{
    if (pos >= m_posIndex.size() || m_posIndex[pos] == WordPool::kNone)
        return pos;
    const std::vector<quint32> &levels = posLevels[m_posIndex[pos]];
    // 名詞-固有名詞-人名 has three levels: depth 2 gives 名詞-固有名詞, depth 0 or depth 3 and above the whole.
    if (depth <= 0 || depth >= int(levels.size()))
        return pos;
    return levels[std::size_t(depth - 1)];
}

int CorpusWords::maxPosDepth() const
{
    int depth = 1;
    for (const auto &levels : posLevels)
        depth = std::max(depth, int(levels.size()));
    return depth;
}

quint32 CorpusWords::internPos(QStringView pos)
{
    const quint32 id = pool.intern(pos);
    if (id >= m_posIndex.size())
        m_posIndex.resize(std::max<std::size_t>(id + 1, m_posIndex.size() * 2), WordPool::kNone);
    // A text may be in the pool as a mere level, or as a word, without an entry here; it gets one
    // when first met as a whole part of speech.
    if (m_posIndex[id] != WordPool::kNone)
        return id;
    std::vector<quint32> levels;
    // Each hyphen ends one level and the whole text goes last, so the number of levels is the
    // depth.
    for (qsizetype at = pos.indexOf(u'-'); at >= 0; at = pos.indexOf(u'-', at + 1))
        levels.push_back(pool.intern(pos.left(at)));
    levels.push_back(id);
    // The level ids may have grown the pool past the index.
    if (pool.size() > m_posIndex.size())
        m_posIndex.resize(pool.size() * 2, WordPool::kNone);
    m_posIndex[id] = quint32(partsOfSpeech.size());
    partsOfSpeech.push_back(id);
    posLevels.push_back(std::move(levels));
    return id;
}

void CorpusWords::addOutput(const QString &name, const AnalysisOutput &output, int solutions)
{
    CorpusFile file;
    file.name = name;
    file.firstToken = quint32(tokens.size());
    file.firstSentence = quint32(sentences.size());
    const quint32 fileIndex = quint32(files.size());
    const quint32 star = pool.intern(u"*");
    WordFields word;
    for (const ComparedSentence &s : bestSolutions(output, solutions)) {
        CorpusSentence sentence;
        sentence.firstToken = quint32(tokens.size());
        sentence.file = fileIndex;
        sentence.start = s.start;
        sentence.length = s.length;
        for (qsizetype i = s.firstMorpheme; i < s.firstMorpheme + s.morphemes; ++i) {
            if (!wordOfLine(output.rowLine(i), word))
                continue;
            CorpusToken t;
            t.surface = pool.intern(word.surface);
            t.pos = internPos(word.pos);
            t.reading = word.reading.isEmpty() ? star : pool.intern(word.reading);
            // Equal texts have equal numbers, so a base form like the surface needs no second
            // lookup.
            t.base = word.base == word.surface ? t.surface : pool.intern(word.base);
            tokens.push_back(t);
        }
        if (tokens.size() > sentence.firstToken)
            sentences.push_back(sentence);
    }
    file.tokens = quint32(tokens.size()) - file.firstToken;
    file.sentences = quint32(sentences.size()) - file.firstSentence;
    files.push_back(std::move(file));
}

bool wordOfLine(QStringView line, WordFields &word)
{
    ResultModel::Row row;
    bool cost = false;
    if (line.startsWith(kCostPrefix) || !AddResultLine(line, row, cost) || cost)
        return false;
    if (row[1].isEmpty() || onlyBlanks(row[0]))
        return false; // no part of speech: "EOS" or a line the analyzer did not mean as a word
    word.surface = row[0];
    if (row[2] == kUnknown) {
        // "ソルヴァンタ 未定義語 (カタカナ)": the class as the second level.
        QStringView rest = line.mid(line.indexOf(kUnknown) + kUnknown.size()).trimmed();
        const qsizetype blank = rest.indexOf(u' ');
        const QStringView cls = partOfSpeech(blank < 0 ? rest : rest.left(blank));
        word.pos = cls.isEmpty() ? kUnknown : kUnknown + u'-' + cls.toString();
        word.base = row[0];
        word.reading = u"*";
    } else {
        word.pos = partOfSpeech(row[1]).toString();
        word.reading = row[2];
        word.base = row[3].isEmpty() || row[3] == u"*" ? row[0] : row[3];
    }
    return true;
}

std::pair<qsizetype, qsizetype> textSpanOfPositions(QStringView text, qint64 start, qint64 length)
{
    qsizetype from = -1, to = -1;
    qint64 counted = 0;
    const qint64 end = start + length;
    // For "ab c d" with start 2 and length 2 the loop counts a and b, sets from to 3 at c and ends
    // with to = 6 after d; the blank between them lies inside the span without being counted.
    for (qsizetype i = 0; i < text.size() && counted < end; ++i) {
        const QChar ch = text[i];
        if (ch == u'\r' || ch == u'\n' || ch == u' ' || ch == u'\t')
            continue;
        if (counted == start)
            from = i;
        ++counted;
        to = i + 1;
    }
    // The start lies past the last counted character, or the length is 0: an empty span at the end
    // of the text.
    if (from < 0)
        return {text.size(), text.size()};
    return {from, to};
}
