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
#include <algorithm>
#include <vector>

namespace bf {

struct TrieUnit {
    std::int32_t base;
    std::uint32_t check;
};
static_assert(sizeof(TrieUnit) == 8, "units are stored as darts lays them out");

class TrieSearch {
public:
    TrieSearch() = default;
    TrieSearch(const TrieUnit *units, std::size_t count) : m_units(units), m_count(count) { walkFirstCharacters(); }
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
        if (m_rootLeaf != 0)
            found(static_cast<std::uint32_t>(m_rootLeaf - 1), 0);
        std::size_t i = 0;
        const auto *k = reinterpret_cast<const unsigned char *>(key);
        if (length >= 2 && isLead(k[0])) {
            // A character of two bytes, the walk over it looked up.
            const std::size_t lead = leadIndex(k[0]);
            if (m_leadLeaf[lead] != 0)
                found(static_cast<std::uint32_t>(m_leadLeaf[lead] - 1), 1);
            const AfterLead after = m_afterLead[lead * 256 + k[1]];
            const std::uint32_t second = after.leaf & ~kGoesOn;
            if (second != 0)
                found(second - 1, 2);
            if ((after.leaf & kGoesOn) == 0)
                return;
            node = after.node;
            i = 2;
        }
        while (i < length && child(node, k[i])) {
            ++i;
            if (leaf(node, value))
                found(value, i);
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
    // The lead bytes of Shift-JIS, as darts keyed them.
    static bool isLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }
    static std::size_t leadIndex(unsigned char b) { return b <= 0x9F ? b - 0x81u : b - 0xE0u + 31u; }
    static constexpr std::size_t kLeads = 60;
    // Nearly every walk starts with a character of two bytes: the two steps over each, and the
    // keys that end on the way, are worked out once, at load, for every lead and next byte.
    // A value is kept plus one (0: no key ends there). After both bytes it is kept below
    // kGoesOn, values from there on as kGoesOn - 2: no pair has such a number (an index
    // would take 16 GB), so those are passed over all the same.
    static constexpr std::uint32_t kGoesOn = 0x80000000u; // the walk goes on past the character
    struct AfterLead {
        std::uint32_t node = 0; // where it goes on
        std::uint32_t leaf = 0; // the key ending after both bytes, plus one; and kGoesOn
    };
    void walkFirstCharacters()
    {
        std::uint32_t root = 0, value = 0;
        if (!this->root(root))
            return;
        m_rootLeaf = leaf(root, value) ? std::uint64_t(value) + 1 : 0;
        m_leadLeaf.assign(kLeads, 0);
        m_afterLead.assign(kLeads * 256, AfterLead());
        for (unsigned b = 0x81; b <= 0xFC; ++b) {
            std::uint32_t first = root;
            if (!isLead(static_cast<unsigned char>(b)) || !child(first, static_cast<unsigned char>(b)))
                continue;
            const std::size_t lead = leadIndex(static_cast<unsigned char>(b));
            m_leadLeaf[lead] = leaf(first, value) ? std::uint64_t(value) + 1 : 0;
            for (unsigned c = 0; c < 256; ++c) {
                std::uint32_t second = first;
                if (!child(second, static_cast<unsigned char>(c)))
                    continue;
                const std::uint32_t kept = leaf(second, value) ? std::min(value, kGoesOn - 2) + 1 : 0;
                m_afterLead[lead * 256 + c] = {second, kept | kGoesOn};
            }
        }
    }

    const TrieUnit *m_units = nullptr;
    std::size_t m_count = 0;
    std::uint64_t m_rootLeaf = 0; // the empty key's value, plus one
    std::vector<std::uint64_t> m_leadLeaf; // a key of one lead byte's value, plus one, by lead
    std::vector<AfterLead> m_afterLead;   // by lead and next byte
};

} // namespace bf
