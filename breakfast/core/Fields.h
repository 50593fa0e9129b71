// The tables' text lines: tab-separated fields and the numbers in them.
#pragma once

#include "Errors.h"

#include <string>
#include <vector>

namespace bf {

inline std::vector<std::string> splitFields(const std::string &line, char sep = '\t')
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = line.find(sep, start);
        out.push_back(line.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos)
            return out;
        start = at + 1;
    }
}

// A whole field as a number; throws ToolError naming the file and line otherwise.
inline int fieldNumber(const std::string &s, const std::string &file, int line)
{
    try {
        std::size_t used = 0;
        const int v = std::stoi(s, &used);
        if (used == s.size())
            return v;
    } catch (...) {
    }
    throw errorAt(file, line, "expected a number, not \"" + s + "\"");
}

} // namespace bf
