#include "PackedMatrix.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace bf {
namespace {

// Numbers the different strings of `count` costs each, `stride` costs apart: `ids` gets each
// one's number, `firsts` the first string of each number.
void numberAlike(const std::int16_t *costs, std::size_t count, std::size_t size, std::size_t stride,
                 std::vector<std::uint16_t> &ids, std::vector<std::size_t> &firsts)
{
    // A few costs spread over each string tell most apart; equal strings are still compared
    // whole.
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
        const std::string_view key(reinterpret_cast<const char *>(costs + i * stride), size * sizeof(std::int16_t));
        const auto [at, added] = seen.emplace(key, static_cast<std::uint16_t>(firsts.size()));
        if (added)
            firsts.push_back(i);
        ids[i] = at->second;
    }
}

} // namespace

PackedMatrix packMatrix(const std::int16_t *matrix, std::size_t n)
{
    PackedMatrix p;
    std::vector<std::size_t> rows, columns;
    numberAlike(matrix, n, n, n, p.row, rows);
    // The different rows side by side, a class's column of them together: alike columns are
    // then alike strings.
    std::vector<std::int16_t> across(rows.size() * n);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < n; ++c)
            across[c * rows.size() + r] = matrix[rows[r] * n + c];
    numberAlike(across.data(), n, rows.size(), rows.size(), p.column, columns);
    p.rows = rows.size();
    p.columns = columns.size();
    p.costs.resize(p.rows * p.columns);
    for (std::size_t r = 0; r < p.rows; ++r)
        for (std::size_t c = 0; c < p.columns; ++c)
            p.costs[r * p.columns + c] = matrix[rows[r] * n + columns[c]];
    return p;
}

} // namespace bf
