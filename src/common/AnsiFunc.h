// Text measured and cut in bytes of its Shift-JIS form: a half-width character is one byte,
// any other two. Used wherever a key, a prefix or a length is given in bytes.
#pragma once

#include <QString>
#include <optional>

// Each throws std::invalid_argument for a negative count or a position below 1.
int AnsiLenB(const QString &text);
QString AnsiLeftB(const QString &text, int count);
QString AnsiMidB(const QString &text, int position, std::optional<int> count = std::nullopt);
