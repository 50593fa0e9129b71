/*
 * Lays out result rows and one-file saves as text. resultRowsText and copiedRowsText both take
 * their framing from rowFormatFor and walk all rows of the output, including those the list has
 * not yet been given. oneFileText joins the pieces of oneFilePieces, which own no text themselves.
 */
#include "SaveFormat.h"

#include "ResultModel.h"

#include <algorithm>

namespace {
const QString kCrLf = QStringLiteral("\r\n");
}

RowFormat rowFormatFor(const QString &choice)
{
    if (choice == QStringLiteral("タブ区切り(9)"))
        return {QString(), QStringLiteral("\t"), QString()};
    if (choice == QStringLiteral("ｽﾍﾟｰｽ区切り(32)"))
        return {QString(), QStringLiteral(" "), QString()};
    if (choice == QStringLiteral("ｶﾝﾏ区切り( , )"))
        return {QString(), QStringLiteral(","), QString()};
    if (choice == QStringLiteral("ﾀﾞﾌﾞﾙｸｫｰﾄとｶﾝﾏ(\",\")"))
        return {QStringLiteral("\""), QStringLiteral("\",\""), QStringLiteral("\"")};
    // A choice of ";" gives a;b;c;d;e with nothing before or after the row.
    return {QString(), choice, QString()};
}

QString resultRowsText(const ResultModel &rows, const QString &choice)
{
    const RowFormat f = rowFormatFor(choice);
    const int n = rows.rowTotal();
    // Five columns have four delimiters: a tab row needs 4 + 2 = 6 extra characters, a quoted one
    // 4 * 3 + 1 + 1 + 2 = 16.
    const qsizetype framing = 4 * f.delimiter.size() + f.start.size() + f.end.size() + kCrLf.size();
    // Written through a pointer into room made ahead: appending cell by cell costs more than
    // taking the rows apart. A row takes at most twice its line (D and E may be one field).
    QString out;
    if (n > 0) // usually enough: every line once, with its delimiters
        out.resize(rows.output()->text.size() + qsizetype(n) * framing);
    qsizetype used = 0;
    auto put = [&](QStringView piece) {
        std::copy(piece.begin(), piece.end(), out.data() + used);
        used += piece.size();
    };
    for (int r = 0; r < n; ++r) {
        const qsizetype most = 2 * rows.output()->rowLine(r).size() + framing;
        // Must come before the row is written, since put() copies without checking the room left.
        // Growing by at least half keeps the number of reallocations low.
        if (used + most > out.size())
            out.resize(std::max(out.size() + out.size() / 2, used + most + (qsizetype(n) - r) * framing));
        put(f.start);
        const ResultModel::Row cells = rows.row(r);
        for (int c = 0; c < ResultModel::kColumns; ++c) {
            if (c > 0)
                put(f.delimiter);
            put(cells[std::size_t(c)]);
        }
        put(f.end);
        put(kCrLf);
    }
    out.truncate(used);
    return out;
}

QString copiedRowsText(const ResultModel &rows, const QList<std::pair<int, int>> &ranges)
{
    QList<std::pair<int, int>> sorted = ranges;
    std::sort(sorted.begin(), sorted.end());
    const RowFormat f = rowFormatFor(QStringLiteral("タブ区切り(9)"));
    QString out;
    // Ranges 2-5 and 4-8 give rows 2 to 8: after the first, next is 6 and the second starts there.
    // This relies on the sorting above.
    int next = 0; // ranges that overlap give each row once
    for (const auto &[first, last] : sorted) {
        for (int r = std::max(first, next); r <= last && r < rows.rowTotal(); ++r) {
            const ResultModel::Row cells = rows.row(r);
            out += f.start;
            for (int c = 0; c < ResultModel::kColumns; ++c) {
                if (c > 0)
                    out += f.delimiter;
                out += cells[std::size_t(c)];
            }
            out += f.end + kCrLf;
        }
        next = std::max(next, last + 1);
    }
    return out;
}

QString separatorLine(const QString &separator)
{
    return separator == kSeparatorEmptyLine ? kCrLf : separator;
}

QList<QStringView> oneFilePieces(const QString &text, const QString &separatorLineText, const QString &result)
{
    return {text, kCrLf, kCrLf, separatorLineText, kCrLf, result};
}

QString oneFileText(const QString &text, const QString &separator, const QString &result)
{
    // Kept in a named variable because the pieces are views and need it alive during the loop.
    const QString line = separatorLine(separator);
    QString out;
    for (QStringView piece : oneFilePieces(text, line, result))
        out += piece;
    return out;
}

QString derivedResultPath(const QString &textPath, const QString &extension)
{
    if (textPath.size() < 3 || textPath.right(3).toLower() != QLatin1String("txt"))
        return QString();
    // The dot stays with the left part: "a.TXT" with "csv" becomes "a.csv".
    return textPath.left(textPath.size() - 3) + extension;
}
