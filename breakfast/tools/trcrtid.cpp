// trcrtid [-q] [-S] [-H N] [-b N] [-c N] < SORTED > INDEX
// Builds the index over the sorted records: a double-array trie from each surface to its
// run of records. The options of the build's command line are accepted for compatibility
// and change nothing.
#include "core/Files.h"
#include "core/MappedFile.h"
#include "core/Records.h"
#include "core/SealedFile.h"
#include "core/ToolMain.h"

#include <darts.h>

// One pass over the sorted records groups neighbours with the same surface into entries and makes
// one token per record. The trie then maps each surface to its entry's number, and the entry gives
// the first token and the count.
int main(int argc, char **argv)
{
    return bf::runTool("trcrtid", argc, argv, "[-q] [-S] [-H N] [-b N] [-c N] < SORTED", [](const auto &args) {
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string &a = args[i];
            if (a == "-H" || a == "-b" || a == "-c") {
                // The increment also skips the value, so it is not tested as an option.
                if (++i >= args.size())
                    throw bf::UsageError(a + " には値を指定してください");
            } else if (a != "-q" && a != "-S") {
                throw bf::UsageError("オプション " + a + " はありません");
            }
        }
        // The surfaces gathered below point into this input, so it has to stay mapped until the
        // trie is built.
        const bf::MappedFile input("-");
        const bf::Opened sorted = bf::openSealedFile(input.bytes(), bf::SealKind::Records, "standard input", true);
        const std::string_view data = sorted.payload;
        // A token keeps its record's offset in 32 bits.
        if (data.size() > 0xFFFFFFFFu)
            throw bf::ToolError("standard input: レコードが 4 GB を超えています");
        std::vector<std::string_view> surfaces;
        std::vector<bf::IndexEntry> entries;
        std::vector<bf::Token> tokens;
        const std::size_t records = bf::countRecords(data);
        surfaces.reserve(records);
        entries.reserve(records);
        tokens.reserve(records);
        std::size_t offset = 0;
        while (offset < data.size()) {
            bf::Record r;
            std::size_t length = 0;
            if (!bf::readRecord(data, offset, r, length) || r.surface.empty())
                throw bf::ToolError("standard input: " + std::to_string(bf::kSealHeader + offset) + " バイト目のレコード: 壊れています");
            // Equal surfaces must be neighbours for this to count them: records A, A, B give the
            // entries (first 0, count 2) and (first 2, count 1).
            if (!surfaces.empty() && surfaces.back() == r.surface) {
                ++entries.back().count;
            } else {
                // Darts needs its keys in ascending byte order, and a surface that came back later
                // would get a second entry.
                if (!surfaces.empty() && r.surface < surfaces.back())
                    throw bf::ToolError("standard input: レコードが並べ替えられていません（先に srtbnr を使ってください）");
                surfaces.push_back(r.surface);
                // The token is pushed only afterwards, so the present size is the index it will
                // have.
                entries.push_back({static_cast<std::uint32_t>(tokens.size()), 1});
            }
            tokens.push_back({r.cls, r.pos, r.ctype, r.cform, r.cost, static_cast<std::uint32_t>(offset)});
            offset += length;
        }
        // The trie is built over the surfaces where they lie in the records.
        std::vector<const char *> keyPtrs;
        // Lengths are passed because a surface inside a record has no terminating zero to rely on.
        std::vector<std::size_t> lengths;
        std::vector<Darts::DoubleArray::value_type> values;
        keyPtrs.reserve(surfaces.size());
        lengths.reserve(surfaces.size());
        values.reserve(surfaces.size());
        for (std::size_t i = 0; i < surfaces.size(); ++i) {
            keyPtrs.push_back(surfaces[i].data());
            lengths.push_back(surfaces[i].size());
            // The value found for a surface is its place in entries, which was filled in step with
            // surfaces.
            values.push_back(static_cast<Darts::DoubleArray::value_type>(i));
        }
        Darts::DoubleArray trie;
        // With no records the trie is left unbuilt, and the index is written with zero counts and
        // no trie bytes.
        if (!surfaces.empty() && trie.build(surfaces.size(), keyPtrs.data(), lengths.data(), values.data()) != 0)
            throw bf::ToolError("索引を作れませんでした");
        std::string out;
        out.reserve(bf::kIndexHeader + entries.size() * 8 + tokens.size() * 16 +
                    (surfaces.empty() ? 0 : trie.total_size()));
        // Lowest byte first, whatever the machine: 0x01020304 is written as 04 03 02 01.
        auto put32 = [&](std::uint32_t v) {
            for (int shift = 0; shift < 32; shift += 8)
                out += static_cast<char>((v >> shift) & 0xFF);
        };
        // The records' checksum ties the index to the records it was made from.
        put32(static_cast<std::uint32_t>(sorted.checksum));
        put32(static_cast<std::uint32_t>(sorted.checksum >> 32));
        put32(static_cast<std::uint32_t>(entries.size()));
        put32(static_cast<std::uint32_t>(surfaces.empty() ? 0 : trie.size()));
        put32(static_cast<std::uint32_t>(tokens.size()));
        put32(0);
        for (const bf::IndexEntry &e : entries) {
            put32(e.firstToken);
            put32(e.count);
        }
        for (const bf::Token &t : tokens) {
            // Two 16-bit values share a word, the first in the low half: cls 5 and pos 3 give
            // 0x00030005.
            const std::uint32_t a = t.cls | (std::uint32_t(t.pos) << 16);
            // Both are signed, so they pass through uint16_t first; a ctype of -1 would otherwise
            // fill the upper half too and cover cform.
            const std::uint32_t b = std::uint16_t(t.ctype) | (std::uint32_t(std::uint16_t(t.cform)) << 16);
            put32(a);
            put32(b);
            put32(static_cast<std::uint32_t>(t.cost));
            put32(t.record);
        }
        // The trie's units are copied as they lie in memory, not through put32; the header gives
        // their number.
        if (!surfaces.empty())
            out.append(static_cast<const char *>(trie.array()), trie.total_size());
        bf::writeStdout(bf::sealed(bf::SealKind::Index, out));
    });
}
