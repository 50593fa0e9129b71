// The one Shift-JIS codec of the repository: code page 932 (the Windows variant) to and
// from UTF-16 and UTF-8, on glibc's iconv. Free of Qt so that the analyzer tools can use it.
//
// Decoding never drops a byte: a byte that does not start a valid CP932 character becomes
// the lone surrogate U+DC00 + byte (bytes 0x80..0xFF), and encoding turns such a surrogate
// back into its byte. A text decoded from a damaged file thus saves back byte for byte.
//
// Encoding refuses what CP932 cannot hold. glibc already maps the characters that Linux
// input methods type for the CP932 codes (U+301C, U+2212, U+2016, U+00A2, U+00A3, U+00AC,
// U+2014); its best-fit mappings of U+00A5 and U+203E onto backslash and tilde would change
// what the linguist sees, so they are refused like any other missing character.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace cp932 {

constexpr std::size_t npos = static_cast<std::size_t>(-1);

struct DecodeStats {
    std::size_t invalidBytes = 0;       // bytes carried as U+DCxx
    std::size_t firstInvalid = npos;    // byte offset of the first of them
    bool ok() const { return invalidBytes == 0; }
};

struct EncodeStats {
    std::size_t unmappable = 0;         // characters written as '?'
    std::size_t firstUnmappable = npos; // UTF-16 index of the first of them
    char32_t firstUnmappableChar = 0;
    bool ok() const { return unmappable == 0; }
};

// Decodes `n` bytes into `out`, which must have room for `n` units (a CP932 byte sequence
// never yields more UTF-16 units than bytes). Returns the number of units written.
std::size_t decodeInto(const char *in, std::size_t n, char16_t *out, DecodeStats &stats);

// Encodes `n` UTF-16 units into `out`, which must have room for 2 * `n` bytes.
// Returns the number of bytes written.
std::size_t encodeInto(const char16_t *in, std::size_t n, char *out, EncodeStats &stats);

std::u16string decode(std::string_view bytes, DecodeStats *stats = nullptr);
std::string encode(std::u16string_view text, EncodeStats *stats = nullptr);

// UTF-8 forms for the analyzer tools. Invalid UTF-8 input to encodeUtf8 counts as unmappable;
// positions in EncodeStats still count UTF-16 units.
// Encodes `n` bytes of UTF-8 into `out`, which must have room for `n` bytes.
std::size_t encodeUtf8Into(const char *in, std::size_t n, char *out, EncodeStats &stats);
std::string decodeToUtf8(std::string_view bytes, DecodeStats *stats = nullptr);
std::string encodeUtf8(std::string_view utf8, EncodeStats *stats = nullptr);

} // namespace cp932
