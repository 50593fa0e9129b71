// The gold standard of a text: its corrected analysis in a file beside it, NAME.gold for
// NAME.txt, in the analyzer's own output layout (a cost line, then one line a morpheme, for
// each sentence), Shift-JIS with CR LF, so that the raw view and the result list read it as
// they read an analysis. It holds one solution a sentence: the best, as corrected.
#pragma once

#include "analysis/AnalysisOutput.h"

#include <QList>
#include <QString>
#include <QStringView>

// NAME.gold beside NAME.txt (or beside NAME, for a text without an ending).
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
