// The rows of a result list as text, their columns joined by blanks, for comparing and
// for finding a word in the list.
#pragma once

#include "analysis/ResultModel.h"

#include <QString>
#include <QStringList>

inline QString rowText(const ResultModel &model, int row)
{
    QStringList cells;
    for (int c = 0; c < ResultModel::kColumns; ++c)
        cells << model.cell(row, c);
    return cells.join(u' ');
}

inline QStringList rowsOf(const ResultModel &model)
{
    QStringList rows;
    for (int r = 0; r < model.rowCount(); ++r)
        rows << rowText(model, r);
    return rows;
}

// The first row whose text starts with `start`; -1 when none does.
inline int rowStarting(const ResultModel &model, const QString &start)
{
    for (int r = 0; r < model.rowCount(); ++r)
        if (rowText(model, r).startsWith(start))
            return r;
    return -1;
}
