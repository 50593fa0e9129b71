#include "ConnectionMatrix.h"

#include "core/Connect.h"
#include "core/Errors.h"
#include "core/Limits.h"
#include "core/SealedFile.h"

#include <algorithm>
#include <cstring>

namespace bf {
namespace {

std::uint32_t get32(const unsigned char *u)
{
    return u[0] | (u[1] << 8) | (u[2] << 16) | (std::uint32_t(u[3]) << 24);
}

std::int16_t get16(const unsigned char *u)
{
    return static_cast<std::int16_t>(u[0] | (u[1] << 8));
}

bool validCost(std::int16_t v)
{
    return v == kNoRule || v == kNoConnect || (v >= 0 && v <= kMaxConnectionCost);
}

// Numbers the different byte strings among `count` of `size` bytes each, `stride` apart:
// `ids` gets each one's number, `firsts` the first of each number.
void numberAlike(const unsigned char *bytes, std::size_t count, std::size_t size, std::size_t stride,
                 std::vector<std::uint16_t> &ids, std::vector<std::size_t> &firsts)
{
    // A few bytes spread over each string tell most apart; equal strings are still compared
    // whole. Hashing every byte of the matrix would take longer than the rest of a start.
    struct Sample {
        std::size_t operator()(std::string_view key) const
        {
            std::uint64_t h = key.size();
            const std::size_t step = std::max<std::size_t>(1, key.size() / 64);
            for (std::size_t i = 0; i < key.size(); i += step)
                h = (h ^ static_cast<unsigned char>(key[i])) * 0x100000001B3ULL;
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
    };
    std::unordered_map<std::string_view, std::uint16_t, Sample> seen;
    seen.reserve(count);
    ids.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view key(reinterpret_cast<const char *>(bytes + i * stride), size);
        const auto [at, added] = seen.emplace(key, static_cast<std::uint16_t>(firsts.size()));
        if (added)
            firsts.push_back(i);
        ids[i] = at->second;
    }
}

} // namespace

void ConnectionMatrix::compress(const unsigned char *matrix, long long defaultCost)
{
    const std::size_t n = std::size_t(m_classes);
    std::vector<std::size_t> rows, columns;
    numberAlike(matrix, n, 2 * n, 2 * n, m_row, rows);
    // The different rows side by side, a class's column of them together: alike columns are
    // then alike byte strings.
    // Moved a cost (two bytes, as the file holds them) at a time.
    std::vector<std::uint16_t> across(rows.size() * n);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const unsigned char *from = matrix + 2 * rows[r] * n;
        for (std::size_t p = 0; p < n; ++p)
            std::memcpy(&across[p * rows.size() + r], from + 2 * p, 2);
    }
    numberAlike(reinterpret_cast<const unsigned char *>(across.data()), n, 2 * rows.size(), 2 * rows.size(), m_column,
                columns);
    m_columns = columns.size();
    m_costs.resize(rows.size() * m_columns);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < m_columns; ++c) {
            const std::int16_t v = get16(matrix + 2 * (rows[r] * n + columns[c]));
            m_costs[r * m_columns + c] =
                static_cast<std::int32_t>(v == kNoRuleCost ? defaultCost : v == kNeverCost ? kForbidden : v);
        }
}

void ConnectionMatrix::KeyTable::set(std::uint64_t key, std::int16_t value)
{
    if (2 * (m_count + 1) > m_keys.size()) { // grown to keep it at most half full
        std::vector<std::uint64_t> keys;
        std::vector<std::int16_t> values;
        keys.swap(m_keys);
        values.swap(m_values);
        const std::size_t size = std::max<std::size_t>(16, 2 * keys.size());
        m_keys.assign(size, kEmpty);
        m_values.assign(size, 0);
        m_shift = 64 - static_cast<unsigned>(__builtin_ctzll(size));
        m_count = 0;
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] != kEmpty)
                set(keys[i], values[i]);
    }
    std::size_t at = slot(key);
    while (m_keys[at] != kEmpty && m_keys[at] != key)
        at = (at + 1) & (m_keys.size() - 1);
    if (m_keys[at] == kEmpty) {
        m_keys[at] = key;
        ++m_count;
    }
    m_values[at] = value; // a later rule for the same classes wins
}

ConnectionMatrix ConnectionMatrix::load(std::string_view bytes, const std::string &name, int classCount,
                                        int defaultCost, bool verify)
{
    static_assert(kNoRule == kNoRuleCost && kNoConnect == kNeverCost, "the table's marks are the compiler's");
    const std::string_view payload = openSealedFile(bytes, SealKind::ConnectionTable, name, verify).payload;
    const auto *u = reinterpret_cast<const unsigned char *>(payload.data());
    if (payload.size() < 8)
        throw ToolError(name + ": damaged, too short for a connection table (build the parser again)");
    ConnectionMatrix m;
    const std::uint32_t n = get32(u);
    if (classCount <= 0 || n != std::uint32_t(classCount))
        throw ToolError(name + ": made for " + std::to_string(n) + " connection classes, the part-of-speech table has " +
                        std::to_string(classCount) + " (build the parser again)");
    const std::size_t cells = std::size_t(n) * n;
    if ((payload.size() - 8) / 2 < cells)
        throw ToolError(name + ": damaged, the matrix is cut short (build the parser again)");
    const unsigned char *triples = u + 4 + 2 * cells;
    const std::uint32_t t = get32(triples);
    if (payload.size() != 8 + 2 * cells + 8 * std::size_t(t))
        throw ToolError(name + ": damaged, its size does not fit its class count (build the parser again)");
    m.m_classes = classCount;
    const unsigned char *matrix = u + 4;
    if (verify)
        for (std::size_t i = 0; i < cells; ++i)
            if (!validCost(get16(matrix + 2 * i)))
                throw ToolError(name + ": damaged, the cost of class " + std::to_string(i % n) + " before class " +
                                std::to_string(i / n) + " is out of range (build the parser again)");
    m.compress(matrix, defaultCost == 0 ? kForbidden : defaultCost);
    m.m_middles.assign(n, 0);
    std::vector<bool> endsTriple(n);
    triples += 4;
    for (std::uint32_t i = 0; i < t; ++i, triples += 8) {
        const unsigned a = get16(triples) & 0xFFFF, b = get16(triples + 2) & 0xFFFF, c = get16(triples + 4) & 0xFFFF;
        const std::int16_t cost = get16(triples + 6);
        if (a >= n || b >= n || c >= n || !validCost(cost) || cost == kNoRule)
            throw ToolError(name + ": damaged, three-position rule " + std::to_string(i) +
                            " is out of range (build the parser again)");
        m.m_triples.set((std::uint64_t(a) << 32) | (std::uint64_t(b) << 16) | c, cost);
        m.m_middles[b] = true;
        m.m_pairs.set((std::uint64_t(b) << 16) | c, 0);
        endsTriple[c] = true;
    }
    // A class some three-position rule ends in is its own: the nodes before it reach it
    // each by their states.
    const std::size_t rows = m.m_costs.size() / std::max<std::size_t>(1, m.m_columns);
    m.m_alike.resize(n);
    for (std::uint32_t c = 0; c < n; ++c)
        m.m_alike[c] = (endsTriple[c] ? std::uint32_t(rows + c) : m.m_row[c]) | (m.m_middles[c] ? kMiddleMark : 0);
    m.m_alikeCount = rows + n;
    return m;
}

} // namespace bf
