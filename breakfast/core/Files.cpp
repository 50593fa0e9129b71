#include "Files.h"

#include "Errors.h"
#include "MappedFile.h"
#include "common/Cp932.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <sys/stat.h>

namespace bf {

ToolError errorAt(const std::string &file, int line, const std::string &message)
{
    return ToolError(file + ":" + std::to_string(line) + ": " + message);
}

std::string readBytes(const std::string &path)
{
    return std::string(MappedFile(path).bytes());
}

namespace {
bool continuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

bool validUtf8(std::string_view s)
{
    const auto *p = reinterpret_cast<const unsigned char *>(s.data());
    const auto *end = p + s.size();
    while (p < end) {
        const unsigned b = *p;
        const std::size_t left = static_cast<std::size_t>(end - p);
        if (b < 0x80) {
            ++p;
        } else if ((b >> 4) == 0xE) { // the three bytes of most Japanese text first
            if (left < 3 || !continuation(p[1]) || !continuation(p[2]))
                return false;
            p += 3;
        } else if ((b >> 5) == 0x6) {
            if (left < 2 || !continuation(p[1]))
                return false;
            p += 2;
        } else if ((b >> 3) == 0x1E) {
            if (left < 4 || !continuation(p[1]) || !continuation(p[2]) || !continuation(p[3]))
                return false;
            p += 4;
        } else {
            return false;
        }
    }
    return true;
}
} // namespace

std::string_view asUtf8(std::string_view bytes, std::string &decoded, const std::string &name)
{
    if (validUtf8(bytes))
        return bytes;
    cp932::DecodeStats stats;
    decoded = cp932::decodeToUtf8(bytes, &stats);
    if (!stats.ok())
        throw ToolError(name + ": neither UTF-8 nor Shift-JIS (byte " + std::to_string(stats.firstInvalid + 1) + ")");
    return decoded;
}

std::string readText(const std::string &path)
{
    const MappedFile file(path);
    std::string decoded;
    const std::string_view text = asUtf8(file.bytes(), decoded, path == "-" ? std::string("standard input") : path);
    return decoded.empty() ? std::string(text) : decoded;
}

void writeFileAtomically(const std::string &path, const std::string &bytes)
{
    writeFileAtomically(path, std::vector<std::string_view>{bytes});
}

void writeFileAtomically(const std::string &path, const std::vector<std::string_view> &pieces)
{
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            throw ToolError(temp + ": " + std::strerror(errno));
        errno = 0;
        for (const std::string_view bytes : pieces)
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            // The system's reason ("No space left on device") is what the user needs to hear.
            const std::string why = errno ? std::strerror(errno) : "write failed";
            std::remove(temp.c_str());
            throw ToolError(temp + ": " + why);
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        const std::string why = std::strerror(errno);
        std::remove(temp.c_str());
        throw ToolError(path + ": " + why);
    }
}

void writeStdout(const std::string &bytes)
{
    writeStdout(std::vector<std::string_view>{bytes});
}

void writeStdout(const std::vector<std::string_view> &pieces)
{
    for (const std::string_view bytes : pieces)
        std::cout.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    std::cout.flush();
    if (!std::cout)
        throw ToolError("standard output: write failed");
}

std::string toSjis(const std::string &utf8)
{
    cp932::EncodeStats stats;
    std::string out = cp932::encodeUtf8(utf8, &stats);
    if (!stats.ok())
        throw ToolError("\"" + utf8 + "\" has no Shift-JIS form");
    return out;
}

std::string fromSjis(const std::string &sjis)
{
    return cp932::decodeToUtf8(sjis);
}

} // namespace bf
