/*
 * Reads the sealed connection table into the arrays the path search looks costs up in. The payload
 * holds a full class-by-class matrix, then rules over three classes, then a packed matrix in which
 * classes share rows and columns. Costs are taken from the packed matrix; the full one is read
 * only under `verify`, to prove that both agree. Sizes are checked before the data they cover is
 * read, and a mismatch throws, so no half-filled matrix is returned.
 */
#include "ConnectionMatrix.h"

#include "core/Connect.h"
#include "core/Errors.h"
#include "core/Limits.h"
#include "core/SealedFile.h"

#include <algorithm>

namespace bf {
namespace {

std::uint32_t get32(const unsigned char *u)
{
    return u[0] | (u[1] << 8) | (u[2] << 16) | (std::uint32_t(u[3]) << 24);
}

// Signed, since costs may be negative marks; class numbers read through it must be turned back to
// unsigned.
std::int16_t get16(const unsigned char *u)
{
    return static_cast<std::int16_t>(u[0] | (u[1] << 8));
}

bool validCost(std::int16_t v)
{
    return v == kNoRule || v == kNoConnect || (v >= 0 && v <= kMaxConnectionCost);
}

} // namespace

// Inserts or overwrites by linear probing. The room check comes before the search, so even
// overwriting a key can grow the table.
void ConnectionMatrix::KeyTable::set(std::uint64_t key, std::int16_t value)
{
    if (2 * (m_count + 1) > m_keys.size()) { // grown to keep it at most half full
        std::vector<std::uint64_t> keys;
        std::vector<std::int16_t> values;
        keys.swap(m_keys);
        values.swap(m_values);
        // Sizes are 16 and its doublings, always a power of two: the shift and the wrapping mask
        // below rely on it. With 8 keys in 16 slots, the next call grows to 32.
        const std::size_t size = std::max<std::size_t>(16, 2 * keys.size());
        m_keys.assign(size, kEmpty);
        m_values.assign(size, 0);
        m_shift = 64 - static_cast<unsigned>(__builtin_ctzll(size));
        m_count = 0;
        // These nested calls can't grow the table again: the old keys fill at most about a quarter
        // of it.
        for (std::size_t i = 0; i < keys.size(); ++i)
            if (keys[i] != kEmpty)
                set(keys[i], values[i]);
    }
    std::size_t at = slot(key);
    // Ends because at least half the slots are empty.
    while (m_keys[at] != kEmpty && m_keys[at] != key)
        at = (at + 1) & (m_keys.size() - 1);
    if (m_keys[at] == kEmpty) {
        m_keys[at] = key;
        ++m_count;
    }
    m_values[at] = value; // a later rule for the same classes wins
}

ConnectionMatrix ConnectionMatrix::load(std::string_view bytes, const std::string &name, int classCount,
                                        int defaultCost, std::int64_t weight, bool verify)
{
    static_assert(kNoRule == kNoRuleCost && kNoConnect == kNeverCost, "the table's marks are the compiler's");
    const std::string_view payload = openSealedFile(bytes, SealKind::ConnectionTable, name, verify).payload;
    const auto *u = reinterpret_cast<const unsigned char *>(payload.data());
    if (payload.size() < 8)
        throw damagedParserFile(name, "接続表にしては短すぎます");
    ConnectionMatrix m;
    const std::uint32_t n = get32(u);
    if (classCount <= 0 || n != std::uint32_t(classCount))
        throw ToolError(name + ": 連接クラス " + std::to_string(n) + " 個の表ですが、品詞接続情報対応表では " +
                        std::to_string(classCount) + " 個です" + kBuildAgain);
    const std::size_t cells = std::size_t(n) * n;
    // Dividing the payload's size keeps the comparison free of overflow; the 8 bytes are the two
    // counts, so the rule count below can be read too.
    if ((payload.size() - 8) / 2 < cells)
        throw damagedParserFile(name, "行列が途中で切れています");
    const unsigned char *triples = u + 4 + 2 * cells;
    const std::uint32_t t = get32(triples);
    auto sizeDoesNotFit = [&] {
        return damagedParserFile(name, "大きさが連接クラスの数と合いません");
    };
    // Then the matrix packed: u32 rows R and columns C, a u16 row for each class as the one
    // after and a u16 column for each as the one before, R×C i16 costs.
    const std::size_t packedAt = 8 + 2 * cells + 8 * std::size_t(t);
    if (payload.size() < packedAt + 8)
        throw sizeDoesNotFit();
    const std::uint32_t rows = get32(u + packedAt), columns = get32(u + packedAt + 4);
    // The size must match exactly, so trailing bytes are refused as well. With n = 3, two triples
    // and a 2×2 packed matrix: packedAt = 8 + 18 + 16 = 42, and the payload is 42 + 8 + 12 + 8 =
    // 70 bytes.
    if (rows < 1 || rows > n || columns < 1 || columns > n ||
        payload.size() != packedAt + 8 + 4 * std::size_t(n) + 2 * std::size_t(rows) * columns)
        throw sizeDoesNotFit();
    m.m_classes = classCount;
    auto damaged = [&](const std::string &what) { return damagedParserFile(name, what); };
    const unsigned char *ids = u + packedAt + 8, *packed = ids + 4 * std::size_t(n);
    m.m_row.resize(n);
    m.m_column.resize(n);
    for (std::uint32_t c = 0; c < n; ++c) {
        m.m_row[c] = static_cast<std::uint16_t>(get16(ids + 2 * c));
        m.m_column[c] = static_cast<std::uint16_t>(get16(ids + 2 * (n + c)));
        if (m.m_row[c] >= rows || m.m_column[c] >= columns)
            throw damaged("連接クラス " + std::to_string(c) + " の圧縮した行列が範囲外です");
    }
    // A default cost of 0 means that a pair without a rule never connects.
    const long long noRule = defaultCost == 0 ? kForbidden : defaultCost;
    m.m_columns = columns;
    m.m_costs.resize(std::size_t(rows) * columns);
    for (std::size_t i = 0; i < m.m_costs.size(); ++i) {
        const std::int16_t v = get16(packed + 2 * i);
        if (!validCost(v))
            throw damaged("圧縮した行列のコストが範囲外です");
        m.m_costs[i] = static_cast<std::int32_t>(v == kNoRuleCost ? noRule : v == kNeverCost ? kForbidden : v);
    }
    static_assert(kMaxPosCost * kMaxWeight < kNeverWeighed && kMaxConnectionCost <= kMaxPosCost,
                  "every cost weighed fits below the mark of a pair that never connects");
    m.m_weighed.resize(m.m_costs.size());
    // Weighed once here, so that a lookup needs no multiplication. A forbidden pair gets the mark
    // unmultiplied, whatever the weight.
    for (std::size_t i = 0; i < m.m_costs.size(); ++i)
        m.m_weighed[i] = m.m_costs[i] == kForbidden ? kNeverWeighed : std::uint32_t(m.m_costs[i] * weight);
    const unsigned char *matrix = u + 4;
    if (verify) {
        // Rows are the class after, columns the class before: with n = 3, cell 5 is class 2
        // followed by class 1.
        for (std::size_t i = 0; i < cells; ++i)
            if (!validCost(get16(matrix + 2 * i)))
                throw damaged("連接クラス " + std::to_string(i % n) + " に続く連接クラス " + std::to_string(i / n) +
                              " のコストが範囲外です");
        // The packed matrix is what the analysis reads: it must be the whole one.
        for (std::uint32_t next = 0; next < n; ++next)
            for (std::uint32_t previous = 0; previous < n; ++previous)
                if (get16(matrix + 2 * (std::size_t(next) * n + previous)) !=
                    get16(packed + 2 * (std::size_t(m.m_row[next]) * columns + m.m_column[previous])))
                    throw damaged("連接クラス " + std::to_string(previous) + " に続く連接クラス " + std::to_string(next) +
                                  " のコストが圧縮した行列と元の行列とで違います");
    }
    m.m_middles.assign(n, 0);
    std::vector<bool> endsTriple(n);
    triples += 4;
    for (std::uint32_t i = 0; i < t; ++i, triples += 8) {
        // The mask undoes the sign extension: class 40000 would otherwise come out as -25536 and
        // fail the range check.
        const unsigned a = get16(triples) & 0xFFFF, b = get16(triples + 2) & 0xFFFF, c = get16(triples + 4) & 0xFFFF;
        const std::int16_t cost = get16(triples + 6);
        // "No rule" is refused here though the matrix allows it, as a triple is itself a rule.
        if (a >= n || b >= n || c >= n || !validCost(cost) || cost == kNoRule)
            throw damaged("三つ組の規則 " + std::to_string(i) + " が範囲外です");
        m.m_triples.set((std::uint64_t(a) << 32) | (std::uint64_t(b) << 16) | c, cost);
        m.m_middles[b] = true;
        // The 0 is no cost: the entry only records that some triple ends in this pair.
        m.m_pairs.set((std::uint64_t(b) << 16) | c, 0);
        endsTriple[c] = true;
    }
    // A class some three-position rule ends in is its own: the nodes before it reach it
    // each by their states.
    m.m_alike.resize(n);
    // Classes sharing a packed row share a number below `rows`; one that ends a triple gets `rows
    // + c`, which no other class has. With 2 rows and 3 classes, class 2 ending a triple becomes
    // 4, the largest number possible before the middle mark is added.
    for (std::uint32_t c = 0; c < n; ++c)
        m.m_alike[c] = (endsTriple[c] ? std::uint32_t(rows + c) : m.m_row[c]) | (m.m_middles[c] ? kMiddleMark : 0);
    m.m_alikeCount = rows + n;
    m.m_endsTriple.assign(endsTriple.begin(), endsTriple.end());
    return m;
}

} // namespace bf
