// The connection table (ctb) as the analyzer reads it: the cost of every class following
// every other, and the three-position rules.
//
// Payload (sealed): u32 class count n, n×n i16 costs, next class major (the costs into one
// class lie together); -2 for "no rule" (the default cost applies), -1 for "never connects";
// then u32 t and t three-position costs (u16 first, middle and next class, i16 cost); then
// the same matrix packed (core/PackedMatrix.h): u32 rows R and columns C, n u16 rows, n u16
// columns, R×C i16 costs.
//
// Most classes connect alike (ipadic's 1,688 classes have 268 different rows of costs into
// them and 308 different columns out of them), so the analysis reads the packed matrix, each
// different row and column once: a few hundred kilobytes that stay in the processor's cache,
// where the whole matrix would not. The whole one is read only when the file is checked,
// against the packed one. The file's bytes are not read after the load.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bf {

class ConnectionMatrix {
public:
    // The cost of a pair that never connects.
    static constexpr long long kForbidden = 1000000000LL;

    ConnectionMatrix() = default;
    // From the file's bytes, for a part-of-speech table of `classCount` classes whose default
    // connection cost is `defaultCost` (0: such pairs never connect) and whose connections
    // weigh `weight` each (CONN_WEIGHT). Throws ToolError
    // "NAME: what" when the file is not such a table. With `verify`, its checksum and every
    // cost are checked too (a file known good skips that, which pages the matrix in).
    static ConnectionMatrix load(std::string_view bytes, const std::string &name, int classCount, int defaultCost,
                                 std::int64_t weight, bool verify);

    int classCount() const { return m_classes; }

    // The connection cost of a class following another; kForbidden when they never connect.
    long long connection(int previous, int next) const { return costsInto(next)[column(previous)]; }
    // The same in two steps, for many classes before one: the costs into `next`, by the
    // column of the class before.
    const std::int32_t *costsInto(int next) const
    {
        return m_costs.data() + std::size_t(m_row[std::size_t(next)]) * m_columns;
    }
    std::uint16_t column(int previous) const { return m_column[std::size_t(previous)]; }
    // The same costs times the connection weight, as the cheapest way in sums them:
    // kNeverWeighed where the pair never connects. The largest cost the table holds (the
    // default cost) times the largest weight stays below it, so 32 bits a cost serve.
    static constexpr std::uint32_t kNeverWeighed = 0xFFFFFFFFu;
    const std::uint32_t *weighedInto(int next) const
    {
        return m_weighed.data() + std::size_t(m_row[std::size_t(next)]) * m_columns;
    }

    // The cost of `next` after `middle` when `middle` follows `first`, where a three-position
    // rule gives one; else the pair's.
    long long connection(int first, int middle, int next) const
    {
        if (m_middles[std::size_t(middle)]) {
            const std::int16_t *cost =
                m_triples.find((std::uint64_t(first) << 32) | (std::uint64_t(middle) << 16) | std::uint64_t(next));
            if (cost)
                return *cost == kNeverCost ? kForbidden : *cost;
        }
        return connection(middle, next);
    }
    bool isMiddle(int cls) const { return m_middles[std::size_t(cls)]; }
    // Classes that every node before them reaches alike (the same row of costs in, and no
    // three-position rule ending in them) share a number, below alikeCount(): the cheapest
    // way into one of them is the cheapest into all. It comes marked when the class is the
    // middle of a three-position rule, so that one load tells both.
    std::uint32_t alikeInto(int next) const { return m_alike[std::size_t(next)]; }
    static bool isMiddleMark(std::uint32_t alike) { return (alike & kMiddleMark) != 0; }
    static std::uint32_t alikeNumber(std::uint32_t alike) { return alike & ~kMiddleMark; }
    std::size_t alikeCount() const { return m_alikeCount; }
    // True when some three-position rule ends in `next`.
    bool endsTriple(int next) const { return m_endsTriple[std::size_t(next)] != 0; }
    // True when some three-position rule ends in `next` after `middle`.
    bool hasTriple(int middle, int next) const
    {
        return m_pairs.find((std::uint64_t(middle) << 16) | std::uint64_t(next)) != nullptr;
    }

private:
    static constexpr std::int16_t kNoRuleCost = -2, kNeverCost = -1;
    static constexpr std::uint32_t kMiddleMark = 0x80000000u;
    int m_classes = 0;
    // The row of costs into each class and the column of costs out of each, in m_costs: the
    // different rows one after the other, m_columns costs each, the default cost and
    // kForbidden already in place of their marks.
    std::vector<std::uint16_t> m_row, m_column;
    std::size_t m_columns = 0;
    std::vector<std::int32_t> m_costs;
    std::vector<std::uint32_t> m_weighed; // m_costs weighed, in the same places
    // Keys and their costs, found without a division a lookup (the standard unordered
    // containers take one): open addressing in a table of a power of two, at most half full.
    class KeyTable {
    public:
        void set(std::uint64_t key, std::int16_t value);
        const std::int16_t *find(std::uint64_t key) const
        {
            if (m_keys.empty())
                return nullptr;
            for (std::size_t at = slot(key);; at = (at + 1) & (m_keys.size() - 1)) {
                if (m_keys[at] == key)
                    return &m_values[at];
                if (m_keys[at] == kEmpty)
                    return nullptr;
            }
        }

    private:
        static constexpr std::uint64_t kEmpty = ~std::uint64_t(0); // no key: classes are below 0xFFFF
        std::size_t slot(std::uint64_t key) const
        {
            return std::size_t((key * 0x9E3779B97F4A7C15ULL) >> m_shift) & (m_keys.size() - 1);
        }
        std::vector<std::uint64_t> m_keys;
        std::vector<std::int16_t> m_values;
        std::size_t m_count = 0;
        unsigned m_shift = 64;
    };
    KeyTable m_triples; // (first, middle, next) of the three-position rules, and their costs
    std::vector<unsigned char> m_middles; // classes that stand in the middle of a three-position rule
    std::vector<unsigned char> m_endsTriple; // classes some three-position rule ends in
    KeyTable m_pairs; // (middle, next) of those rules
    std::vector<std::uint32_t> m_alike;
    std::size_t m_alikeCount = 0;
};

} // namespace bf
