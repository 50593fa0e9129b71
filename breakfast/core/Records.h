// The system dictionary's binary records (sys.dic.bin, sorted into sys.dic.rcd) and the
// index over them (sys.dic.idx), each sealed (SealedFile.h). Little-endian; strings in
// Shift-JIS.
//
// A record: u16 length of the whole record, u16 surface length, u16 class, u16 part of
// speech, i16 conjugation type, i16 conjugation form, i32 cost, u16 reading length, u16 base
// length, u16 pronunciation length, then the four strings.
//
// The index's payload: u64 checksum of the records it was made from, u32 surface count n,
// u32 trie units, u32 token count t, u32 zero; n pairs (u32 first token of the surface, u32
// token count); t tokens, each what the analysis needs of a record (u16 class, u16 part of
// speech, i16 type, i16 form, i32 cost, u32 offset of the record in the records' payload),
// one per record in their order; the double-array trie (darts) over the surfaces, whose
// values number the pairs. The analysis reads tokens only, the records only to print.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bf {

constexpr std::size_t kRecordHeader = 22;
constexpr std::size_t kIndexHeader = 24; // of the index's payload

// A compound (JUMAN's 連語), a run of morphemes the dictionary lists as one: a record whose
// part of speech is kCompoundPos, whose class is the class into its first component, whose
// type field holds the class out of its last, whose form field holds the number of
// components, whose cost is the weight of the whole in tenths, and whose reading holds the
// components' own records one after the other. Its surface is theirs joined.
constexpr std::uint16_t kCompoundPos = 0xFFFF;

struct Record {
    std::string_view surface;
    std::uint16_t cls = 0;
    std::uint16_t pos = 0;
    std::int16_t ctype = -1;
    std::int16_t cform = -1;
    std::int32_t cost = 0;
    std::string_view reading;
    std::string_view base;
    std::string_view pron;
};

void appendRecord(std::string &out, const Record &r);

// How many records `data` holds, counted by their lengths alone, so that a reader can make
// room for all of them at once (a damaged file counts up to the damage).
std::size_t countRecords(std::string_view data);

// The record at `offset` of `data`; false when it does not fit (a damaged file).
bool readRecord(std::string_view data, std::size_t offset, Record &r, std::size_t &length);

struct IndexEntry {
    std::uint32_t firstToken;
    std::uint32_t count;
};

struct Token {
    std::uint16_t cls;
    std::uint16_t pos;
    std::int16_t ctype;
    std::int16_t cform;
    std::int32_t cost;
    std::uint32_t record;
};
static_assert(sizeof(Token) == 16, "tokens are stored as they lie in memory");

} // namespace bf
