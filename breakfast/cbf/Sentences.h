// What cbf analyses of a line: its sentences (with -j a sentence also ends after each
// delimiter), and a sentence too long to be analysed whole cut into pieces.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace bf {

// Calls each(sentence) for the sentences of a line, in order. `delimiters` is Shift-JIS.
void forEachSentence(std::string_view line, bool split, std::string_view delimiters,
                     const std::function<void(std::string_view)> &each);

// The length of the first piece of a sentence longer than `limit` bytes, at most `limit`: cut
// where it does least harm, after the last delimiter or punctuation mark in the second half
// of that span, else after the last blank there, else after the last whole character. Never
// inside a Shift-JIS character.
std::size_t pieceLength(std::string_view sentence, std::size_t limit, std::string_view delimiters);

// What a run of the analysis takes: a line (split into sentences as it is analysed), or, of a
// line too long to be analysed whole, a sentence or a piece of one.
struct Unit {
    std::string_view text;
    std::uint32_t line = 0;
    enum Kind : unsigned char { Line, Sentence, FirstPiece, Piece } kind = Line;
};

// The units of a text: its lines; those longer than a sentence may be are cut into their
// sentences and pieces of at most kMaxSentenceBytes here, so that the pieces of one huge
// line can go to different runs.
std::vector<Unit> unitsOf(std::string_view text, bool split, const std::string &delimiters);

} // namespace bf
