// Where JUMAN's unknown words end. JUMAN offers an unknown word at every position a path
// reaches, dictionary words or not: one character of hiragana or kanji, else the rest of the
// run of characters of one kind from there. Full-width katakana (ー with them) make
// (未定義語 カタカナ), full-width Latin letters (未定義語 アルファベット), every other kind
// (未定義語 その他), each kind its own runs: ASCII (letters, digits and punctuation together),
// half-width katakana, full-width digits, full-width symbols, Greek, Cyrillic, the rest.
#pragma once

#include "Analyzer.h"

#include <cstddef>

namespace bf {

struct JumanUnknownWord {
    std::size_t end = 0;              // where it ends, in bytes
    CharClass kind = CharClass::Other; // Katakana, Alphabet or Other: the subcategory it takes
};

// The unknown word that starts at `at` of a Shift-JIS text of `length` bytes.
JumanUnknownWord jumanUnknownWord(const unsigned char *text, std::size_t length, std::size_t at);

} // namespace bf
