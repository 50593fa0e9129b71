/*
 * Cuts text into what the analyzer takes at a time, walking it by whole Shift-JIS characters so
 * that the second byte of one is never taken for a mark. unitsOf() passes lines of ordinary length
 * through whole, for the caller to split with forEachSentence(); it splits only an overlong line
 * itself, and shortens its sentences with pieceLength(). Nothing is copied: the units are views,
 * so the text must outlive them.
 */
#include "Sentences.h"

#include "Analyzer.h"
#include "core/Fields.h"
#include "core/Limits.h"

namespace bf {
namespace {

// The loops here advance by this result, so it has to be at least 1 for them to end.
std::size_t charLength(std::string_view s, std::size_t at)
{
    std::size_t length = 1;
    classify(reinterpret_cast<const unsigned char *>(s.data() + at), s.size() - at, length);
    return length;
}

// The delimiters are walked by character as well, since a plain search could match across two
// neighbouring ones. With no delimiters the answer is false.
bool isDelimiter(std::string_view ch, std::string_view delimiters)
{
    for (std::size_t d = 0; d < delimiters.size();) {
        const std::size_t length = charLength(delimiters, d);
        if (delimiters.substr(d, length) == ch)
            return true;
        d += length;
    }
    return false;
}

// Marks after which a sentence reads on naturally: the Japanese and the ASCII ones.
bool isPunctuation(std::string_view ch)
{
    static constexpr std::string_view kMarks[] = {
        "\x81\x41", "\x81\x42", "\x81\x43", "\x81\x44", "\x81\x48", "\x81\x49", // 、。，．？！
        "\xa1", "\xa4",                                                          // half-width 。、
        ".", ",", "!", "?", ";", ":"};
    for (const std::string_view m : kMarks)
        if (ch == m)
            return true;
    return false;
}

bool isBlank(std::string_view ch)
{
    return ch == " " || ch == "\t" || ch == "\x81\x40";
}

} // namespace

// A delimiter stays at the end of its sentence: "A。B" gives "A。" and "B", and a second delimiter
// in a row makes a sentence of its own. An empty line gives one empty sentence without `split`,
// and none with it.
void forEachSentence(std::string_view line, bool split, std::string_view delimiters,
                     const std::function<void(std::string_view)> &each)
{
    if (!split) {
        each(line);
        return;
    }
    std::size_t start = 0, i = 0;
    while (i < line.size()) {
        const std::size_t length = charLength(line, i);
        const bool ends = isDelimiter(line.substr(i, length), delimiters);
        i += length;
        if (ends) {
            each(line.substr(start, i - start));
            start = i;
        }
    }
    if (start < line.size())
        each(line.substr(start));
}

std::size_t pieceLength(std::string_view sentence, std::size_t limit, std::string_view delimiters)
{
    std::size_t afterMark = 0, afterBlank = 0, i = 0;
    while (i < sentence.size()) {
        const std::size_t length = charLength(sentence, i);
        // Stops before the character that would cross the limit, so i, afterMark and afterBlank
        // stay on character boundaries.
        if (i + length > limit)
            break;
        const std::string_view ch = sentence.substr(i, length);
        i += length;
        if (isPunctuation(ch) || isDelimiter(ch, delimiters))
            afterMark = i;
        else if (isBlank(ch))
            afterBlank = i;
    }
    // With a limit of 100, a mark ending at byte 30 is passed over, as the piece would be short,
    // and a blank ending at byte 60 is taken instead.
    if (afterMark >= limit / 2)
        return afterMark;
    if (afterBlank >= limit / 2)
        return afterBlank;
    return i > 0 ? i : std::min(sentence.size(), limit);
}

std::vector<Unit> unitsOf(std::string_view text, bool split, const std::string &delimiters)
{
    std::vector<Unit> units;
    LineReader reader(text);
    for (std::string_view line; reader.next(line);) {
        const auto number = static_cast<std::uint32_t>(reader.number());
        if (line.size() <= kMaxSentenceBytes) {
            units.push_back({line, number, Unit::Line});
            continue;
        }
        forEachSentence(line, split, delimiters, [&](std::string_view sentence) {
            bool first = true;
            while (sentence.size() > kMaxSentenceBytes) {
                const std::size_t length = pieceLength(sentence, kMaxSentenceBytes, delimiters);
                // Just one unit of a cut sentence is a FirstPiece, which lets the caller warn once
                // per sentence; the pieces after it, the remainder included, are Piece.
                units.push_back({sentence.substr(0, length), number, first ? Unit::FirstPiece : Unit::Piece});
                first = false;
                sentence.remove_prefix(length);
            }
            if (!sentence.empty())
                units.push_back({sentence, number, first ? Unit::Sentence : Unit::Piece});
        });
    }
    return units;
}

} // namespace bf
