// The installed parser as the analyzer uses it: found through the profile in the working
// folder, its connection table, dictionary records and index mapped into memory.
#pragma once

#include "core/MappedFile.h"
#include "core/PosTable.h"
#include "core/Profile.h"
#include "core/Records.h"

#include <darts.h>
#include <memory>
#include <unordered_map>
#include <unordered_set>

namespace bf {

class Parser {
public:
    // Throws ToolError naming what is missing or damaged.
    explicit Parser(const std::string &profilePath);

    const PosTable &table() const { return m_table; }
    int classCount() const { return m_classes; }

    // The connection cost of a class following another; kForbidden when they never connect.
    static constexpr long long kForbidden = 1000000000LL;
    long long connection(int previous, int next) const
    {
        const auto *m = reinterpret_cast<const unsigned char *>(m_matrix) + 2 * (std::size_t(next) * std::size_t(m_classes) + std::size_t(previous));
        const auto v = static_cast<std::int16_t>(m[0] | (m[1] << 8));
        if (v == kNoRule)
            return m_defaultConnection;
        return v == kNoConnect ? kForbidden : v;
    }

    // The cost of `next` after `middle` when `middle` follows `first`, where a three-position
    // rule gives one; else the pair's.
    long long connection(int first, int middle, int next) const
    {
        if (m_middles[std::size_t(middle)]) {
            auto it = m_triples.find((std::uint64_t(first) << 32) | (std::uint64_t(middle) << 16) | std::uint64_t(next));
            if (it != m_triples.end())
                return it->second == kNoConnect ? kForbidden : it->second;
        }
        return connection(middle, next);
    }
    bool isMiddle(int cls) const { return m_middles[std::size_t(cls)]; }
    // True when some three-position rule ends in `next` after `middle`.
    bool hasTriple(int middle, int next) const
    {
        return m_pairs.count((std::uint32_t(middle) << 16) | std::uint32_t(next)) != 0;
    }

    // The tokens whose surface is a prefix of text, calling found(token, length).
    template <class F> void lookup(const char *text, std::size_t length, F found) const;

    // The record at an offset the lookup reported.
    Record record(std::uint32_t offset) const
    {
        Record r;
        std::size_t length = 0;
        readRecord(m_records, offset, r, length);
        return r;
    }

    // The components of a compound's record, in order: calls each(record) for every one.
    template <class F> void forEachComponent(std::uint32_t offset, F each) const
    {
        const Record compound = record(offset);
        std::size_t at = 0, length = 0;
        Record r;
        while (at < compound.reading.size() && readRecord(compound.reading, at, r, length)) {
            each(r);
            at += length;
        }
    }

    // Names in Shift-JIS for printing.
    const std::string &posName(int pos) const { return m_posNames[std::size_t(pos)]; }
    const std::string &ctypeName(int ctype) const { return m_ctypeNames[std::size_t(ctype)]; }
    const std::string &formName(int ctype, int form) const { return m_formNames[std::size_t(ctype)][std::size_t(form)]; }
    std::string delimiters; // Shift-JIS

private:
    Profile m_profile;
    PosTable m_table;
    std::unique_ptr<MappedFile> m_ctb, m_rcd, m_idx;
    const char *m_matrix = nullptr;
    int m_classes = 0;
    long long m_defaultConnection = kForbidden;
    std::string_view m_records;
    const IndexEntry *m_entries = nullptr;
    std::uint32_t m_entryCount = 0;
    const Token *m_tokens = nullptr;
    std::uint32_t m_tokenCount = 0;
    Darts::DoubleArray m_trie;
    bool m_hasTrie = false;
    std::unordered_map<std::uint64_t, std::int16_t> m_triples;
    std::vector<unsigned char> m_middles; // classes that stand in the middle of a three-position rule
    std::unordered_set<std::uint32_t> m_pairs; // (middle, next) of those rules
    std::vector<std::string> m_posNames, m_ctypeNames;
    std::vector<std::vector<std::string>> m_formNames;
};

template <class F> void Parser::lookup(const char *text, std::size_t length, F found) const
{
    if (!m_hasTrie)
        return;
    Darts::DoubleArray::result_pair_type hits[64];
    const std::size_t n = m_trie.commonPrefixSearch(text, hits, 64, std::min<std::size_t>(length, 255));
    for (std::size_t h = 0; h < std::min<std::size_t>(n, 64); ++h) {
        const auto v = static_cast<std::uint32_t>(hits[h].value);
        if (v >= m_entryCount)
            continue;
        const IndexEntry e = m_entries[v];
        if (e.firstToken > m_tokenCount || e.count > m_tokenCount - e.firstToken)
            continue;
        for (std::uint32_t k = 0; k < e.count; ++k)
            found(m_tokens[e.firstToken + k], hits[h].length);
    }
}

} // namespace bf
