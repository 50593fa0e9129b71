#include "ConnectionMatrix.h"

#include "core/Connect.h"
#include "core/Errors.h"
#include "core/Limits.h"
#include "core/SealedFile.h"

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

} // namespace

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
    m.m_matrix = u + 4;
    m.m_defaultConnection = defaultCost == 0 ? kForbidden : defaultCost;
    if (verify)
        for (std::size_t i = 0; i < cells; ++i)
            if (!validCost(get16(m.m_matrix + 2 * i)))
                throw ToolError(name + ": damaged, the cost of class " + std::to_string(i % n) + " before class " +
                                std::to_string(i / n) + " is out of range (build the parser again)");
    m.m_middles.assign(n, 0);
    triples += 4;
    for (std::uint32_t i = 0; i < t; ++i, triples += 8) {
        const unsigned a = get16(triples) & 0xFFFF, b = get16(triples + 2) & 0xFFFF, c = get16(triples + 4) & 0xFFFF;
        const std::int16_t cost = get16(triples + 6);
        if (a >= n || b >= n || c >= n || !validCost(cost) || cost == kNoRule)
            throw ToolError(name + ": damaged, three-position rule " + std::to_string(i) +
                            " is out of range (build the parser again)");
        m.m_triples[(std::uint64_t(a) << 32) | (std::uint64_t(b) << 16) | c] = cost;
        m.m_middles[b] = true;
        m.m_pairs.insert((b << 16) | c);
    }
    return m;
}

} // namespace bf
