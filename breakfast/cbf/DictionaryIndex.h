// The index over the dictionary's records (sys.dic.idx) as the analyzer reads it: mapped,
// the tokens of every surface that is a prefix of a text found through the trie.
#pragma once

#include "DictionaryRecords.h"
#include "core/Limits.h"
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
    // each surface to its own pair and to nothing else. Without it, every token is still
    // checked to be in range of the tables and the records.
    static DictionaryIndex load(std::string_view bytes, const std::string &name, const PosTable &table,
                                int classCount, const DictionaryRecords &records, bool verify);

    // The surfaces that are a prefix of a text, each with its tokens side by side.
    struct Match {
        const Token *first;
        std::uint32_t count;  // 1 or more
        std::uint32_t length; // of the surface, in bytes
    };
    // No surface is longer than 255 bytes, as darts searched (the tools refuse longer ones):
    // at most a match per length.
    static constexpr std::size_t kLongest = kMaxSurfaceBytes;
    static constexpr std::size_t kMaxMatches = kLongest + 1;

    // The matches of a text, shortest first, into `out` (room for kMaxMatches): their count.
    //
    // The trie is walked to its end first and each pair it names fetched ahead, then each
    // pair's first tokens: the loads of pair and tokens overlap the walk instead of waiting in
    // turn after every hit.
    std::size_t matches(const char *text, std::size_t length, Match *out) const
    {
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
        std::size_t kept = 0;
        for (std::size_t h = 0; h < count; ++h) {
            const IndexEntry e = m_pairs[hits[h].pair];
            if (e.count == 0 || e.firstToken > m_tokenCount || e.count > m_tokenCount - e.firstToken)
                continue;
            __builtin_prefetch(m_tokens + e.firstToken);
            out[kept++] = {m_tokens + e.firstToken, e.count, hits[h].length};
        }
        return kept;
    }

    // Starts fetching what the matches of `text` will read first (see TrieSearch::prefetch).
    void prefetch(const char *text, std::size_t length) const { m_trie.prefetch(text, length); }

    // Where the tokens lie among the index's bytes.
    std::string_view tokenBytes() const
    {
        return {reinterpret_cast<const char *>(m_tokens), std::size_t(m_tokenCount) * sizeof(Token)};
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
