// The tables' text lines: tab-separated fields and the numbers in them.
#pragma once

#include "Errors.h"

#include <charconv>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace bf {

// A text's lines one at a time, each without its end: LF, CR LF or a lone CR.
class LineReader {
public:
    explicit LineReader(std::string_view text) : m_text(text) {}
    bool next(std::string_view &line)
    {
        if (m_at >= m_text.size())
            return false;
        // The next LF is looked for once for all the lone CRs before it, so that a text whose
        // lines end in CR alone is read in one pass.
        if (m_lf == std::string_view::npos || m_lf < m_at) {
            m_lf = m_text.find('\n', m_at);
            if (m_lf == std::string_view::npos)
                m_lf = m_text.size();
        }
        std::size_t eol = m_lf;
        const void *cr = std::memchr(m_text.data() + m_at, '\r', m_lf - m_at);
        if (cr)
            eol = static_cast<std::size_t>(static_cast<const char *>(cr) - m_text.data());
        line = m_text.substr(m_at, eol - m_at);
        m_at = eol + 1;
        if (cr && m_at == m_lf) // CR LF
            ++m_at;
        ++m_number;
        return true;
    }
    int number() const { return m_number; } // of the line last read, from 1

private:
    std::string_view m_text;
    std::size_t m_at = 0;
    std::size_t m_lf = std::string_view::npos; // the next LF at or after m_at (or the text's end), once looked for
    int m_number = 0;
};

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

// The refusal of a field that should be a number.
inline ToolError notANumber(const std::string &file, int line, std::string_view field)
{
    return errorAt(file, line, "数であるべきところに「" + excerpt(field) + "」があります");
}

// A whole field as a number (no blank, sign "+" or trailing letter, nothing beyond an int);
// throws ToolError naming the file and line otherwise.
inline int fieldNumber(const std::string &s, const std::string &file, int line)
{
    int v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec == std::errc() && end == s.data() + s.size() && !s.empty())
        return v;
    throw notANumber(file, line, s);
}

} // namespace bf
