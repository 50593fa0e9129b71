// EUC-JP, the other encoding ChaSen dictionaries are commonly distributed in, decoded to
// UTF-8 for the rule-file readers. Microsoft's variant (glibc's EUC-JP-MS): its characters
// are those of code page 932, so every character of such a file has the Shift-JIS form the
// tables need, and ～ − ‖ decode as the characters CP932 reads them back as.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace bf {

// The UTF-8 of `bytes` read as EUC-JP; false when they are not EUC-JP, with `firstInvalid`
// the offset of the first byte that no EUC-JP character starts (or completes).
bool decodeEucJp(std::string_view bytes, std::string &utf8, std::size_t &firstInvalid);

// True when `bytes`, read as Shift-JIS, hold a half-width katakana: what a pair of EUC-JP
// bytes becomes when read as Shift-JIS, and what a Japanese rule file hardly ever holds.
bool holdsHalfWidthKatakana(std::string_view bytes);

} // namespace bf
