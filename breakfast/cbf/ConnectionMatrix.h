// The connection table (ctb) as the analyzer reads it: the cost of every class following
// every other, mapped, and the three-position rules.
//
// Payload (sealed): u32 class count n, n×n i16 costs, next class major (the costs into one
// class lie together); -2 for "no rule" (the default cost applies), -1 for "never connects";
// then u32 t and t three-position costs (u16 first, middle and next class, i16 cost).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace bf {

class ConnectionMatrix {
public:
    // The cost of a pair that never connects.
    static constexpr long long kForbidden = 1000000000LL;

    ConnectionMatrix() = default;
    // From the file's bytes, for a part-of-speech table of `classCount` classes whose default
    // connection cost is `defaultCost` (0: such pairs never connect). Throws ToolError
    // "NAME: what" when the file is not such a table. With `verify`, its checksum and every
    // cost are checked too (a file known good skips that, which pages the matrix in).
    static ConnectionMatrix load(std::string_view bytes, const std::string &name, int classCount, int defaultCost,
                                 bool verify);

    int classCount() const { return m_classes; }

    // The connection cost of a class following another; kForbidden when they never connect.
    long long connection(int previous, int next) const
    {
        const auto *m = m_matrix + 2 * (std::size_t(next) * std::size_t(m_classes) + std::size_t(previous));
        const auto v = static_cast<std::int16_t>(m[0] | (m[1] << 8));
        if (v == kNoRuleCost)
            return m_defaultConnection;
        return v == kNeverCost ? kForbidden : v;
    }

    // The cost of `next` after `middle` when `middle` follows `first`, where a three-position
    // rule gives one; else the pair's.
    long long connection(int first, int middle, int next) const
    {
        if (m_middles[std::size_t(middle)]) {
            auto it = m_triples.find((std::uint64_t(first) << 32) | (std::uint64_t(middle) << 16) | std::uint64_t(next));
            if (it != m_triples.end())
                return it->second == kNeverCost ? kForbidden : it->second;
        }
        return connection(middle, next);
    }
    bool isMiddle(int cls) const { return m_middles[std::size_t(cls)]; }
    // True when some three-position rule ends in `next` after `middle`.
    bool hasTriple(int middle, int next) const
    {
        return m_pairs.count((std::uint32_t(middle) << 16) | std::uint32_t(next)) != 0;
    }

private:
    static constexpr std::int16_t kNoRuleCost = -2, kNeverCost = -1;
    const unsigned char *m_matrix = nullptr;
    int m_classes = 0;
    long long m_defaultConnection = kForbidden;
    std::unordered_map<std::uint64_t, std::int16_t> m_triples;
    std::vector<unsigned char> m_middles; // classes that stand in the middle of a three-position rule
    std::unordered_set<std::uint32_t> m_pairs; // (middle, next) of those rules
};

} // namespace bf
