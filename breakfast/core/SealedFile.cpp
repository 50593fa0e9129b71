/*
 * Frames a payload so that a reader can tell a whole, current copy from a wrong, outdated or
 * damaged one. Binary payloads get a header and zero padding from appendSealed, which openSealed
 * checks in the same field order; text gets a trailing checksum line instead. Both forms share one
 * hash, and a refusal is thrown as a ToolError that starts with the caller's name for the file.
 * The opened views point into the caller's bytes, which must outlive them.
 */
#include "SealedFile.h"

#include "Errors.h"

#include <cstring>

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace bf {
namespace {

struct KindInfo {
    // Five characters with no terminating zero, so it is copied and compared by length, never as a
    // C string.
    char magic[5];
    const char *what; // "...ではありません" in a refusal
};

const KindInfo &info(SealKind kind)
{
    // Indexed by the value of SealKind: the rows must stay in the order of its enumerators.
    static const KindInfo kinds[] = {
        {{'B', 'F', 'C', 'T', 'B'}, "接続表"},
        {{'B', 'F', 'R', 'E', 'C'}, "辞書のレコード"},
        {{'B', 'F', 'I', 'D', 'X'}, "辞書の索引"},
    };
    return kinds[static_cast<int>(kind)];
}

void put32(std::string &out, std::uint32_t v)
{
    // Shifting the value, not copying its memory, gives little-endian bytes on any host.
    for (int shift = 0; shift < 32; shift += 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

void put64(std::string &out, std::uint64_t v)
{
    put32(out, static_cast<std::uint32_t>(v));
    put32(out, static_cast<std::uint32_t>(v >> 32));
}

std::uint64_t get64(const char *p)
{
    std::uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

const char kChecksumLine[] = "checksum\t";

} // namespace

std::uint64_t checksum(std::string_view bytes)
{
    return XXH3_64bits(bytes.data(), bytes.size());
}

void appendSealed(std::string &out, SealKind kind, std::string_view payload)
{
    out.append(info(kind).magic, 5);
    out.append(3, '\0');
    put32(out, kSealVersion);
    put32(out, 0);
    put64(out, payload.size());
    put64(out, checksum(payload));
    // The header is 32 bytes, so the payload's size alone decides the padding: 13 bytes take 3
    // zeros, and the outer % 8 makes 16 take none rather than 8.
    out.append(payload);
    // The next file of a concatenation starts aligned as well.
    out.append((8 - payload.size() % 8) % 8, '\0');
}

std::string sealed(SealKind kind, std::string_view payload)
{
    std::string out;
    out.reserve(kSealHeader + payload.size() + 8);
    appendSealed(out, kind, payload);
    return out;
}

Opened openSealed(std::string_view bytes, std::size_t offset, SealKind kind, const std::string &name, bool verify)
{
    const KindInfo &k = info(kind);
    // substr throws its own exception for a start past the end; clamped, such an offset leaves an
    // empty rest, refused below as the wrong kind.
    const std::string_view rest = bytes.substr(std::min(offset, bytes.size()));
    if (rest.size() < 5 || std::memcmp(rest.data(), k.magic, 5) != 0)
        throw ToolError(name + ": " + k.what + "ではありません" + kBuildAgain);
    if (rest.size() < kSealHeader)
        throw ToolError(name + ": 途中で切れています" + kBuildAgain);
    const char *h = rest.data();
    // Reads the version and the zero word after it as one number, so a nonzero word there is
    // refused too.
    const std::uint64_t version = get64(h + 8);
    if (h[5] || h[6] || h[7] || version != kSealVersion)
        throw ToolError(name + ": 別の版のツールで作られています" + kBuildAgain);
    const std::uint64_t size = get64(h + 16);
    // For a size near 2^64 this sum wraps to a small number; the test of the unpadded size below
    // still catches it.
    const std::uint64_t padded = size + (8 - size % 8) % 8;
    if (size > rest.size() - kSealHeader || padded > rest.size() - kSealHeader)
        throw ToolError(name + ": 途中で切れています" + kBuildAgain);
    Opened o;
    o.payload = rest.substr(kSealHeader, static_cast<std::size_t>(size));
    o.checksum = get64(h + 24);
    o.size = kSealHeader + static_cast<std::size_t>(padded);
    // The checksum covers the payload only, so the padding is checked here, even without `verify`.
    for (std::size_t i = kSealHeader + o.payload.size(); i < o.size; ++i)
        if (rest[i] != 0)
            throw damagedParserFile(name, "末尾を埋めるバイトが 0 ではありません");
    if (verify && checksum(o.payload) != o.checksum)
        throw damagedParserFile(name, "チェックサムが合いません");
    return o;
}

Opened openSealedFile(std::string_view bytes, SealKind kind, const std::string &name, bool verify)
{
    const Opened o = openSealed(bytes, 0, kind, name, verify);
    if (o.size != bytes.size())
        throw damagedParserFile(name, "終わりの後ろにまだデータがあります");
    return o;
}

std::string sealedText(std::string_view text)
{
    static const char digits[] = "0123456789abcdef";
    std::string out(text);
    // The checksum line must start a line of its own; a newline added here is part of the sum.
    if (!out.empty() && out.back() != '\n')
        out += '\n';
    const std::uint64_t sum = checksum(out);
    out += kChecksumLine;
    for (int shift = 60; shift >= 0; shift -= 4)
        out += digits[(sum >> shift) & 0xF];
    out += '\n';
    return out;
}

std::string_view openSealedText(std::string_view bytes, const std::string &name, std::uint64_t *sum)
{
    // 9 characters of label, 16 digits and a newline: 26 bytes, counted back from the end.
    constexpr std::size_t line = sizeof kChecksumLine - 1 + 16 + 1;
    const std::size_t at = bytes.size() < line ? std::string_view::npos : bytes.size() - line;
    if (at == std::string_view::npos || (at > 0 && bytes[at - 1] != '\n') ||
        bytes.compare(at, sizeof kChecksumLine - 1, kChecksumLine) != 0 || bytes.back() != '\n')
        throw ToolError(name + ": 途中で切れているか壊れています（チェックサムの行がありません）" + kBuildAgain);
    std::uint64_t written = 0;
    for (std::size_t i = at + sizeof kChecksumLine - 1; i + 1 < bytes.size(); ++i) {
        const char c = bytes[i];
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0)
            throw damagedParserFile(name, "チェックサムの行が読めません");
        written = (written << 4) | std::uint64_t(d);
    }
    const std::string_view text = bytes.substr(0, at);
    if (checksum(text) != written)
        throw damagedParserFile(name, "チェックサムが合いません");
    // Set only once the sum has matched; a throw leaves the caller's value alone.
    if (sum)
        *sum = written;
    return text;
}

} // namespace bf
