/*
 * Turns "key: value" text into a map and looks files up through it. The bytes are decoded from
 * Shift-JIS before they are split, so keys and values are UTF-8 and match the UTF-8 keys callers
 * pass. The file search takes its directories from one entry of that same map.
 */
#include "Profile.h"

#include "Errors.h"
#include "Fields.h"
#include "Files.h"

#include <sys/stat.h>

namespace bf {

Profile Profile::read(const std::string &file)
{
    return parse(readBytes(file));
}

Profile Profile::parse(std::string_view bytes)
{
    Profile p;
    const std::string text = fromSjis(std::string(bytes));
    LineReader lines(text);
    for (std::string_view read; lines.next(read);) {
        const std::string line(read);
        if (line.empty() || line[0] == '#')
            continue;
        // The first ": " splits the line, so "a: b: c" gives key "a" and value "b: c". A line
        // without one is skipped, and a repeated key keeps its last value.
        const std::size_t colon = line.find(": ");
        if (colon == std::string::npos)
            continue;
        p.values[line.substr(0, colon)] = line.substr(colon + 2);
    }
    return p;
}

std::string Profile::value(const std::string &key, const std::string &fallback) const
{
    auto it = values.find(key);
    return it == values.end() ? fallback : it->second;
}

std::string Profile::find(const std::string &name) const
{
    std::string paths = value("辞書検索パス", ".");
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = paths.find(';', start);
        const std::string dir = paths.substr(start, end == std::string::npos ? std::string::npos : end - start);
        const std::string candidate = dir.empty() ? name : dir + "/" + name;
        struct stat st {};
        // An empty segment, as in "a;;b", is passed over, and a directory bearing the name does
        // not count as found.
        if (!dir.empty() && ::stat(candidate.c_str(), &st) == 0 && S_ISREG(st.st_mode))
            return candidate;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    throw ToolError(name + ": 辞書検索パス「" + paths + "」のどこにもありません");
}

} // namespace bf
