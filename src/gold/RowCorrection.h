// Correcting an analysis row by row, as a linguist makes the gold standard: a row's part of
// speech, reading, base form or pronunciation changed, a row joined with the next, a row
// split at a character. The analysis the window shows is never changed in place: each
// correction makes a new one (the raw pane and the list share it) and the marks of the rows
// changed so far.
#pragma once

#include "analysis/AnalysisOutput.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <vector>

// The fields of one word as the linguist gives them; the part of speech with ":type:form"
// for a word that conjugates. An empty reading, base form or pronunciation is written "*".
struct CorrectedFields {
    QString surface, partOfSpeech, reading, base, pronunciation;
};

// The line of the analyzer's layout for the fields: "surface (pos) reading base pron";
// with 未定義語 as the part of speech, "surface 未定義語 (class)" keeping `unknownClass`.
QString morphemeLine(const CorrectedFields &w, const QString &unknownClass = QStringLiteral("(その他)"));
// The fields of a line as the correction form shows them (unknown words: no reading).
CorrectedFields wordFieldsOf(QStringView line);

struct CorrectedAnalysis {
    SharedOutput output;
    std::vector<bool> changed; // per row line of the output
    qsizetype row = -1;        // the first row the correction made
};

// Rows [row, row + count) of `analysis` replaced by `lines`, the new rows marked; the marks
// of the rows before and after kept. `changed` may be empty (no row marked yet).
CorrectedAnalysis replaceRows(const AnalysisOutput &analysis, const std::vector<bool> &changed, qsizetype row,
                              qsizetype count, const QStringList &lines);

// True when the row and the one after it are both words of one sentence.
bool canJoinWithNext(const AnalysisOutput &analysis, qsizetype row);
// The word the row and the next make together: the surfaces, readings and pronunciations
// joined, the first surface before the second's base form, the first's part of speech (the
// second's when the first is unknown).
QString joinedLine(QStringView first, QStringView second);

// True when the row is a word of more than one character.
bool canSplit(const AnalysisOutput &analysis, qsizetype row);
// The two words a word splits into before character `at` (0 < at < its length): the reading
// and pronunciation split at the same place when they are as long as the surface, else
// left empty; the first's base form its surface, the second's what remains of the base form.
std::pair<CorrectedFields, CorrectedFields> splitFields(QStringView line, qsizetype at);

// The parts of speech of the current parser, for the correction form: each with the
// conjugation types it takes, and each type's forms. The room that reads the parser's
// grammar lies above this one: the main window installs the source.
struct PartOfSpeechChoices {
    QStringList partsOfSpeech;
    QHash<QString, QStringList> typesOf; // by part of speech, for those that conjugate
    QHash<QString, QStringList> formsOf; // by type
};
using PartOfSpeechSource = std::function<bool(PartOfSpeechChoices &choices, QString *error)>;
void setPartOfSpeechSource(PartOfSpeechSource source);
// The current parser's choices; false with the reason when they cannot be read (or no
// source is installed), the choices then empty.
bool partOfSpeechChoices(PartOfSpeechChoices &choices, QString *error);
