// How right the parser is: its analysis of a text scored against a corrected analysis of the
// same text (the gold standard), word by word.
//
// The two analyses are aligned as the comparison aligns two parsers' outputs: sentence by
// sentence, by where each starts in the text, and each word by its span (the characters of
// the surfaces before it and its own). A word of the parser is correct at a level when the
// gold has a word with the same span, both its ends, whose compared fields match too:
//   - boundaries: the span alone;
//   - first level: the span and the first level of the part of speech (名詞 of 名詞-一般);
//   - whole part of speech: the span and the whole part-of-speech field, with conjugation
//     type and form (動詞-自立:五段・ラ行:連用形).
// Precision is the correct words over the parser's words, recall the correct words over the
// gold's, F1 their harmonic mean. Reading and base form agreement count, among the words
// with both ends right, those whose reading (or base form) is the same on both sides.
// An unknown word (未定義語) has that as its part of speech and no reading or base form.
// Only the best solution of each of the parser's sentences counts; a gold holds one.
#pragma once

#include "comparison/ComparedTexts.h"

#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

// The fields of a morpheme line of the analyzer's output.
struct MorphemeFields {
    QStringView surface;
    QStringView partOfSpeech; // without its parentheses; "未定義語" for an unknown word
    QStringView reading, base, pronunciation;
    bool unknown = false;
};
MorphemeFields morphemeFields(QStringView line);

// 名詞 of 名詞-一般 or of 名詞:…; the whole field when it has no level below.
QStringView firstLevelOf(QStringView partOfSpeech);
// The hierarchy without conjugation type and form: 動詞-自立 of 動詞-自立:一段:連用形.
QStringView withoutConjugation(QStringView partOfSpeech);

struct ScoreCount {
    qsizetype correct = 0, gold = 0, parser = 0;
    double precision() const;
    double recall() const;
    double f1() const;
    void add(const ScoreCount &o);
};

// One part of speech (without conjugation) in the table: the gold's words of it and how many
// the parser found with the whole part of speech right, the parser's words of it and how many
// of them were right.
struct PartOfSpeechScore {
    QString partOfSpeech;
    qsizetype gold = 0, goldFound = 0;
    qsizetype parser = 0, parserRight = 0;
    double recall() const;
    double precision() const;
};

struct GoldScore {
    ScoreCount boundaries, firstLevel, wholePartOfSpeech;
    qsizetype readingAgrees = 0, baseAgrees = 0; // of boundaries.correct
    std::vector<PartOfSpeechScore> byPartOfSpeech; // in the order first met
    qsizetype texts = 0, sentences = 0, differingSentences = 0;

    double readingAgreement() const;
    double baseAgreement() const;
    void add(const GoldScore &o);
};

// The score of a comparison whose previous side is the gold and whose next is the parser.
GoldScore scoreComparison(const AnalysisComparison &c);

// One text scored: the comparison (gold as previous, parser as next, for the sentence list
// the comparison window shows) and its score.
struct ScoredText {
    std::shared_ptr<const ComparedText> compared;
    GoldScore score;
};

// `solutions` is what the parser's output was asked for; the gold holds the best only.
ScoredText scoreText(const QString &name, QStringView text, SharedOutput gold, SharedOutput parser, int solutions);
