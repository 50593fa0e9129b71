/*
 * Finds where an unknown word ends by classifying the character at its start and extending over
 * following characters of the same kind.
 */
#include "JumanUnknown.h"

#include "core/ShiftJis.h"

namespace bf {
namespace {

enum class Kind { Single, Katakana, Latin, Ascii, HalfKatakana, Digit, Symbol, Greek, Cyrillic, Other };

// The kind of the Shift-JIS character at `p` and its length in bytes.
Kind kindOf(const unsigned char *p, std::size_t left, std::size_t &length)
{
    const unsigned b = p[0];
    length = 1;
    if (b < 0x80)
        return Kind::Ascii;
    if (b >= 0xA1 && b <= 0xDF)
        return Kind::HalfKatakana;
    // A lead byte cut off by the end of the text counts as one byte, so the second byte is never
    // read past the end.
    if (!isSjisLead(b) || left < 2)
        return Kind::Other;
    length = 2;
    const unsigned code = (b << 8) | p[1];
    if (code >= 0x829F && code <= 0x82F1)
        return Kind::Single; // hiragana
    // Takes every code from here up, so the ranges below concern lower codes.
    if (code >= 0x889F)
        return Kind::Single; // kanji
    // 0x815B also lies in the symbol range further down, so it must be caught first or it would
    // break a katakana run.
    if ((code >= 0x8340 && code <= 0x8396) || code == 0x815B)
        return Kind::Katakana;
    if ((code >= 0x8260 && code <= 0x8279) || (code >= 0x8281 && code <= 0x829A))
        return Kind::Latin;
    if (code >= 0x824F && code <= 0x8258)
        return Kind::Digit;
    if (code >= 0x839F && code <= 0x83D6)
        return Kind::Greek;
    if (code >= 0x8440 && code <= 0x8491)
        return Kind::Cyrillic;
    if (code >= 0x8140 && code <= 0x81FC)
        return Kind::Symbol;
    return Kind::Other;
}

} // namespace

JumanUnknownWord jumanUnknownWord(const unsigned char *text, std::size_t length, std::size_t at)
{
    std::size_t l = 1;
    // Reads a byte at once, so `at` must be below `length`.
    const Kind kind = kindOf(text + at, length - at, l);
    JumanUnknownWord w;
    w.end = at + l;
    w.kind = kind == Kind::Katakana ? CharClass::Katakana : kind == Kind::Latin ? CharClass::Alphabet : CharClass::Other;
    if (kind == Kind::Single)
        return w;
    while (w.end < length) {
        // A blank ends an ASCII run: the blanks are passed over before the next word.
        if (kind == Kind::Ascii && (text[w.end] == ' ' || text[w.end] == '\t'))
            break;
        // Each call sets `l` to the length of the character it looked at, which is what the end
        // then moves by.
        if (kindOf(text + w.end, length - w.end, l) != kind)
            break;
        w.end += l;
    }
    return w;
}

} // namespace bf
