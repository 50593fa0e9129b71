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
Converter &utf8Reader()
{
    thread_local Converter c("UTF-16LE", "UTF-8");
    return c;
}
Converter &utf8Writer()
{
    thread_local Converter c("UTF-8", "UTF-16LE");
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
    const std::u16string wide = decode(bytes, stats);
    std::string out(wide.size() * 3, '\0');
    // Lone surrogates (the escaped bytes) have no UTF-8 form; they are written in the
    // three-byte pattern so that encodeUtf8 gives the byte back.
    const std::size_t n = utf8Writer().run(reinterpret_cast<const char *>(wide.data()), wide.size() * 2, out.data(),
                                           out.size(), [](char *&src, std::size_t &left, char *&dst, std::size_t &room) {
                                               const char16_t u = unit(src);
                                               dst[0] = static_cast<char>(0xE0 | (u >> 12));
                                               dst[1] = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
                                               dst[2] = static_cast<char>(0x80 | (u & 0x3F));
                                               dst += 3;
                                               room -= 3;
                                               src += 2;
                                               left -= std::min<std::size_t>(2, left);
                                           });
    out.resize(n);
    return out;
}

std::string encodeUtf8(std::string_view utf8, EncodeStats *stats)
{
    EncodeStats local;
    EncodeStats &st = stats ? *stats : local;
    std::u16string wide(utf8.size() + 1, u'\0');
    const std::size_t bytes = utf8Reader().run(
        utf8.data(), utf8.size(), reinterpret_cast<char *>(wide.data()), wide.size() * 2,
        [&](char *&src, std::size_t &left, char *&dst, std::size_t &room) {
            const auto b0 = static_cast<unsigned char>(src[0]);
            // The three-byte pattern of an escaped byte (see decodeToUtf8) comes back as the byte.
            if (left >= 3 && b0 == 0xED) {
                const char16_t u = char16_t(((b0 & 0x0F) << 12) | ((src[1] & 0x3F) << 6) | (src[2] & 0x3F));
                if (isEscape(u)) {
                    put16(dst, room, u);
                    src += 3;
                    left -= 3;
                    return;
                }
            }
            put16(dst, room, u'\uFFFD'); // counted as unmappable by the encoder below
            ++src;
            --left;
        });
    wide.resize(bytes / 2);
    return encode(wide, &st);
}

} // namespace cp932
