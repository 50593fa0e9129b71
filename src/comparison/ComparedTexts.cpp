/*
 * Joins an analysis comparison to the lines of its source text, sums up counts over several texts
 * and lists the pairings as rows. Rows hold only indexes, into the list of texts and into that
 * text's pairings, so they fit only the list they were built from.
 */
#include "ComparedTexts.h"

std::shared_ptr<ComparedText> compareText(const QString &name, QStringView text, SharedOutput previous, SharedOutput next,
                                          int solutions)
{
    return compareText(name, text, std::move(previous), solutions, std::move(next), solutions);
}

std::shared_ptr<ComparedText> compareText(const QString &name, QStringView text, SharedOutput previous,
                                          int previousSolutions, SharedOutput next, int nextSolutions)
{
    auto t = std::make_shared<ComparedText>();
    t->name = name;
    t->comparison = compareAnalyses(std::move(previous), previousSolutions, std::move(next), nextSolutions);
    std::vector<qsizetype> starts;
    starts.reserve(t->comparison.pairings.size());
    for (const SentencePairing &p : t->comparison.pairings) {
        // Where the pairing starts: its first sentence on either side (both start there).
        const ComparisonSide &side = p.previousCount ? t->comparison.previous : t->comparison.next;
        const qsizetype first = p.previousCount ? p.previousFirst : p.nextFirst;
        // Pairings run in text order, so the starts are ascending, as linesOfPositions requires.
        starts.push_back(side.sentences.empty() ? 0 : side.sentences[size_t(first)].start);
    }
    t->lines = linesOfPositions(text, starts);
    return t;
}

void ComparisonCounts::add(const AnalysisComparison &c)
{
    ++texts;
    // Pairings are counted here, so two sentences set against one add 1, not 2.
    sentences += qsizetype(c.pairings.size());
    changedSentences += c.changedPairings;
    morphemes += c.next.morphemes;
    changedPrevious += c.changedPreviousMorphemes;
    changedNext += c.changedNextMorphemes;
}

std::vector<ComparisonRow> comparisonRows(const std::vector<std::shared_ptr<const ComparedText>> &texts, bool changedOnly)
{
    std::vector<ComparisonRow> rows;
    // The first pass takes changed pairings, the second unchanged ones, each in text order. If
    // only the second of three pairings changed, the rows are 1, 0, 2, or just 1 with changedOnly.
    for (int pass = 0; pass < (changedOnly ? 1 : 2); ++pass) {
        const bool changed = pass == 0;
        for (size_t t = 0; t < texts.size(); ++t) {
            const std::vector<SentencePairing> &pairings = texts[t]->comparison.pairings;
            for (size_t p = 0; p < pairings.size(); ++p)
                if (pairings[p].changed == changed)
                    rows.push_back(ComparisonRow{qsizetype(t), qsizetype(p)});
        }
    }
    return rows;
}
