// CP932 conversion on glibc's iconv; see Cp932.h for the rules on invalid input.
//
// CP932 is stateless: every character converts on its own. So iconv is asked once per
// distinct character or byte pair, and its answer is remembered in a table of each thread;
// a text is then converted by table lookups. A whole text and its characters one by one
// thus give the same result, and large files convert at memory speed.
#include "Cp932.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <iconv.h>
#include <memory>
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

    // Converts all of [in, in + n) into out; false when iconv takes it as incomplete (EINVAL)
    // or invalid (EILSEQ), with the reason in `incomplete`.
    bool convert(const char *in, std::size_t n, char *out, std::size_t room, std::size_t &written, bool &incomplete)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char *src = const_cast<char *>(in);
        char *dst = out;
        const std::size_t ok = iconv(m_cd, &src, &n, &dst, &room);
        written = static_cast<std::size_t>(dst - out);
        incomplete = ok == static_cast<std::size_t>(-1) && errno == EINVAL;
        return ok != static_cast<std::size_t>(-1) && n == 0;
    }

private:
    iconv_t m_cd;
};

constexpr char16_t kEscapeBase = 0xDC00;

bool isEscape(char16_t u) { return u >= 0xDC80 && u <= 0xDCFF; }
bool isHigh(char16_t u) { return u >= 0xD800 && u <= 0xDBFF; }
bool isLow(char16_t u) { return u >= 0xDC00 && u <= 0xDFFF; }

// Best-fit mappings of glibc that would change a character into another one.
bool refusedOnEncode(char16_t u) { return u == 0x00A5 || u == 0x203E; }

// What iconv said of each byte and byte pair, and of each UTF-16 unit.
class Tables {
public:
    // A single byte: a character, the lead of a pair, or invalid.
    enum class ByteKind : unsigned char { Unknown, Character, Lead, Invalid };

    ByteKind byteKind(unsigned char b, char16_t &u)
    {
        if (m_byteKind[b] == ByteKind::Unknown)
            learnByte(b);
        u = m_byteUnit[b];
        return m_byteKind[b];
    }

    // The character of a lead byte and its trail; 0 when the pair is invalid.
    char16_t pair(unsigned char lead, unsigned char trail)
    {
        const std::size_t at = (std::size_t(lead) << 8) | trail;
        if (m_pair[at] == kUnknownUnit) {
            const char in[2] = {static_cast<char>(lead), static_cast<char>(trail)};
            char16_t out[2] = {};
            std::size_t written = 0;
            bool incomplete = false;
            const bool ok = m_decoder.convert(in, 2, reinterpret_cast<char *>(out), sizeof out, written, incomplete);
            m_pair[at] = ok && written == 2 ? out[0] : kInvalidUnit;
        }
        return m_pair[at] == kInvalidUnit ? char16_t(0) : m_pair[at];
    }

    // The CP932 code of a BMP character that is no surrogate: a byte (< 0x100), a pair
    // (lead in the high byte), or kUnmappableCode.
    std::uint16_t code(char16_t u)
    {
        const std::uint16_t known = m_code[u];
        return known != kUnknownCode ? known : learnCode(u);
    }

    static constexpr std::uint16_t kUnmappableCode = 0xFFFF; // no pair has lead byte 0xFF

private:
    static constexpr char16_t kUnknownUnit = 0;      // no pair decodes to U+0000
    static constexpr char16_t kInvalidUnit = 0xFFFF; // a noncharacter, never decoded
    static constexpr std::uint16_t kUnknownCode = 0; // no character from U+0080 on encodes to 0x00

    __attribute__((noinline)) std::uint16_t learnCode(char16_t u)
    {
        char out[4] = {};
        std::size_t written = 0;
        bool incomplete = false;
        const bool ok = m_encoder.convert(reinterpret_cast<const char *>(&u), 2, out, sizeof out, written, incomplete);
        if (!ok || written == 0 || written > 2)
            m_code[u] = kUnmappableCode;
        else if (written == 1)
            m_code[u] = static_cast<unsigned char>(out[0]);
        else
            m_code[u] = std::uint16_t((static_cast<unsigned char>(out[0]) << 8) | static_cast<unsigned char>(out[1]));
        return m_code[u];
    }

    void learnByte(unsigned char b)
    {
        const char in = static_cast<char>(b);
        char16_t out[2] = {};
        std::size_t written = 0;
        bool incomplete = false;
        if (m_decoder.convert(&in, 1, reinterpret_cast<char *>(out), sizeof out, written, incomplete) && written == 2) {
            m_byteKind[b] = ByteKind::Character;
            m_byteUnit[b] = out[0];
        } else {
            m_byteKind[b] = incomplete ? ByteKind::Lead : ByteKind::Invalid;
        }
    }

    Converter m_decoder{"UTF-16LE", "CP932"};
    Converter m_encoder{"CP932", "UTF-16LE"};
    ByteKind m_byteKind[256] = {};
    char16_t m_byteUnit[256] = {};
    // Both start unknown, all zero: taken from calloc, whose fresh pages nobody has to write.
    struct Free {
        void operator()(void *p) const { std::free(p); }
    };
    template <class T>
    static std::unique_ptr<T[], Free> zeroed()
    {
        void *p = std::calloc(65536, sizeof(T));
        if (!p)
            throw std::bad_alloc();
        return std::unique_ptr<T[], Free>(static_cast<T *>(p));
    }
    std::unique_ptr<char16_t[], Free> m_pair = zeroed<char16_t>();
    std::unique_ptr<std::uint16_t[], Free> m_code = zeroed<std::uint16_t>();
};

Tables &tables()
{
    thread_local Tables t;
    return t;
}

} // namespace

std::size_t decodeInto(const char *in, std::size_t n, char16_t *out, DecodeStats &stats)
{
    Tables &t = tables();
    const auto *p = reinterpret_cast<const unsigned char *>(in);
    char16_t *dst = out;
    std::size_t i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) { // CP932 keeps ASCII as it is
            *dst++ = b;
            ++i;
            continue;
        }
        char16_t u = 0;
        const Tables::ByteKind kind = t.byteKind(b, u);
        if (kind == Tables::ByteKind::Character) {
            *dst++ = u;
            ++i;
            continue;
        }
        if (kind == Tables::ByteKind::Lead && i + 1 < n && (u = t.pair(b, p[i + 1])) != 0) {
            *dst++ = u;
            i += 2;
            continue;
        }
        // An invalid byte, a lead byte whose trail does not fit, or one at the very end: the
        // byte is carried on its own and the next one read afresh.
        if (stats.invalidBytes++ == 0)
            stats.firstInvalid = i;
        *dst++ = char16_t(kEscapeBase + b);
        ++i;
    }
    return static_cast<std::size_t>(dst - out);
}

namespace {

void unmappable(EncodeStats &stats, std::size_t at, char32_t c, char *&dst)
{
    if (stats.unmappable++ == 0) {
        stats.firstUnmappable = at;
        stats.firstUnmappableChar = c;
    }
    *dst++ = '?';
}

// A BMP character that is no surrogate.
inline __attribute__((always_inline)) void encodeCharacter(Tables &t, char16_t u, std::size_t at, char *&dst, EncodeStats &stats)
{
    const std::uint16_t code = refusedOnEncode(u) ? Tables::kUnmappableCode : t.code(u);
    if (code == Tables::kUnmappableCode) {
        unmappable(stats, at, u, dst);
    } else if (code < 0x100) {
        *dst++ = static_cast<char>(code);
    } else {
        *dst++ = static_cast<char>(code >> 8);
        *dst++ = static_cast<char>(code & 0xFF);
    }
}

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

} // namespace

std::size_t encodeInto(const char16_t *in, std::size_t n, char *out, EncodeStats &stats)
{
    Tables &t = tables();
    char *dst = out;
    for (std::size_t i = 0; i < n; ++i) {
        const char16_t u = in[i];
        if (u < 0x80) {
            *dst++ = static_cast<char>(u);
            continue;
        }
        if (isEscape(u)) {
            *dst++ = static_cast<char>(u - kEscapeBase);
            continue;
        }
        if (isHigh(u) || isLow(u)) {
            // CP932 has nothing beyond the BMP; a pair counts as one character.
            if (isHigh(u) && i + 1 < n && isLow(in[i + 1])) {
                unmappable(stats, i, 0x10000 + ((char32_t(u) - 0xD800) << 10) + (in[i + 1] - 0xDC00), dst);
                ++i;
            } else {
                unmappable(stats, i, u, dst);
            }
            continue;
        }
        encodeCharacter(t, u, i, dst, stats);
    }
    return static_cast<std::size_t>(dst - out);
}

std::size_t encodeUtf8Into(const char *in, std::size_t n, char *out, EncodeStats &stats)
{
    // UTF-8 read directly. The three-byte pattern of an escaped byte (see decodeToUtf8) gives
    // the byte back; a byte that starts no well-formed character is one unmappable character.
    // Positions in the statistics count UTF-16 units, as encodeInto's do.
    Tables &t = tables();
    const auto *p = reinterpret_cast<const unsigned char *>(in);
    const auto *end = p + n;
    char *dst = out;
    std::size_t at = 0;
    while (p < end) {
        const unsigned b = *p;
        if (b < 0x80) {
            *dst++ = static_cast<char>(b);
            ++p;
            ++at;
            continue;
        }
        const std::size_t left = static_cast<std::size_t>(end - p);
        if ((b & 0xF0) == 0xE0 && left >= 3 && continuation(p[1]) && continuation(p[2])) {
            const char16_t u = char16_t(((b & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F));
            if (u >= 0x800 && !isHigh(u) && !isLow(u)) {
                encodeCharacter(t, u, at, dst, stats);
                p += 3;
                ++at;
                continue;
            }
            if (isEscape(u)) {
                *dst++ = static_cast<char>(u - kEscapeBase);
                p += 3;
                ++at;
                continue;
            }
        } else if (b >= 0xC2 && b <= 0xDF && left >= 2 && continuation(p[1])) {
            encodeCharacter(t, char16_t(((b & 0x1F) << 6) | (p[1] & 0x3F)), at, dst, stats);
            p += 2;
            ++at;
            continue;
        } else if (b >= 0xF0 && b <= 0xF4 && left >= 4 && continuation(p[1]) && continuation(p[2]) &&
                   continuation(p[3])) {
            const char32_t c = (char32_t(b & 0x07) << 18) | (char32_t(p[1] & 0x3F) << 12) |
                               (char32_t(p[2] & 0x3F) << 6) | char32_t(p[3] & 0x3F);
            if (c >= 0x10000 && c <= 0x10FFFF) {
                unmappable(stats, at, c, dst); // CP932 has nothing beyond the BMP
                p += 4;
                at += 2;
                continue;
            }
        }
        unmappable(stats, at, 0xFFFD, dst);
        ++p;
        ++at;
    }
    return static_cast<std::size_t>(dst - out);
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
    // CP932 decodes to the BMP only. The lone surrogates of escaped bytes are written in
    // the three-byte pattern, so that encodeUtf8 gives the byte back.
    std::string out(wide.size() * 3, '\0');
    char *dst = out.data();
    for (const char16_t u : wide) {
        if (u < 0x80) {
            *dst++ = static_cast<char>(u);
        } else if (u < 0x800) {
            *dst++ = static_cast<char>(0xC0 | (u >> 6));
            *dst++ = static_cast<char>(0x80 | (u & 0x3F));
        } else {
            *dst++ = static_cast<char>(0xE0 | (u >> 12));
            *dst++ = static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            *dst++ = static_cast<char>(0x80 | (u & 0x3F));
        }
    }
    out.resize(static_cast<std::size_t>(dst - out.data()));
    return out;
}

std::string encodeUtf8(std::string_view utf8, EncodeStats *stats)
{
    EncodeStats local;
    std::string out(utf8.size(), '\0'); // no UTF-8 sequence gives more CP932 bytes than it has
    out.resize(encodeUtf8Into(utf8.data(), utf8.size(), out.data(), stats ? *stats : local));
    return out;
}

} // namespace cp932
