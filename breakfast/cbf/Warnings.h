// What cbf says about sentences it analysed less well than asked: collected per run of lines
// and told on standard error in the order of the text, the first few with their line
// numbers, then how many more there were, so that a big text does not bury the terminal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace bf {

class Warnings {
public:
    static constexpr std::size_t kShown = 10;

    void add(std::uint32_t line, std::string what);
    // Those of the text after this one.
    void append(const Warnings &later);
    // "TOOL: FILE:LINE: what" for each shown, then "TOOL: FILE: ほかに同じような警告が N 件あります".
    void report(const char *tool, const std::string &file) const;

private:
    std::vector<std::pair<std::uint32_t, std::string>> m_shown;
    std::size_t m_count = 0;
};

} // namespace bf
