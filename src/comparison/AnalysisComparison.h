// Two analyses of the same text set side by side: the analyzer's output of the previous
// parser and of the new one, aligned sentence by sentence, with the morphemes that changed.
//
// An output is one block per solution: an "accumulated cost =" line, then one line a
// morpheme, whose surface runs up to the first blank. Sentences are aligned by where they
// start in the text (the sum of the surfaces before them), so that a sentence cut
// differently, or one only one side has, still leaves the rest aligned. A morpheme is the
// same when its span and its whole line are the same; one whose span is on one side only
// differs in segmentation, one whose span is on both sides with another line differs in its
// part of speech, reading, base form or pronunciation. With N solutions a sentence holds up
// to N blocks of the same surfaces; only its first, the best, is compared.
//
// Linear in the size of the two outputs; holds indexes into them, not copies.
#pragma once

#include "analysis/AnalysisOutput.h"

#include <QString>
#include <QStringView>
#include <vector>

enum class MorphemeMark : quint8 {
    Same,
    Segmentation, // its span is not in the other analysis
    Attributes,   // the same span, with another part of speech, reading, base or pronunciation
};

// One sentence of one output: its best solution.
struct ComparedSentence {
    qsizetype costLine = -1;   // the row line of its "accumulated cost =" line, -1 when none
    qsizetype firstMorpheme = 0; // row lines [firstMorpheme, firstMorpheme + morphemes)
    qsizetype morphemes = 0;
    qsizetype start = 0;  // where it starts in the text, in characters of the surfaces
    qsizetype length = 0; // characters of its surfaces
};

// Sentences of the two sides that cover the same stretch of text: mostly one and one; more
// where the sides cut the text into sentences differently, none on one side for a sentence
// only the other has.
struct SentencePairing {
    qsizetype previousFirst = 0, previousCount = 0;
    qsizetype nextFirst = 0, nextCount = 0;
    bool changed = false;
    qsizetype changedPrevious = 0; // morphemes marked on either side
    qsizetype changedNext = 0;
};

struct ComparisonSide {
    SharedOutput output;
    std::vector<ComparedSentence> sentences;
    // One mark per row line of the output (cost lines and later solutions stay Same).
    std::vector<MorphemeMark> marks;
    qsizetype morphemes = 0; // of the best solutions
};

struct AnalysisComparison {
    ComparisonSide previous, next;
    std::vector<SentencePairing> pairings; // in the order of the text
    qsizetype changedPairings = 0;
    // Morphemes of each analysis that the other lacks (or has with other attributes).
    qsizetype changedPreviousMorphemes = 0;
    qsizetype changedNextMorphemes = 0;

    // The surfaces of a side's sentences [first, first + count), joined: the text they cover.
    QString sentenceText(const ComparisonSide &side, qsizetype first, qsizetype count) const;
};

// The sentences of one output, each its best solution: a cost line opens a block, and with
// `solutions` above 1 the blocks after a sentence's first that hold the same surfaces (up to
// that many in all) are its further solutions and are passed over.
std::vector<ComparedSentence> bestSolutions(const AnalysisOutput &out, int solutions);

// `solutions` is the number of solutions the outputs were asked for (0 or 1: one each).
AnalysisComparison compareAnalyses(SharedOutput previous, SharedOutput next, int solutions);
// The same where the two outputs hold different numbers of solutions (a corrected analysis
// holds the best one only).
AnalysisComparison compareAnalyses(SharedOutput previous, int previousSolutions, SharedOutput next, int nextSolutions);

// The sentences of one output, each its best solution, with no marks made yet.
ComparisonSide sentencesOf(SharedOutput output, int solutions);

// The surface of a morpheme line: up to its first blank after the first character (a blank
// kept as a word is its own surface), the whole line when it has none.
QStringView morphemeSurface(QStringView line);

// The line (1-based) of `text` on which each position begins, for positions counted in
// characters of the surfaces (sorted ascending): line ends, half-width blanks and tabs are
// not part of any surface, since the analyzer passes over them.
std::vector<qsizetype> linesOfPositions(QStringView text, const std::vector<qsizetype> &positions);
