// CP932 conversion on glibc's iconv; see Cp932.h for the rules on invalid input.
#include "Cp932.h"

#include <algorithm>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "char16_t buffers are handed to iconv as UTF-16LE");

namespace cp932 {
namespace {

class Converter {
public:
    Converter(const char *to, const char *from) : m_cd(iconv_open(to, from))
    {
        if (m_cd == reinterpret_cast<iconv_t>(-1))
            throw std::runtime_error(std::string("iconv cannot convert from ") + from + " to " + to);
    }
    ~Converter() { iconv_close(m_cd); }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Converts [in, in + n) into out. At each sequence iconv rejects, `onBad(src, left, dst,
    // room)` must consume at least one input byte and may write output; the run then goes on.
    template <class OnBad>
    std::size_t run(const char *in, std::size_t n, char *out, std::size_t room, OnBad onBad)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char *src = const_cast<char *>(in);
        std::size_t left = n;
        char *dst = out;
        while (left > 0) {
            if (iconv(m_cd, &src, &left, &dst, &room) != static_cast<std::size_t>(-1))
                break;
            if (errno != EILSEQ && errno != EINVAL)
                throw std::runtime_error("CP932 conversion ran out of room");
            onBad(src, left, dst, room);
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        }
        return static_cast<std::size_t>(dst - out);
    }

private:
    iconv_t m_cd;
};

Converter &decoder()
{
    thread_local Converter c("UTF-16LE", "CP932");
    return c;
}
Converter &encoder()
{
    thread_local Converter c("CP932", "UTF-16LE");
    return c;
}
Converter &utf8Decoder()
{
    thread_local Converter c("UTF-8", "CP932");
    return c;
}
Converter &utf8Encoder()
{
    thread_local Converter c("CP932", "UTF-8");
    return c;
}

constexpr char16_t kEscapeBase = 0xDC00;

bool isEscape(char16_t u) { return u >= 0xDC80 && u <= 0xDCFF; }
bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Best-fit mappings of glibc that would change a character into another one.
bool refusedOnEncode(char16_t u) { return u == 0x00A5 || u == 0x203E; }

void put16(char *&dst, std::size_t &room, char16_t u)
{
    dst[0] = static_cast<char>(u & 0xFF);
    dst[1] = static_cast<char>(u >> 8);
    dst += 2;
    room -= 2;
}

char16_t unit(const char *p)
{
    return static_cast<char16_t>(static_cast<unsigned char>(p[0]) | (static_cast<unsigned char>(p[1]) << 8));
}

// Encodes UTF-16 units that contain no refused character.
std::size_t encodeChunk(const char16_t *in, std::size_t n, std::size_t base, char *out, EncodeStats &stats)
{
    return encoder().run(reinterpret_cast<const char *>(in), n * 2, out, n * 2,
                         [&](char *&src, std::size_t &left, char *&dst, std::size_t &room) {
                             const char16_t u = unit(src);
                             std::size_t used = 2;
                             if (isEscape(u)) {
                                 *dst++ = static_cast<char>(u - kEscapeBase);
                                 --room;
                             } else {
                                 char32_t c = u;
                                 if (isHigh(u) && left >= 4 && isLow(unit(src + 2))) {
                                     c = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (unit(src + 2) - 0xDC00);
                                     used = 4;
                                 }
                                 if (stats.unmappable++ == 0) {
                                     stats.firstUnmappable = base + (n - left / 2);
                                     stats.firstUnmappableChar = c;
                                 }
                                 *dst++ = '?';
                                 --room;
                             }
                             used = std::min(used, left);
                             src += used;
                             left -= used;
                         });
}

} // namespace

std::size_t decodeInto(const char *in, std::size_t n, char16_t *out, DecodeStats &stats)
{
    const std::size_t bytes = decoder().run(in, n, reinterpret_cast<char *>(out), n * 2,
                                            [&](char *&src, std::size_t &left, char *&dst, std::size_t &room) {
                                                if (stats.invalidBytes++ == 0)
                                                    stats.firstInvalid = static_cast<std::size_t>(src - in);
                                                put16(dst, room, char16_t(kEscapeBase + static_cast<unsigned char>(*src)));
                                                ++src;
                                                --left;
                                            });
    return bytes / 2;
}

std::size_t encodeInto(const char16_t *in, std::size_t n, char *out, EncodeStats &stats)
{
    std::size_t written = 0;
    std::size_t pos = 0;
    while (pos < n) {
        const char16_t *end = std::find_if(in + pos, in + n, refusedOnEncode);
        const std::size_t chunk = static_cast<std::size_t>(end - (in + pos));
        written += encodeChunk(in + pos, chunk, pos, out + written, stats);
        pos += chunk;
        if (pos < n) {
            if (stats.unmappable++ == 0) {
                stats.firstUnmappable = pos;
                stats.firstUnmappableChar = in[pos];
            }
            out[written++] = '?';
            ++pos;
        }
    }
    return written;
}

std::u16string decode(std::string_view bytes, DecodeStats *stats)
{
    DecodeStats local;
    std::u16string out(bytes.size(), u'\0');
    out.resize(decodeInto(bytes.data(), bytes.size(), out.data(), stats ? *stats : local));
    return out;
}

std::string encode(std::u16string_view text, EncodeStats *stats)
{
    EncodeStats local;
    std::string out(text.size() * 2, '\0');
    out.resize(encodeInto(text.data(), text.size(), out.data(), stats ? *stats : local));
    return out;
}

std::string decodeToUtf8(std::string_view bytes, DecodeStats *stats)
{
    DecodeStats local;
    DecodeStats &st = stats ? *stats : local;
    // One pass of iconv. A CP932 byte gives at most three UTF-8 bytes. Lone surrogates (the
    // escaped bytes) have no UTF-8 form; they are written in the three-byte pattern so that
    // encodeUtf8 gives the byte back.
    std::string out(bytes.size() * 3, '\0');
    const std::size_t n = utf8Decoder().run(bytes.data(), bytes.size(), out.data(), out.size(),
                                            [&](char *&src, std::size_t &left, char *&dst, std::size_t &room) {
                                                if (st.invalidBytes++ == 0)
                                                    st.firstInvalid = static_cast<std::size_t>(src - bytes.data());
                                                const char16_t u = char16_t(kEscapeBase + static_cast<unsigned char>(*src));
                                                dst[0] = static_cast<char>(0xE0 | (u >> 12));
                                                dst[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                                                dst[2] = static_cast<char>(0x80 | (u & 0x3F));
                                                dst += 3;
                                                room -= 3;
                                                ++src;
                                                --left;
                                            });
    out.resize(n);
    return out;
}

namespace {

// The length of the UTF-8 sequence a lead byte starts (1 for a byte that starts none).
std::size_t utf8Length(unsigned char b)
{
    return b < 0xC0 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : b < 0xF8 ? 4 : 1;
}

// The character a well-formed UTF-8 sequence holds and its length; false for a byte that
// starts none.
bool utf8Char(const char *p, std::size_t left, char32_t &c, std::size_t &length)
{
    const auto b0 = static_cast<unsigned char>(p[0]);
    length = utf8Length(b0);
    if (length == 1 || length > left) {
        c = b0;
        return b0 < 0x80;
    }
    c = b0 & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        const auto b = static_cast<unsigned char>(p[k]);
        if ((b & 0xC0) != 0x80)
            return false;
        c = (c << 6) | (b & 0x3F);
    }
    return true;
}

// Where the refused characters lie in UTF-8: U+00A5 is C2 A5, U+203E is E2 80 BE.
std::size_t findRefusedUtf8(std::string_view s, std::size_t from, std::size_t &length)
{
    for (std::size_t i = from; i < s.size(); ++i) {
        const char c = s[i];
        if (c == '\xC2' && i + 1 < s.size() && s[i + 1] == '\xA5') {
            length = 2;
            return i;
        }
        if (c == '\xE2' && i + 2 < s.size() && s[i + 1] == '\x80' && s[i + 2] == '\xBE') {
            length = 3;
            return i;
        }
    }
    return npos;
}

// The UTF-16 index of a UTF-8 byte offset (every sequence not of four bytes is one unit).
std::size_t utf16Index(std::string_view s, std::size_t offset)
{
    std::size_t units = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        const auto b = static_cast<unsigned char>(s[i]);
        if ((b & 0xC0) != 0x80)
            units += b >= 0xF0 && b < 0xF8 ? 2 : 1;
    }
    return units;
}

} // namespace

std::string encodeUtf8(std::string_view utf8, EncodeStats *stats)
{
    EncodeStats local;
    EncodeStats &st = stats ? *stats : local;
    // One pass of iconv between the refused characters. A UTF-8 sequence gives at most as
    // many CP932 bytes as it has.
    std::string out(utf8.size(), '\0');
    std::size_t written = 0;
    auto unmappable = [&](std::size_t offset, char32_t c) {
        if (st.unmappable++ == 0) {
            st.firstUnmappable = utf16Index(utf8, offset);
            st.firstUnmappableChar = c;
        }
    };
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        std::size_t refusedLength = 0;
        const std::size_t refused = findRefusedUtf8(utf8, pos, refusedLength);
        const std::size_t end = refused == npos ? utf8.size() : refused;
        written += utf8Encoder().run(
            utf8.data() + pos, end - pos, out.data() + written, out.size() - written,
            [&](char *&src, std::size_t &left, char *&dst, std::size_t &room) {
                const auto b0 = static_cast<unsigned char>(src[0]);
                std::size_t used = 1; // a byte that starts no character is one unmappable character
                // The three-byte pattern of an escaped byte (see decodeToUtf8) comes back as the byte.
                if (left >= 3 && b0 == 0xED) {
                    const char16_t u = char16_t(((b0 & 0x0F) << 12) | ((src[1] & 0x3F) << 6) | (src[2] & 0x3F));
                    if (isEscape(u) && (src[1] & 0xC0) == 0x80 && (src[2] & 0xC0) == 0x80) {
                        *dst++ = static_cast<char>(u - kEscapeBase);
                        --room;
                        src += 3;
                        left -= 3;
                        return;
                    }
                }
                char32_t c = 0;
                std::size_t length = 1;
                if (utf8Char(src, left, c, length))
                    used = length;
                else
                    c = 0xFFFD;
                unmappable(static_cast<std::size_t>(src - utf8.data()), c);
                *dst++ = '?';
                --room;
                src += used;
                left -= used;
            });
        pos = end;
        if (refused != npos) {
            unmappable(refused, refusedLength == 2 ? char32_t(0x00A5) : char32_t(0x203E));
            out[written++] = '?';
            pos += refusedLength;
        }
    }
    out.resize(written);
    return out;
}

} // namespace cp932
