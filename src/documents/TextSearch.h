// The plain-text search of the find dialog, on a text and a 0-based start.
#pragma once

#include <QString>

// Each character in upper case by its simple mapping, so that positions do not move.
QString upperSameLength(const QString &text);

// Downward: the 1-based position of the first match at or after position start + 1.
// Upward: the last match whose 1-based position lies between 1 and start - 1.
// 0 when there is none. Case is folded unless caseSensitive.
int searchPosition(const QString &haystack, const QString &needle, int start, bool downward, bool caseSensitive);
