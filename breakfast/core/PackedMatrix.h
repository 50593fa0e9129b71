// A connection matrix with each different row and column once: most classes connect alike
// (ipadic's 1,688 classes have 268 different rows of costs into them and 308 different
// columns out of them). nkcmplc2 writes it into the connection table beside the whole
// matrix, so that the analyzer starts without working it out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace bf {

struct PackedMatrix {
    std::vector<std::uint16_t> row;    // by class as the one after: its row of costs
    std::vector<std::uint16_t> column; // by class as the one before: its column
    std::size_t rows = 0, columns = 0;
    std::vector<std::int16_t> costs;   // rows × columns, a row's costs together, as the matrix holds them
};

// From an n × n matrix, next class major (matrix[next * n + previous]): the cost of
// `previous` before `next` is costs[row[next] * columns + column[previous]].
PackedMatrix packMatrix(const std::int16_t *matrix, std::size_t n);

} // namespace bf
