// libFuzzer target over the analyzer's loader of the dictionary index (sys.dic.idx), with
// the part-of-speech table and the records it is checked against: an input is three pieces
// (see ParserInput.h), the table, the records and the index. Any bytes are refused with a
// message or loaded; what was loaded is searched for a few strings, and every token found
// is looked up in the tables and its record printed, so that a number the checks let
// through is found. The first byte: bit 0 seals each piece again (and ties the index to the
// records anew).
#include "ParserInput.h"
#include "cbf/DictionaryIndex.h"
#include "core/Errors.h"

#include <cstdint>

namespace {

void put64(std::string &s, std::size_t at, std::uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        s[at + std::size_t(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const bool reseal = data[0] & 1;
    fuzzing::Pieces pieces(std::string_view(reinterpret_cast<const char *>(data + 1), size - 1));
    const std::string pct = fuzzing::textFrom(pieces.next(), reseal);
    const std::string rcd = fuzzing::fileFrom(pieces.next(), bf::SealKind::Records, reseal);
    std::string idx = fuzzing::fileFrom(pieces.rest(), bf::SealKind::Index, reseal);
    try {
        const bf::PosTable table = bf::PosTable::parse(pct, "pct", false);
        const bf::DictionaryRecords records = bf::DictionaryRecords::load(rcd, "sys.dic.rcd", true);
        if (reseal && idx.size() >= bf::kSealHeader + 8) {
            std::string payload = idx.substr(bf::kSealHeader, idx.size() - bf::kSealHeader);
            put64(payload, 0, records.checksum());
            idx = bf::sealed(bf::SealKind::Index, payload);
        }
        const bf::DictionaryIndex index = bf::DictionaryIndex::load(idx, "sys.dic.idx", table, table.classCount, records, true);
        // Shift-JIS: 今日は天気です。手紙を書いた, and bytes no surface starts with.
        static const char text[] = "\x8d\xa1\x93\xfa\x82\xcd\x93\x56\x8b\x43\x82\xc5\x82\xb7\x81\x42\x8e\xe8\x8e\x86"
                                   "\x82\xf0\x8f\x91\x82\xa2\x82\xbd\xff\x00\x80";
        std::string printed;
        long long cost = 0;
        auto check = [&](const bf::Token &t, std::size_t length, std::size_t at) {
            if (length == 0 || length > sizeof text - 1 - at || t.cls >= table.classCount)
                __builtin_trap();
            if (t.pos == bf::kCompoundPos) {
                records.forEachComponent(t.record, [&](const bf::Record &c) {
                    cost += static_cast<long long>(c.cost) * table.posMultiplier.at(c.pos);
                    printed.append(table.grammar.pos.at(c.pos).name());
                    if (c.ctype >= 0)
                        printed.append(table.grammar.ctypes.at(std::size_t(c.ctype)).forms.at(std::size_t(c.cform)).name);
                });
                return;
            }
            cost += static_cast<long long>(t.cost) * table.posMultiplier.at(t.pos);
            printed.append(table.grammar.pos.at(t.pos).name());
            if (t.ctype >= 0)
                printed.append(table.grammar.ctypes.at(std::size_t(t.ctype)).forms.at(std::size_t(t.cform)).name);
            const bf::Record r = records.record(t.record);
            if (r.surface != std::string_view(text + at, length))
                __builtin_trap(); // the trie and the records agree on every surface found
            printed.append(r.reading).append(r.base).append(r.pron);
        };
        bf::DictionaryIndex::Match matches[bf::DictionaryIndex::kMaxMatches];
        for (std::size_t at = 0; at < sizeof text - 1; ++at) {
            const std::size_t count = index.matches(text + at, sizeof text - 1 - at, matches);
            for (std::size_t m = 0; m < count; ++m)
                for (std::uint32_t k = 0; k < matches[m].count; ++k)
                    check(matches[m].first[k], matches[m].length, at);
        }
        if (cost < 0)
            __builtin_trap();
    } catch (const bf::ToolError &) {
    }
    return 0;
}
