// What cbf analyses of a line: its sentences (with -j a sentence also ends after each
// delimiter), and a sentence too long to be analysed whole cut into pieces.
#pragma once

#include <cstddef>
#include <functional>
#include <string_view>

namespace bf {

// Calls each(sentence) for the sentences of a line, in order. `delimiters` is Shift-JIS.
void forEachSentence(std::string_view line, bool split, std::string_view delimiters,
                     const std::function<void(std::string_view)> &each);

// The length of the first piece of a sentence longer than `limit` bytes, at most `limit`: cut
// where it does least harm, after the last delimiter or punctuation mark in the second half
// of that span, else after the last blank there, else after the last whole character. Never
// inside a Shift-JIS character.
std::size_t pieceLength(std::string_view sentence, std::size_t limit, std::string_view delimiters);

} // namespace bf
