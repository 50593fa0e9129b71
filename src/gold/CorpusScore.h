// A folder's gold standard: every text of the folder with a gold file beside it analysed by
// the current parser, file after file, and scored against its gold.
#pragma once

#include "GoldScore.h"
#include "ScoreHistory.h"
#include "comparison/ParserPair.h"

#include <QStringList>
#include <atomic>
#include <functional>

// The texts of a folder (its ".txt" files, by name) that have NAME.gold beside them.
QStringList goldTexts(const QString &folder);

struct CorpusScoreOutcome {
    PairResult result = PairResult::Failed;
    std::vector<std::shared_ptr<const ComparedText>> differing; // the texts with a differing sentence
    GoldScore score;
    QString message; // why it failed, for the user
};

// Scores `files` one by one, analysing each in `workFolder`. `done` is told how many files are
// through; `cancelled` is looked at between the steps, and a CancelRun() ends the running
// analysis. A text or gold that cannot be read, or a gold that does not spell its text, stops
// the scoring with its name.
CorpusScoreOutcome scoreCorpus(const ParserPair &parser, const QStringList &files, const QString &workFolder, int solutions,
                               const std::function<void(int done)> &done, const std::atomic<bool> &cancelled);

// What a new parser changed: the previous parser's score, and the gold sentences the new one
// fixed or broke.
struct ScoreChange {
    GoldScore before;
    std::vector<SentenceChange> sentences;
};

// The same scoring with both the previous parser (in Backup) and the current one; the
// outcome holds the current one's score.
CorpusScoreOutcome scoreCorpusChange(const ParserPair &pair, const QStringList &files, const QString &workFolder,
                                     int solutions, const std::function<void(int done)> &done,
                                     const std::atomic<bool> &cancelled, ScoreChange &change);
