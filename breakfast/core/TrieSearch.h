// Searches in the double-array trie that darts builds (trcrtid), over its unit array as the
// index holds it, never reading outside that array: a damaged trie gives wrong or no hits,
// never a read beyond its end. darts' own search trusts every number in the array.
//
// A unit is an i32 base and a u32 check. From a node whose base is b, the byte c leads to
// unit b + c + 1 when that unit's check is b; the unit b itself, when its check is b and its
// base is negative, is a leaf: the key ends there with the value -base - 1.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace bf {

struct TrieUnit {
    std::int32_t base;
    std::uint32_t check;
};
static_assert(sizeof(TrieUnit) == 8, "units are stored as darts lays them out");

class TrieSearch {
public:
    TrieSearch() = default;
    // `valueBound`: commonPrefixes reports only the values below it (those that name something).
    TrieSearch(const TrieUnit *units, std::size_t count, std::uint32_t valueBound)
        : m_units(units), m_count(count), m_valueBound(valueBound)
    {
        walkLeads();
    }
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
    // of `key` and whose value is below the bound, shortest first. Any thread may call it.
    template <class F> void commonPrefixes(const char *key, std::size_t length, F found) const
    {
        std::uint32_t node = 0, value = 0;
        if (!root(node))
            return;
        if (m_rootLeaf != 0)
            found(m_rootLeaf - 1, std::size_t(0));
        std::size_t i = 0;
        const auto *k = reinterpret_cast<const unsigned char *>(key);
        if (length >= 2 && isLead(k[0]) && m_afterLead) {
            // A character of two bytes, the walk over it looked up.
            const Lead &lead = m_leads[leadIndex(k[0])];
            if (!lead.on)
                return;
            if (lead.leaf != 0)
                found(lead.leaf - 1, std::size_t(1));
            const std::uint64_t after = afterLead(leadIndex(k[0]), k[1]);
            const auto second = static_cast<std::uint32_t>((after >> 32) & kLeafBits);
            if (second != 0)
                found(second - 1, std::size_t(2));
            if ((after & kGoesOn) == 0)
                return;
            node = static_cast<std::uint32_t>(after);
            i = 2;
        }
        while (i < length && child(node, k[i])) {
            ++i;
            if (leaf(node, value) && value < m_valueBound)
                found(value, i);
        }
    }

    // Starts fetching what a walk along `key` reads after its first character, where that is
    // a character of two bytes already met: a walk a position ahead, begun while this one is
    // searched, finds it on hand.
    void prefetch(const char *key, std::size_t length) const
    {
        const auto *k = reinterpret_cast<const unsigned char *>(key);
        if (length < 3 || !isLead(k[0]) || !m_afterLead)
            return;
        const std::uint64_t after = m_afterLead[leadIndex(k[0]) * 256 + k[1]].load(std::memory_order_relaxed);
        if ((after & (kKnown | kGoesOn)) != (kKnown | kGoesOn))
            return;
        const std::uint64_t p = std::uint64_t(static_cast<std::uint32_t>(after)) + k[2] + 1;
        if (p < m_count)
            __builtin_prefetch(m_units + p);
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
    // keys that end on the way, are worked out once, for every lead byte at load, for every
    // next byte when first met. A value is kept plus one (0: no key ends there).
    struct Lead {
        std::uint32_t node = 0; // where the lead byte leads
        bool on = false;        // it leads somewhere
        std::uint32_t leaf = 0; // the key of the lead byte alone
    };
    // After a lead and its next byte, in one word, so that any thread may fill it in: the node
    // it leads to, the key ending there (bits 32 to 61), whether it leads on, and that it is
    // worked out. Values that fit (below 2^30 - 1) are all a bound allows, or none is kept.
    static constexpr std::uint64_t kKnown = std::uint64_t(1) << 63, kGoesOn = std::uint64_t(1) << 62;
    static constexpr std::uint64_t kLeafBits = (std::uint64_t(1) << 30) - 1;
    void walkLeads()
    {
        std::uint32_t root = 0, value = 0;
        if (!this->root(root))
            return;
        m_rootLeaf = leaf(root, value) && value < m_valueBound ? value + 1 : 0;
        for (unsigned b = 0x81; b <= 0xFC; ++b) {
            if (!isLead(static_cast<unsigned char>(b)))
                continue;
            Lead &lead = m_leads[leadIndex(static_cast<unsigned char>(b))];
            lead.node = root;
            if (!child(lead.node, static_cast<unsigned char>(b)))
                continue;
            lead.on = true;
            lead.leaf = leaf(lead.node, value) && value < m_valueBound ? value + 1 : 0;
        }
        if (m_valueBound >= kLeafBits)
            return; // values too large to keep: every walk goes byte by byte
        m_afterLead.reset(new std::atomic<std::uint64_t>[kLeads * 256]);
        for (std::size_t i = 0; i < kLeads * 256; ++i)
            m_afterLead[i].store(0, std::memory_order_relaxed);
    }
    std::uint64_t afterLead(std::size_t lead, unsigned char next) const
    {
        std::atomic<std::uint64_t> &slot = m_afterLead[lead * 256 + next];
        std::uint64_t after = slot.load(std::memory_order_relaxed);
        if (after & kKnown)
            return after;
        // Whichever thread comes first works it out; another doing so too stores the same.
        after = kKnown;
        std::uint32_t node = m_leads[lead].node, value = 0;
        if (child(node, next)) {
            after |= kGoesOn | node;
            if (leaf(node, value) && value < m_valueBound)
                after |= (std::uint64_t(value) + 1) << 32;
        }
        slot.store(after, std::memory_order_relaxed);
        return after;
    }

    const TrieUnit *m_units = nullptr;
    std::size_t m_count = 0;
    std::uint32_t m_valueBound = 0;
    std::uint32_t m_rootLeaf = 0; // the empty key's value, plus one
    Lead m_leads[kLeads];
    std::unique_ptr<std::atomic<std::uint64_t>[]> m_afterLead; // by lead and next byte
};

} // namespace bf
