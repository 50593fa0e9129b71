// The lists of the corpus windows as delimited text: a header line, then a line a row, the
// fields separated by tabs, each line ended by CR LF. Saved as Shift-JIS (the workbench's own
// files) or as UTF-8 with a byte-order mark (what spreadsheets take for Unicode); a character
// Shift-JIS lacks refuses the save with its name and line, and nothing on disk changes.
#pragma once

#include "Concordance.h"

#include <QString>
#include <QStringList>
#include <vector>

enum class ExportEncoding { ShiftJis, Utf8WithBom };

// The lines as delimited text.
QString delimitedText(const QStringList &header, const std::vector<QStringList> &rows);

bool writeDelimitedText(const QString &path, const QString &text, ExportEncoding encoding, QString *error);

// The columns of each list, as its window shows them.
QStringList frequencyHeader(const FrequencyList &list, bool corpus);
QStringList frequencyFields(const CorpusWords &words, const FrequencyList &list, const FrequencyRow &row, bool corpus);
QStringList concordanceHeader(bool corpus);
QStringList concordanceFields(const CorpusWords &words, const ConcordanceHit &hit, int context, bool corpus);
QStringList collocateHeader(const FrequencyList &list);
QStringList collocateFields(const CorpusWords &words, const FrequencyList &list, const Collocate &c);

// The name of a unit, as the unit chooser shows it: 基本形＋品詞, 表層形, 品詞（2 階層）.
QString unitName(const CountUnit &unit);
