// How text and result are laid out when saved: the result rows with their delimiter, the
// separator line of one-file saves, and the result file's path beside the text file.
#pragma once

#include <QList>
#include <QString>
#include <QStringView>

#include <utility>

class ResultModel;

inline const QString kSeparatorEmptyLine = QStringLiteral("改行ｺｰﾄﾞ(LfCr)");

struct RowFormat {
    QString start;     // before column A
    QString delimiter; // between columns
    QString end;       // after column E, before CR LF
};

// The delimiter choice of the save-format settings; any other text is its own delimiter.
RowFormat rowFormatFor(const QString &choice);

// One row per list row, each ending in CR LF; nothing inside a column is escaped.
QString resultRowsText(const ResultModel &rows, const QString &choice);

// The rows `first` to `last` of each range, in list order, as the tab-delimited save writes
// them: columns A to E, each row ending in CR LF. For the clipboard.
QString copiedRowsText(const ResultModel &rows, const QList<std::pair<int, int>> &ranges);

// The separator line's text ("改行ｺｰﾄﾞ(LfCr)" stands for an empty line).
QString separatorLine(const QString &separator);

// The whole one-file save: text, an empty line, the separator line, then the result; as
// pieces to write one after another (views into the three texts and constants).
QList<QStringView> oneFilePieces(const QString &text, const QString &separatorLineText, const QString &result);
QString oneFileText(const QString &text, const QString &separator, const QString &result);

// The result path beside a text path whose last three characters are "txt" in any case:
// those three replaced by the extension. Empty for any other path.
QString derivedResultPath(const QString &textPath, const QString &extension);
