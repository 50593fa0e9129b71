// Turning the analyzer's output into rows of the five-column result list.
//
// A line is taken apart by blanks (the single space character only): column A the surface,
// B the part-of-speech field up to the first ")" that is followed by a blank, then C, D and
// E; "accumulated cost =" lines stand whole in A with the cost icon, and "未定義語" marks an
// unknown word.
#pragma once

#include "ResultModel.h"

#include <QString>
#include <QStringView>

// Removes the next field from the front of `rest` and returns it. Leading blanks are passed
// over; a last field is returned but left in place, so that D and E both get it.
QStringView NextField(QStringView &rest);

// The row of one output line; false for a line that gives none (an empty line).
// A non-empty line without any blank is kept whole in column A.
bool AddResultLine(QStringView line, ResultModel::Row &row, bool &withIcon);

