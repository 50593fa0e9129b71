// The forms' fonts: "MS PGothic" (proportional) and "ＭＳ ゴシック" (monospace) when present,
// else a Japanese Gothic of the same kind from the installed fonts.
#pragma once

#include <QFont>

namespace ui {

QFont proportionalGothic(int pointSize = 9);
QFont monospaceGothic(int pointSize = 9);

} // namespace ui
