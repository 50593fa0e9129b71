#include "EucJp.h"

#include "ShiftJis.h"

#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace bf {

namespace {

// Where the bytes stop following EUC-JP's form: ASCII, a pair of bytes 0xA1..0xFE, 0x8E and a
// half-width katakana, 0x8F and a pair. glibc's converter also takes the C1 controls 0x80..0x9F
// as characters, which would let much of Shift-JIS pass for EUC-JP.
std::size_t formedPrefix(std::string_view bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const std::size_t n = bytes.size();
    auto high = [&](std::size_t i) { return i < n && p[i] >= 0xA1 && p[i] <= 0xFE; };
    std::size_t i = 0;
    while (i < n) {
        if (p[i] < 0x80) {
            ++i;
        } else if (p[i] == 0x8E && i + 1 < n && p[i + 1] >= 0xA1 && p[i + 1] <= 0xDF) {
            i += 2;
        } else if (p[i] == 0x8F && high(i + 1) && high(i + 2)) {
            i += 3;
        } else if (high(i) && high(i + 1)) {
            i += 2;
        } else {
            break;
        }
    }
    return i;
}

} // namespace

bool decodeEucJp(std::string_view bytes, std::string &utf8, std::size_t &firstInvalid)
{
    const std::size_t formed = formedPrefix(bytes);
    if (formed < bytes.size()) {
        firstInvalid = formed;
        utf8.clear();
        return false;
    }
    const iconv_t cd = iconv_open("UTF-8", "EUC-JP-MS");
    if (cd == reinterpret_cast<iconv_t>(-1))
        throw std::runtime_error("iconv で EUC-JP-MS から UTF-8 に変換できません");
    // A character of EUC-JP is at most three bytes, and at most four of UTF-8.
    utf8.assign(bytes.size() * 2 + 4, '\0');
    char *in = const_cast<char *>(bytes.data());
    std::size_t inLeft = bytes.size();
    char *out = utf8.data();
    std::size_t outLeft = utf8.size();
    const std::size_t done = iconv(cd, &in, &inLeft, &out, &outLeft);
    const int why = errno;
    iconv_close(cd);
    utf8.resize(utf8.size() - outLeft);
    if (done == static_cast<std::size_t>(-1) && (why == EILSEQ || why == EINVAL)) {
        firstInvalid = bytes.size() - inLeft;
        utf8.clear();
        return false;
    }
    if (done == static_cast<std::size_t>(-1))
        throw std::runtime_error("iconv が EUC-JP の変換の途中で止まりました");
    return true;
}

bool holdsHalfWidthKatakana(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        if (b >= 0xA1 && b <= 0xDF)
            return true;
        if (isSjisLead(b))
            ++i; // the second byte of a character of two, whatever it is
    }
    return false;
}

} // namespace bf
