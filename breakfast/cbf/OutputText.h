// The analysis text being written. It grows in many small pieces (a morpheme's line has
// nine), so it keeps its length inside a buffer that doubles when full, and each piece is
// one copy.
#pragma once

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

namespace bf {

class OutputText {
public:
    void append(std::string_view s)
    {
        if (m_size + s.size() > m_capacity)
            grow(s.size());
        if (!s.empty())
            std::memcpy(m_data.get() + m_size, s.data(), s.size());
        m_size += s.size();
    }
    void append(char c)
    {
        if (m_size + 1 > m_capacity)
            grow(1);
        m_data[m_size++] = c;
    }
    // Several pieces (texts and characters), with one check for room.
    template <class... Pieces> void appendAll(const Pieces &...pieces)
    {
        const std::size_t total = (lengthOf(pieces) + ...);
        if (m_size + total > m_capacity)
            grow(total);
        char *to = m_data.get() + m_size;
        (put(to, pieces), ...);
        m_size += total;
    }
    // The first `length` bytes of a block of N, copied as the whole block: a copy of a fixed
    // size is a few moves, where one of a size known only now is a loop that must start up.
    template <std::size_t N> void appendFromBlock(const char *block, std::size_t length)
    {
        if (m_size + N > m_capacity)
            grow(N);
        std::memcpy(m_data.get() + m_size, block, N);
        m_size += length;
    }
    std::string_view view() const { return std::string_view(m_data.get(), m_size); }
    std::size_t size() const { return m_size; }
    // Empty again, its room kept.
    void clear() { m_size = 0; }

private:
    static std::size_t lengthOf(std::string_view s) { return s.size(); }
    static std::size_t lengthOf(char) { return 1; }
    static void put(char *&to, std::string_view s)
    {
        if (!s.empty())
            std::memcpy(to, s.data(), s.size());
        to += s.size();
    }
    static void put(char *&to, char c) { *to++ = c; }
    // The room beyond the text is left unwritten, so that it takes no memory until used.
    void grow(std::size_t more)
    {
        const std::size_t capacity = std::max(2 * m_capacity, m_size + more + 4096);
        std::unique_ptr<char[]> data(new char[capacity]);
        if (m_size > 0)
            std::memcpy(data.get(), m_data.get(), m_size);
        m_data = std::move(data);
        m_capacity = capacity;
    }
    std::unique_ptr<char[]> m_data;
    std::size_t m_size = 0, m_capacity = 0;
};

} // namespace bf
