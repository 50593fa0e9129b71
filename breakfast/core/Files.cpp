#include "Files.h"

#include "Errors.h"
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
    std::FILE *f = path == "-" ? stdin : std::fopen(path.c_str(), "rb");
    if (!f)
        throw ToolError(path + ": " + std::strerror(errno));
    std::string bytes;
    struct stat st {};
    if (::fstat(::fileno(f), &st) == 0 && S_ISREG(st.st_mode))
        bytes.reserve(static_cast<std::size_t>(st.st_size)); // a redirected file: its size is known
    char buffer[1 << 16];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
        bytes.append(buffer, n);
    const bool failed = std::ferror(f) != 0;
    if (f != stdin)
        std::fclose(f);
    if (failed)
        throw ToolError((path == "-" ? std::string("standard input") : path) + ": read failed");
    return bytes;
}

namespace {
bool validUtf8(const std::string &s)
{
    std::size_t i = 0;
    const std::size_t n = s.size();
    while (i < n) {
        const auto b = static_cast<unsigned char>(s[i]);
        std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > n)
            return false;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80)
                return false;
        i += len;
    }
    return true;
}
} // namespace

std::string readText(const std::string &path)
{
    std::string bytes = readBytes(path);
    if (validUtf8(bytes))
        return bytes;
    cp932::DecodeStats stats;
    std::string utf8 = cp932::decodeToUtf8(bytes, &stats);
    if (!stats.ok())
        throw ToolError(path + ": neither UTF-8 nor Shift-JIS (byte " + std::to_string(stats.firstInvalid + 1) + ")");
    return utf8;
}

void writeFileAtomically(const std::string &path, const std::string &bytes)
{
    writeFileAtomically(path, std::vector<std::string>{bytes});
}

void writeFileAtomically(const std::string &path, const std::vector<std::string> &pieces)
{
    const std::string temp = path + ".part";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            throw ToolError(temp + ": " + std::strerror(errno));
        for (const std::string &bytes : pieces)
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::remove(temp.c_str());
            throw ToolError(temp + ": write failed");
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
    writeStdout(std::vector<std::string>{bytes});
}

void writeStdout(const std::vector<std::string> &pieces)
{
    for (const std::string &bytes : pieces)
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
