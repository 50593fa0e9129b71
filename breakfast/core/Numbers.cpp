/*
 * Reads a decimal atom strictly and gives its value as an integer, or throws with the file and
 * line. wholeNumber() and tenths() both hand the atom to parse(), refuse decimals they cannot
 * hold, apply the sign and check the range last. The other helpers only word the messages of the
 * failing paths.
 */
#include "Numbers.h"

#include "Errors.h"

namespace bf {
namespace {

// The parts of a decimal number as written: sign, whole part, decimals. False when the atom
// is not one (a letter, a second point, a blank, a sign alone).
struct Written {
    bool negative = false;
    std::int64_t whole = 0;
    std::string_view decimals;
    bool huge = false; // more digits than any bound allows
};

bool parse(std::string_view atom, Written &w)
{
    std::size_t i = 0;
    if (i < atom.size() && atom[i] == '-') {
        w.negative = true;
        ++i;
    }
    const std::size_t digits = i;
    for (; i < atom.size() && atom[i] >= '0' && atom[i] <= '9'; ++i) {
        // The test comes before the multiplication, so `whole` stays below 2^44 and the times ten
        // in tenths() cannot overflow. Digits past that are dropped: once `huge` is set, `whole`
        // is not the number written, and callers have to test the flag as well as the range.
        if (w.whole > (std::int64_t(1) << 40))
            w.huge = true;
        else
            w.whole = w.whole * 10 + (atom[i] - '0');
    }
    if (i == digits)
        return false;
    if (i < atom.size() && atom[i] == '.') {
        const std::size_t first = ++i;
        while (i < atom.size() && atom[i] >= '0' && atom[i] <= '9')
            ++i;
        // "5." is refused here, and ".5" above for want of a whole part.
        if (i == first)
            return false;
        w.decimals = atom.substr(first, i - first);
    }
    return i == atom.size();
}

std::string quoted(std::string_view atom)
{
    return "「" + excerpt(atom) + "」";
}

std::string inTenths(std::int64_t v)
{
    const std::string sign = v < 0 ? "-" : "";
    // The sign is set aside first, since -5 / 10 is 0 and would lose it: -5 gives "-0.5", 20 gives
    // "2".
    const std::int64_t a = v < 0 ? -v : v;
    return sign + std::to_string(a / 10) + (a % 10 ? "." + std::to_string(a % 10) : std::string());
}

[[noreturn]] void outOfRange(std::string_view atom, const std::string &low, const std::string &high, const std::string &what,
                             const std::string &file, int line)
{
    throw errorAt(file, line, what + "（" + excerpt(atom) + "）が範囲外です。" + low + " から " + high + " までにしてください");
}

} // namespace

std::string subjectOf(const std::string &what)
{
    return !what.empty() && static_cast<unsigned char>(what.back()) < 0x80 ? what + " " : what;
}

std::int64_t wholeNumber(std::string_view atom, std::int64_t low, std::int64_t high, const std::string &what,
                         const std::string &file, int line)
{
    Written w;
    if (!parse(atom, w))
        throw errorAt(file, line, subjectOf(what) + "が数ではありません（" + quoted(atom) + "）");
    if (!w.decimals.empty())
        throw errorAt(file, line, subjectOf(what) + "は整数で書いてください（" + excerpt(atom) + "）");
    const std::int64_t v = w.negative ? -w.whole : w.whole;
    if (w.huge || v < low || v > high)
        outOfRange(atom, std::to_string(low), std::to_string(high), what, file, line);
    return v;
}

std::int64_t tenths(std::string_view atom, std::int64_t low, std::int64_t high, const std::string &what,
                    const std::string &file, int line)
{
    Written w;
    if (!parse(atom, w))
        throw errorAt(file, line, subjectOf(what) + "が数ではありません（" + quoted(atom) + "）");
    if (w.decimals.size() > 1)
        throw errorAt(file, line, subjectOf(what) + "は小数点以下 1 桁までです（" + excerpt(atom) + "）");
    // The sign goes on after the decimal is added: "-1.6" gives 10 + 6 = 16, then -16, not -10 +
    // 6.
    const std::int64_t magnitude = w.whole * 10 + (w.decimals.empty() ? 0 : w.decimals[0] - '0');
    const std::int64_t v = w.negative ? -magnitude : magnitude;
    if (w.huge || v < low || v > high)
        outOfRange(atom, inTenths(low), inTenths(high), what, file, line);
    return v;
}

} // namespace bf
