// 頻度表: the words of a corpus counted by a chosen unit, most frequent first.
//
// The unit is the surface, the base form, the reading or the part of speech (cut to a depth of
// its hierarchy); a word may be counted together with its part of speech (base form and part
// of speech, the lemma list, is the default). Parts of speech left out by the filter are not
// counted at all: neither in the rows nor in the morphemes the rows are counted among. Ties
// share a rank (1, 2, 2, 4) and stand in the order of their texts.
//
// One pass over the tokens, a lookup of numbers each: linear in the corpus.
#pragma once

#include "CorpusWords.h"

#include <QStringList>
#include <vector>

enum class UnitField { Surface, Base, Reading, Pos };

struct CountUnit {
    UnitField field = UnitField::Base;
    bool withPos = true; // the word together with its part of speech (not for Pos itself)
    int posDepth = 0;    // levels of the part of speech kept, 0 all
};

// Parts of speech left out, each with everything below it ("記号" leaves out 記号-句点 too).
struct PosFilter {
    QStringList excluded;
    // Per pool id: true for a whole part of speech that is counted.
    std::vector<bool> counted(const CorpusWords &words) const;
};

struct FrequencyRow {
    quint32 word = WordPool::kNone; // pool id of the surface, base or reading; kNone for Pos
    quint32 pos = WordPool::kNone;  // pool id of the part of speech at the unit's depth, or kNone
    qint64 count = 0;
    quint32 files = 0; // files it occurs in
    quint32 rank = 0;  // 1 for the most frequent; ties share one
};

struct FrequencyList {
    CountUnit unit;
    std::vector<FrequencyRow> rows; // by rank
    // The row each token is counted in, kNone for one left out by the filter.
    std::vector<quint32> rowOf;
    qint64 morphemes = 0; // every morpheme of the corpus
    qint64 counted = 0;   // those the filter kept
    qint64 sentences = 0;
    qint64 files = 0;

    // The unit's text of a row (its word, or its part of speech for Pos) and its part of
    // speech column (empty when the unit has none).
    QStringView wordText(const CorpusWords &words, const FrequencyRow &row) const;
    QStringView posText(const CorpusWords &words, const FrequencyRow &row) const;
    // The row a word of these fields is counted in; kNone when none is (not in the corpus, or
    // left out by the filter).
    quint32 rowOfWord(const CorpusWords &words, const WordFields &word) const;
    // Per million morphemes of the whole corpus.
    double perMillion(const FrequencyRow &row) const;
};

FrequencyList countUnits(const CorpusWords &words, const CountUnit &unit, const PosFilter &filter = {});

// The rows shown: those whose word or part of speech holds `substring` (any when empty) and
// that are counted at least `minCount` times. Indexes into list.rows, in rank order.
std::vector<quint32> shownRows(const CorpusWords &words, const FrequencyList &list, const QString &substring,
                               qint64 minCount);
