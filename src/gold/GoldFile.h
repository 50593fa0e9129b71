// The gold standard of a text: its corrected analysis in a file beside it, NAME.gold for
// NAME.txt, in the analyzer's own output layout (a cost line, then one line a morpheme, for
// each sentence), Shift-JIS with CR LF, so that the raw view and the result list read it as
// they read an analysis. It holds one solution a sentence: the best, as corrected.
#pragma once

#include "GoldScore.h"
#include "analysis/AnalysisOutput.h"

#include <QList>
#include <QString>
#include <QStringView>

// NAME.gold beside NAME.txt (or beside NAME, for a text without an ending).
// The cost line a sentence is given where its analysis has none (a gold file made by hand, an
// imported corpus): the layout wants one before each sentence's morphemes.
inline const QString kNoCostLine = QStringLiteral("accumulated cost = 0");

QString goldPathOf(const QString &textPath);

// Empty when the surfaces of the analysis, one after another, spell `text` (line ends,
// half-width blanks and tabs of the text are passed over, as the analyzer passes over them,
// unless a surface holds them); else the first place they differ, for the user.
QString spellingProblem(QStringView text, const AnalysisOutput &analysis, int solutions);

// The lines of the best solution of every sentence, each piece a line or its line end: what a
// gold file holds, as views into the analysis.
QList<QStringView> goldPieces(const AnalysisOutput &analysis, int solutions);

// Writes the best solutions of `analysis` as the gold file `path` (whole or not at all).
bool writeGoldFile(const QString &path, const AnalysisOutput &analysis, int solutions, QString *error);

// Reads a gold file; false with the reason when it cannot be read.
bool readGoldFile(const QString &path, AnalysisOutput &gold, QString *error);

// A window's analysis scored against the gold file of its text, as 正解と比較 does it: the
// gold read, both checked against the text (the parser's output beside the gold's reading),
// then scored. On failure `error` says which step failed and why, for the user.
enum class WindowScoreResult { Scored, GoldUnreadable, GoldMisspelt, ParserMisspelt };
WindowScoreResult scoreWindow(const QString &name, const QString &text, const QString &goldPath, const SharedOutput &parser,
                              int solutions, ScoredText &scored, QString *error);
