// The installed parser as the analyzer uses it: found through the profile in the working
// folder, its part-of-speech table and connection table read, its dictionary records and index
// mapped into memory, every number in them checked against the tables it indexes before the
// first sentence (a parser verified before and unchanged since is not checked again: see
// VerifiedStamp.h).
#pragma once

#include "ConnectionMatrix.h"
#include "DictionaryIndex.h"
#include "DictionaryRecords.h"
#include "core/MappedFile.h"
#include "core/PosTable.h"
#include "core/Profile.h"
#include "core/Records.h"

#include <memory>

namespace bf {

class Parser {
public:
    // Throws ToolError naming what is missing or damaged.
    explicit Parser(const std::string &profilePath);

    const PosTable &table() const { return m_table; }
    int classCount() const { return m_connections.classCount(); }

    // The connection cost of a class following another; kForbidden when they never connect.
    static constexpr long long kForbidden = ConnectionMatrix::kForbidden;
    long long connection(int previous, int next) const { return m_connections.connection(previous, next); }
    // The same for many classes before one: costsInto(next)[column(previous)].
    const std::int32_t *costsInto(int next) const { return m_connections.costsInto(next); }
    std::uint16_t column(int previous) const { return m_connections.column(previous); }
    // The same times the connection weight; ConnectionMatrix::kNeverWeighed where the pair
    // never connects.
    const std::uint32_t *weighedInto(int next) const { return m_connections.weighedInto(next); }
    // The cost of `next` after `middle` when `middle` follows `first`, where a three-position
    // rule gives one; else the pair's.
    long long connection(int first, int middle, int next) const { return m_connections.connection(first, middle, next); }
    bool isMiddle(int cls) const { return m_connections.isMiddle(cls); }
    std::uint32_t alikeInto(int next) const { return m_connections.alikeInto(next); }
    std::size_t alikeCount() const { return m_connections.alikeCount(); }
    bool endsTriple(int next) const { return m_connections.endsTriple(next); }
    // True when some three-position rule ends in `next` after `middle`.
    bool hasTriple(int middle, int next) const { return m_connections.hasTriple(middle, next); }

    // The surfaces that are a prefix of text and their tokens (room for kMaxMatches): their count.
    using Match = DictionaryIndex::Match;
    static constexpr std::size_t kMaxMatches = DictionaryIndex::kMaxMatches;
    std::size_t matches(const char *text, std::size_t length, Match *out) const
    {
        return m_index.matches(text, length, out);
    }
    void prefetchMatches(const char *text, std::size_t length) const { m_index.prefetch(text, length); }

    // The record at an offset a token names.
    Record record(std::uint32_t offset) const { return m_records.record(offset); }
    // The components of a compound's record, in order: calls each(record) for every one.
    template <class F> void forEachComponent(std::uint32_t offset, F each) const
    {
        m_records.forEachComponent(offset, each);
    }

    // A morpheme's line between its surface and its reading, made once at load in Shift-JIS:
    // " (" and the part of speech's name, then ":type:form) " when it is inflected, else ") ".
    std::string_view posLabel(int pos) const { return m_posLabels[std::size_t(pos)]; }
    std::string_view inflectionLabel(int ctype, int form) const
    {
        if (ctype < 0)
            return ") ";
        return m_inflectionLabels[std::size_t(ctype)][std::size_t(form)];
    }
    std::string delimiters; // Shift-JIS

private:
    Profile m_profile;
    PosTable m_table;
    std::unique_ptr<MappedFile> m_rcd, m_idx;
    ConnectionMatrix m_connections;
    DictionaryRecords m_records;
    DictionaryIndex m_index;
    std::vector<std::string> m_posLabels;
    std::vector<std::vector<std::string>> m_inflectionLabels; // by type, then form
};

} // namespace bf
