// Searches in the double-array trie that darts builds (trcrtid), over its unit array as the
// index holds it, never reading outside that array: a damaged trie gives wrong or no hits,
// never a read beyond its end. darts' own search trusts every number in the array.
//
// A unit is an i32 base and a u32 check. From a node whose base is b, the byte c leads to
// unit b + c + 1 when that unit's check is b; the unit b itself, when its check is b and its
// base is negative, is a leaf: the key ends there with the value -base - 1.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace bf {

struct TrieUnit {
    std::int32_t base;
    std::uint32_t check;
};
static_assert(sizeof(TrieUnit) == 8, "units are stored as darts lays them out");

class TrieSearch {
public:
    TrieSearch() = default;
    TrieSearch(const TrieUnit *units, std::size_t count) : m_units(units), m_count(count) {}
    std::size_t size() const { return m_count; }

    // A walk from the root, a byte at a time: the root node, the node a byte leads to from
    // another (false when none does), and the value of a key that ends at a node.
    bool root(std::uint32_t &node) const
    {
        if (m_count == 0)
            return false;
        node = static_cast<std::uint32_t>(m_units[0].base);
        return true;
    }
    bool child(std::uint32_t &node, unsigned char byte, std::uint32_t *unit = nullptr) const
    {
        const std::uint64_t p = std::uint64_t(node) + byte + 1;
        if (p >= m_count || m_units[p].check != node)
            return false;
        node = static_cast<std::uint32_t>(m_units[p].base);
        if (unit)
            *unit = static_cast<std::uint32_t>(p);
        return true;
    }
    bool leaf(std::uint32_t node, std::uint32_t &value) const
    {
        if (node >= m_count || m_units[node].check != node || m_units[node].base >= 0)
            return false;
        value = static_cast<std::uint32_t>(-(std::int64_t(m_units[node].base) + 1));
        return true;
    }

    // Calls found(value, length) for every key that is a prefix of the first `length` bytes
    // of `key`, shortest first.
    template <class F> void commonPrefixes(const char *key, std::size_t length, F found) const
    {
        std::uint32_t node = 0, value = 0;
        if (!root(node))
            return;
        for (std::size_t i = 0;; ++i) {
            if (leaf(node, value))
                found(value, i);
            if (i == length || !child(node, static_cast<unsigned char>(key[i])))
                return;
        }
    }

    // How many units hold something: every one but the root is a step or a leaf of some key
    // (free units are all zero).
    std::size_t usedUnits() const
    {
        std::size_t n = 0;
        for (std::size_t p = 1; p < m_count; ++p)
            n += m_units[p].base != 0 || m_units[p].check != 0;
        return n;
    }

private:
    const TrieUnit *m_units = nullptr;
    std::size_t m_count = 0;
};

} // namespace bf
