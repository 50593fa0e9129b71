// Where JUMAN's unknown words end. JUMAN offers an unknown word at every position a path
// reaches, dictionary words or not: one character of hiragana or kanji (ゝ ゞ 々 仝 with them),
// else the rest of the run of characters of one kind from there. Full-width katakana make
// (未定義語 カタカナ), ー going on with them; full-width Latin letters, with × and ÷, make
// (未定義語 アルファベット), a full-width period going on with them (ＰＯＳＩＸ．, ｄｉｆｆ．ｇｚ);
// every other kind makes (未定義語 その他): ASCII (letters, digits and punctuation together),
// full-width digits, Greek, a ー or ． that starts a run, and the symbols, which run together
// with the half-width katakana, Cyrillic, box drawing and the other signs of the extensions
// (（＂）, ＂～／, 、　＂). The kinds are JUMAN 7.0's, as its analyses show them.
#pragma once

#include "Analyzer.h"

#include <cstddef>

namespace bf {

struct JumanUnknownWord {
    std::size_t end = 0;              // where it ends, in bytes
    CharClass kind = CharClass::Other; // Katakana, Alphabet or Other: the subcategory it takes
};

// The run last found in a sentence: a position inside it whose character is of the run's kind
// ends its word at the same place, so that a long run is walked once.
struct JumanRun {
    std::size_t end = 0;
    int kind = -1;
};

// The unknown word that starts at `at` of a Shift-JIS text of `length` bytes; `last` is the
// run found before in the same text.
JumanUnknownWord jumanUnknownWord(const unsigned char *text, std::size_t length, std::size_t at, JumanRun &last);

} // namespace bf
