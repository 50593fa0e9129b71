// Scores over time: which folder holds the project's gold standard, the history of the
// scores of the parsers built, kept beside the gold as `scores.txt` (one score a line: the
// date, the parser's build, the counts and the three F1 figures, tab-separated, Shift-JIS
// with CR LF), and the sentences a new parser fixed or broke against the previous one.
#pragma once

#include "GoldScore.h"

#include <QList>
#include <QString>
#include <vector>

// The project's gold folder, kept in `goldfolder.txt` in the analyzer's root (beside lib,
// so that a build, which moves lib away, keeps it); empty when none is set.
QString goldFolderOf(const QString &root);
bool setGoldFolder(const QString &root, const QString &folder, QString *error);

struct ScoreRecord {
    QString date;  // yyyy/MM/dd HH:mm
    QString build; // when the parser scored was built: its profile's time
    qsizetype texts = 0, sentences = 0, goldWords = 0, differing = 0;
    double boundariesF1 = 0, firstLevelF1 = 0, wholeF1 = 0;
};

ScoreRecord recordOf(const GoldScore &score, const QString &date, const QString &build);
// The build of the parser in a parser folder (lib or Backup): when its profile was written.
QString parserBuildOf(const QString &parserFolder);

QString historyPath(const QString &goldFolder);
// The records of the history, oldest first; lines that are no record are passed over.
QList<ScoreRecord> readHistory(const QString &goldFolder);
// Adds a record at the end (the file written whole through a temporary, or not at all).
bool appendHistory(const QString &goldFolder, const ScoreRecord &record, QString *error);

// A gold sentence whose score a change of parser changed: right before and wrong after
// (broken), or the other way (fixed).
struct SentenceChange {
    QString file;
    qsizetype line = 0;
    QString text;
    bool fixed = false;
};
// The changes between two scorings of one text against the same gold (gold as previous side
// of both comparisons); `before` and `after` may be null for a text the other lacks.
void sentenceChanges(const ComparedText *before, const ComparedText *after, std::vector<SentenceChange> &changes);
