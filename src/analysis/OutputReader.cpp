/*
 * Splits one line of analyzer output into the five cells of a result row without copying text.
 * AddResultLine cuts off A, B and C itself and leaves D and E to two calls of NextField on the
 * same remainder. The cells are views into the caller's line or into the constants below, so the
 * line's text has to outlive the row.
 */
#include "OutputReader.h"

namespace {
constexpr QChar kBlank = u' ';
const QString kCostLine = QStringLiteral("accumulated cost =");
const QString kUnknown = QStringLiteral("未定義語");
const QString kUnknownPos = QStringLiteral("未定義");
const QString kSingleBlank = QStringLiteral(" ");
const QString kCloseBlank = QStringLiteral(") ");
} // namespace

QStringView NextField(QStringView &rest)
{
    qsizetype start = 0;
    while (start < rest.size() && rest[start] == kBlank)
        ++start;
    if (start < rest.size())
        rest = rest.mid(start);
    const qsizetype blank = rest.indexOf(kBlank);
    // With "x y" left, D becomes x and E becomes y; with "x" alone, both become x.
    if (blank < 0)
        return rest;
    const QStringView field = rest.left(blank);
    rest = rest.mid(blank + 1);
    return field;
}

bool AddResultLine(QStringView line, ResultModel::Row &row, bool &withIcon)
{
    row = ResultModel::Row{};
    withIcon = false;
    if (line.startsWith(kCostLine)) {
        row[0] = line;
        withIcon = true;
        return true;
    }
    const qsizetype blank = line.indexOf(kBlank);
    if (blank < 0) {
        if (line.isEmpty())
            return false;
        row[0] = line; // not lost: the whole line stands in column A
        return true;
    }
    QStringView rest;
    if (blank + 1 < line.size() && line[blank + 1] == kBlank) {
        row[0] = kSingleBlank; // a blank as the analysed word
        rest = line.mid(blank + 2);
    } else {
        row[0] = line.left(blank);
        rest = line.mid(blank + 1);
    }
    if (rest.startsWith(kUnknown)) {
        row[1] = kUnknownPos;
        row[2] = kUnknown;
        return true;
    }
    // The match includes the blank: close + 1 keeps the bracket in B and close + 2 steps over the
    // blank. Without a match B stays empty and C starts right after the surface.
    const qsizetype close = rest.indexOf(kCloseBlank);
    if (close >= 0) {
        row[1] = rest.left(close + 1);
        rest = rest.mid(close + 2);
    }
    const qsizetype next = rest.indexOf(kBlank);
    if (next < 0) {
        row[2] = rest;
        return true;
    }
    row[2] = rest.left(next);
    rest = rest.mid(next + 1);
    if (rest.isEmpty())
        return true;
    row[3] = NextField(rest);
    row[4] = NextField(rest);
    return true;
}

