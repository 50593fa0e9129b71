// What the parser-file fuzz targets share: an input's first byte chooses how it is taken,
// and half the time a mutated payload is sealed again, so that the checks behind the
// checksum are reached and not only the checksum itself.
#pragma once

#include "core/SealedFile.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace fuzzing {

// A sealed file's payload: what follows the header, or everything when there is none.
inline std::string_view payloadOf(std::string_view file)
{
    return file.size() >= bf::kSealHeader ? file.substr(bf::kSealHeader) : file;
}

// The file as fuzzed, or its payload (trailing padding and all) sealed again as `kind`.
inline std::string fileFrom(std::string_view file, bf::SealKind kind, bool reseal)
{
    if (!reseal)
        return std::string(file);
    std::string_view payload = payloadOf(file);
    while (!payload.empty() && payload.size() % 8 != 0)
        payload.remove_suffix(1); // most payloads are whole; the rest keeps its own length
    return bf::sealed(kind, payload);
}

// The text table with its checksum line made anew (after whatever line the text ends in
// that names a checksum is dropped).
inline std::string textFrom(std::string_view file, bool reseal)
{
    if (!reseal)
        return std::string(file);
    const std::size_t last = file.rfind("checksum\t");
    return bf::sealedText(file.substr(0, last == std::string_view::npos ? file.size() : last));
}

// The pieces of an input that holds several files: each is a u32 length, then its bytes;
// what is left over is the last piece.
class Pieces {
public:
    explicit Pieces(std::string_view data) : m_rest(data) {}
    std::string_view next()
    {
        if (m_rest.size() < 4)
            return take(m_rest.size());
        const auto *u = reinterpret_cast<const unsigned char *>(m_rest.data());
        const std::size_t n = u[0] | (u[1] << 8) | (u[2] << 16) | (std::size_t(u[3]) << 24);
        m_rest.remove_prefix(4);
        return take(n);
    }
    std::string_view rest() const { return m_rest; }

private:
    std::string_view take(std::size_t n)
    {
        const std::string_view piece = m_rest.substr(0, n);
        m_rest.remove_prefix(piece.size());
        return piece;
    }
    std::string_view m_rest;
};

} // namespace fuzzing
