// The analysis text being written. It grows in many small pieces (a morpheme's line has a
// dozen), so it keeps its length inside a buffer that doubles when full, and each piece is
// one copy.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

namespace bf {

class OutputText {
public:
    void append(std::string_view s)
    {
        if (m_size + s.size() > m_buffer.size())
            grow(s.size());
        if (!s.empty())
            std::memcpy(m_buffer.data() + m_size, s.data(), s.size());
        m_size += s.size();
    }
    void append(char c)
    {
        if (m_size + 1 > m_buffer.size())
            grow(1);
        m_buffer[m_size++] = c;
    }
    std::string_view view() const { return std::string_view(m_buffer.data(), m_size); }

private:
    void grow(std::size_t more) { m_buffer.resize(std::max(2 * m_buffer.size(), m_size + more + 4096)); }
    std::string m_buffer;
    std::size_t m_size = 0;
};

} // namespace bf
