// The parser's binary files carry a header that says what they are and lets a reader tell a
// damaged or cut-short copy from a good one: a magic naming the kind of file, the format
// version, the payload's size and its checksum (XXH3, 64 bits). The text table (pct) ends
// in a checksum line over the bytes before it instead.
//
// Header, little-endian, 32 bytes: 8 bytes of magic ("BFCTB", "BFREC" or "BFIDX", then
// three zero bytes), u32 format version, u32 zero, u64 payload size, u64 checksum. The
// payload follows, 8-byte aligned within the file.
#pragma once

#include "Errors.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace bf {

// What every refusal of a damaged or outdated parser file ends with.
inline constexpr char kBuildAgain[] = "。パーザーを作成し直してください";
// "NAME: 壊れています（WHAT）。パーザーを作成し直してください".
inline ToolError damagedParserFile(const std::string &name, const std::string &what)
{
    return ToolError(name + ": 壊れています（" + what + "）" + kBuildAgain);
}

enum class SealKind { ConnectionTable, Records, Index };

constexpr std::size_t kSealHeader = 32;
// The version of the binary formats; a file of another version is refused ("build the
// parser again"), never read.
constexpr std::uint32_t kSealVersion = 4;

std::uint64_t checksum(std::string_view bytes);

// Appends the header and the payload to `out`.
void appendSealed(std::string &out, SealKind kind, std::string_view payload);
std::string sealed(SealKind kind, std::string_view payload);

struct Opened {
    std::string_view payload;
    std::uint64_t checksum = 0; // as the header gives it
    std::size_t size = 0;       // of the header and the payload
};

// The sealed file at `offset` of `bytes` (one of several when they are concatenated). Throws
// ToolError "NAME: what" when it is not that kind of file, of another format version, cut
// short, or (with `verify`) its payload does not match its checksum. Without `verify` only
// the header is read, so that a large file already known good is not paged in.
Opened openSealed(std::string_view bytes, std::size_t offset, SealKind kind, const std::string &name, bool verify);
// A file that holds exactly one sealed payload; anything after it is damage.
Opened openSealedFile(std::string_view bytes, SealKind kind, const std::string &name, bool verify);

// A text table: the text followed by a line "checksum\t" and 16 hex digits of the checksum
// of every byte before that line.
std::string sealedText(std::string_view text);
// The text before the checksum line, and that checksum. Throws ToolError "NAME: what" when
// the line is missing (cut short) or does not match (damaged).
std::string_view openSealedText(std::string_view bytes, const std::string &name, std::uint64_t *sum = nullptr);

} // namespace bf
