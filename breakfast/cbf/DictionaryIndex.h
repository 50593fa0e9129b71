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

    // The tokens whose surface is a prefix of text, calling found(token, length); false when
    // there are none.
    //
    // The trie is walked to its end first and each pair it names fetched ahead, then each
    // pair's first tokens: the loads of pair and tokens overlap the walk instead of waiting in
    // turn after every hit.
    template <class F> bool lookup(const char *text, std::size_t length, F found) const
    {
        // No surface is longer than 255 bytes, as darts searched: at most a hit per length.
        constexpr std::size_t kLongest = 255;
        struct Hit {
            std::uint32_t pair;
            std::uint32_t length;
        };
        Hit hits[kLongest + 1];
        std::size_t count = 0;
        // The trie reports only values that name a pair (its bound is the pair count).
        m_trie.commonPrefixes(text, std::min(length, kLongest), [&](std::uint32_t v, std::size_t matched) {
            __builtin_prefetch(m_pairs + v);
            hits[count++] = {v, static_cast<std::uint32_t>(matched)};
        });
        IndexEntry entries[kLongest + 1];
        bool any = false;
        for (std::size_t h = 0; h < count; ++h) {
            IndexEntry e = m_pairs[hits[h].pair];
            if (e.firstToken > m_tokenCount || e.count > m_tokenCount - e.firstToken)
                e.count = 0;
            else
                __builtin_prefetch(m_tokens + e.firstToken);
            any |= e.count > 0;
            entries[h] = e;
        }
        for (std::size_t h = 0; h < count; ++h)
            for (std::uint32_t k = 0; k < entries[h].count; ++k)
                found(m_tokens[entries[h].firstToken + k], std::size_t(hits[h].length));
        return any;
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
