// The index over the dictionary's records (sys.dic.idx) as the analyzer reads it: mapped,
// the tokens of every surface that is a prefix of a text found through the trie.
#pragma once

#include "DictionaryRecords.h"
#include "core/PosTable.h"
#include "core/Records.h"
#include "core/TrieSearch.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

namespace bf {

class DictionaryIndex {
public:
    DictionaryIndex() = default;
    // From the file's bytes, for the records it was made from, a part-of-speech table and a
    // connection table of `classCount` classes. Throws ToolError "NAME: what" when they are
    // not such an index. With `verify`, the checksum is checked, and every pair, token and
    // surface: each token is its record's, in range of the tables, and the trie leads from
    // each surface to its own pair and to nothing else.
    static DictionaryIndex load(std::string_view bytes, const std::string &name, const PosTable &table,
                                int classCount, const DictionaryRecords &records, bool verify);

    // The tokens whose surface is a prefix of text, calling found(token, length).
    template <class F> void lookup(const char *text, std::size_t length, F found) const
    {
        // No surface is longer than 255 bytes, as darts searched.
        m_trie.commonPrefixes(text, std::min<std::size_t>(length, 255), [&](std::uint32_t v, std::size_t matched) {
            if (v >= m_pairCount)
                return;
            const IndexEntry e = m_pairs[v];
            if (e.firstToken > m_tokenCount || e.count > m_tokenCount - e.firstToken)
                return;
            for (std::uint32_t k = 0; k < e.count; ++k)
                found(m_tokens[e.firstToken + k], matched);
        });
    }

    std::uint32_t pairCount() const { return m_pairCount; }
    std::uint32_t tokenCount() const { return m_tokenCount; }

private:
    const IndexEntry *m_pairs = nullptr;
    std::uint32_t m_pairCount = 0;
    const Token *m_tokens = nullptr;
    std::uint32_t m_tokenCount = 0;
    TrieSearch m_trie;
};

} // namespace bf
