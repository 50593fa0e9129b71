#include "JumanUnknown.h"

#include "core/ShiftJis.h"

namespace bf {
namespace {

enum class Kind { Single, Katakana, LongVowel, Latin, Period, Ascii, Digit, Greek, Symbol, Other };

// The kind of the Shift-JIS character at `p` and its length in bytes.
Kind kindOf(const unsigned char *p, std::size_t left, std::size_t &length)
{
    const unsigned b = p[0];
    length = 1;
    if (b < 0x80)
        return Kind::Ascii;
    if (b >= 0xA1 && b <= 0xDF)
        return Kind::Symbol; // half-width katakana
    if (!isSjisLead(b) || left < 2)
        return Kind::Other;
    length = 2;
    const unsigned code = (b << 8) | p[1];
    if (code >= 0x889F) {
        // The signs among IBM's extensions (ⅰ, ￢, ＇, ＂, ㈱, ...), in both of their places,
        // and the user-defined area.
        if ((code >= 0xEEEF && code <= 0xEEFC) || (code >= 0xFA40 && code <= 0xFA5B) ||
            (code >= 0xF040 && code <= 0xF9FC))
            return Kind::Symbol;
        return Kind::Single; // kanji
    }
    if (code >= 0x829F && code <= 0x82F1)
        return Kind::Single; // hiragana
    if (code >= 0x8154 && code <= 0x8158 && code != 0x8156)
        return Kind::Single; // ゝ ゞ 仝 々
    if (code >= 0x8340 && code <= 0x8396)
        return Kind::Katakana;
    if (code == 0x815B)
        return Kind::LongVowel; // ー
    if ((code >= 0x8260 && code <= 0x8279) || (code >= 0x8281 && code <= 0x829A) || code == 0x817E || code == 0x8180)
        return Kind::Latin; // and × ÷
    if (code == 0x8144)
        return Kind::Period; // ．
    if (code >= 0x824F && code <= 0x8258)
        return Kind::Digit;
    if (code >= 0x839F && code <= 0x83D6)
        return Kind::Greek;
    return Kind::Symbol;
}

// Whether a character of kind `next` goes on with a run of kind `run`.
bool goesOn(Kind run, Kind next)
{
    return next == run || (run == Kind::Katakana && next == Kind::LongVowel) ||
           (run == Kind::Latin && next == Kind::Period);
}

} // namespace

JumanUnknownWord jumanUnknownWord(const unsigned char *text, std::size_t length, std::size_t at, JumanRun &last)
{
    std::size_t l = 1;
    const Kind kind = kindOf(text + at, length - at, l);
    JumanUnknownWord w;
    w.end = at + l;
    w.kind = kind == Kind::Katakana ? CharClass::Katakana : kind == Kind::Latin ? CharClass::Alphabet : CharClass::Other;
    if (kind == Kind::Single)
        return w;
    if (at < last.end && int(kind) == last.kind) {
        w.end = last.end;
        return w;
    }
    while (w.end < length) {
        // A blank ends an ASCII run: the blanks are passed over before the next word.
        if (kind == Kind::Ascii && (text[w.end] == ' ' || text[w.end] == '\t'))
            break;
        if (!goesOn(kind, kindOf(text + w.end, length - w.end, l)))
            break;
        w.end += l;
    }
    last.end = w.end;
    last.kind = int(kind);
    return w;
}

} // namespace bf
