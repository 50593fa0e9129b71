/*
 * Keeps the first kShown warnings but counts them all, so appending in text order keeps the
 * earliest.
 */
#include "Warnings.h"

#include <cstdio>

namespace bf {

void Warnings::add(std::uint32_t line, std::string what)
{
    if (m_shown.size() < kShown)
        m_shown.emplace_back(line, std::move(what));
    ++m_count;
}

void Warnings::append(const Warnings &later)
{
    for (const auto &w : later.m_shown)
        if (m_shown.size() < kShown)
            m_shown.push_back(w);
    // Adds the full count, including warnings `later` did not store.
    m_count += later.m_count;
}

void Warnings::report(const char *tool, const std::string &file) const
{
    for (const auto &[line, what] : m_shown)
        std::fprintf(stderr, "%s: %s:%u: %s\n", tool, file.c_str(), unsigned(line), what.c_str());
    // With 13 counted and 10 shown, this reports 3.
    if (m_count > m_shown.size())
        std::fprintf(stderr, "%s: %s: ほかに同じような警告が %zu 件あります\n", tool, file.c_str(), m_count - m_shown.size());
}

} // namespace bf
