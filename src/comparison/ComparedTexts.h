// What a comparison window shows: texts analysed by both parsers (an editor window's, or each
// file of a corpus folder), each with its comparison and the line every sentence starts on,
// and the rows of its list: changed sentences first, in the order of the texts.
#pragma once

#include "AnalysisComparison.h"

#include <QString>
#include <memory>
#include <vector>

struct ComparedText {
    QString name; // the window's caption or the file's path
    AnalysisComparison comparison;
    std::vector<qsizetype> lines; // per pairing: the line of the text it starts on (from 1)
};

// A text's comparison with the lines of its sentences found in `text`.
std::shared_ptr<ComparedText> compareText(const QString &name, QStringView text, SharedOutput previous, SharedOutput next,
                                          int solutions);
std::shared_ptr<ComparedText> compareText(const QString &name, QStringView text, SharedOutput previous,
                                          int previousSolutions, SharedOutput next, int nextSolutions);

struct ComparisonCounts {
    qsizetype texts = 0;
    qsizetype sentences = 0, changedSentences = 0;
    qsizetype morphemes = 0; // of the new analyses
    qsizetype changedPrevious = 0, changedNext = 0;

    void add(const AnalysisComparison &c);
};

// One row of the list: a pairing of one text.
struct ComparisonRow {
    qsizetype text = 0, pairing = 0;
};

// The changed pairings of every text, then (unless `changedOnly`) the others, each group in
// the order of the texts.
std::vector<ComparisonRow> comparisonRows(const std::vector<std::shared_ptr<const ComparedText>> &texts, bool changedOnly);
