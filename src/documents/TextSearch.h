// The plain-text search of the find dialog, on a text and a 0-based start.
#pragma once

#include <QString>

// Each character in upper case by its simple mapping, so that positions do not move.
QString upperSameLength(const QString &text);

// The 1-based position of a match, or 0 when there is none; `from` is 0-based.
// Downward: the first match that starts at `from` or after it.
// Upward: the last match that starts before `from` (it may end past it).
// Case is folded unless caseSensitive.
int searchPosition(const QString &haystack, const QString &needle, int from, bool downward, bool caseSensitive);
