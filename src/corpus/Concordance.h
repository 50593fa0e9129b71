// 用例 and 共起語: every occurrence of a word or of a sequence of conditions, with its
// neighbours, and the words that keep company with it.
//
// A query is one to five positions in a row, each a condition on the surface, base form,
// reading and part of speech (any, exact or prefix; an exact part of speech takes everything
// below it, so 名詞 holds 名詞-一般). A hit lies within one sentence; its context runs over
// sentences but not past its file. Conditions are decided once per text of the pool, then the
// tokens are only compared as numbers.
#pragma once

#include "FrequencyList.h"

#include <QString>
#include <vector>

enum class MatchKind { Any, Exact, Prefix };

struct FieldCondition {
    MatchKind kind = MatchKind::Any;
    QString text;
};

struct QueryPosition {
    FieldCondition surface, base, reading, pos;
};

struct ConcordanceQuery {
    static constexpr int kMaxPositions = 5;
    std::vector<QueryPosition> positions;
};

struct ConcordanceHit {
    quint32 token = 0; // its first
    quint32 length = 1;
};

// The hits of a query in the order of the corpus; none for an empty query or one of more than
// five positions.
std::vector<ConcordanceHit> findHits(const CorpusWords &words, const ConcordanceQuery &query);
// Every token counted in row `row` of a frequency list.
std::vector<ConcordanceHit> rowHits(const FrequencyList &list, quint32 row);

// What the hits are sorted by: their order in the corpus, the key, or the first, second or
// third word to the left (-1, -2, -3) or right (1, 2, 3) of it, by surface. Ties keep the
// order they had.
enum class HitSort { Corpus, Key, Left1, Left2, Left3, Right1, Right2, Right3 };
void sortHits(const CorpusWords &words, std::vector<ConcordanceHit> &hits, HitSort by);

// The surfaces of `count` morphemes before and after a hit within its file, joined; the key's
// surfaces joined.
QString leftContext(const CorpusWords &words, const ConcordanceHit &hit, int count);
QString keyText(const CorpusWords &words, const ConcordanceHit &hit);
QString rightContext(const CorpusWords &words, const ConcordanceHit &hit, int count);

struct Collocate {
    quint32 row = 0;      // of the frequency list: the collocate as its unit
    qint64 together = 0;  // its occurrences within the span of a hit
    qint64 total = 0;     // its count in the whole corpus
    double mi = 0.0;      // mutual information
    double ll = 0.0;      // log-likelihood (G²), signed
};

struct CollocateTable {
    std::vector<Collocate> rows; // by log-likelihood, highest first
    qint64 windowTokens = 0;     // counted tokens within the spans of all hits
    qint64 corpusTokens = 0;     // counted tokens of the corpus
};

// The words within `span` morphemes left and right of each hit (not the hit's own, not past
// its file), by the frequency list's unit; a token in the spans of two hits counts once.
//
// With O the collocate's occurrences within the spans, W the counted tokens within the spans,
// F its count in the corpus and N the counted tokens of the corpus:
//   expected E = W·F/N, MI = log2(O/E),
//   G² = 2·Σ o·ln(o/e) over the table  O | W−O  /  F−O | N−W−F+O  with its expected cells,
//   negative when O < E (the word keeps away from the hits).
CollocateTable findCollocates(const CorpusWords &words, const FrequencyList &list,
                              const std::vector<ConcordanceHit> &hits, int span);

// Where each hit falls: per hit, its file and its place within the file from 0 to 1.
struct HitPlace {
    quint32 file = 0;
    double at = 0.0;
};
std::vector<HitPlace> hitPlaces(const CorpusWords &words, const std::vector<ConcordanceHit> &hits);

// A query as typed: positions in brackets, each holding conditions "field=text" separated by
// blanks or commas, the field 表層形, 基本形, 読み or 品詞 (表層 and 基本 will do), a text
// ending in "*" a prefix; "[]" any word. A word outside brackets is a surface:
//   [品詞=名詞] [基本形=する]    [品詞=動詞 基本形=見*] を    今日 []
// False with the reason, for the user, when the text is no query.
bool parseQuery(const QString &text, ConcordanceQuery &query, QString *error);
