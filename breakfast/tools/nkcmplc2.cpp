// nkcmplc2 GRAMMAR CTYPES CFORMS CONNECT CTB PCT
// Compiles the grammar, the conjugation types and forms and the connection rules into the
// connection table CTB and the part-of-speech connection table PCT.
#include "core/Connect.h"
#include "core/Files.h"
#include "core/PackedMatrix.h"
#include "core/PosTable.h"
#include "core/Records.h"
#include "core/SealedFile.h"
#include "core/ToolMain.h"

#include <cstdio>

int main(int argc, char **argv)
{
    return bf::runTool("nkcmplc2", argc, argv, "GRAMMAR CTYPES CFORMS CONNECT CTB PCT", [](const auto &args) {
        bf::expectFiles(args, 6, "文法、活用型、活用形、連接規則と、作る二つのファイル");
        bf::Grammar grammar;
        grammar.readGrammar(args[0]);
        grammar.addSentenceMarkers();
        grammar.readCtypes(args[1]);
        grammar.readCforms(args[2]);
        const std::vector<bf::Rule> rules = bf::readConnectRules(
            args[3], grammar, [](const std::string &what) { std::fprintf(stderr, "nkcmplc2: %s\n", what.c_str()); });
        bf::ConnectionTable table = bf::compileConnections(grammar, rules);
        if (rules.empty()) {
            // An empty rule file (as the JUMAN grammar ships): every pair connects at cost 10.
            std::fprintf(stderr, "nkcmplc2: %s: 連接規則がありません。すべての組がコスト 10 で連接します\n",
                         args[3].c_str());
            const bool juman = grammar.dialect == bf::Dialect::Juman; // JUMAN's costs count ten times
            std::fill(table.matrix.begin(), table.matrix.end(), std::int16_t(juman ? 100 : 10));
        }
        if (table.longerRules > 0)
            std::fprintf(stderr, "nkcmplc2: 位置が四つ以上の規則 %d 個は使いません\n", table.longerRules);
        std::string ctb;
        const auto n = static_cast<std::uint32_t>(table.classCount);
        for (int shift = 0; shift < 32; shift += 8)
            ctb += static_cast<char>((n >> shift) & 0xFF);
        auto put16 = [&](std::uint16_t v) {
            ctb += static_cast<char>(v & 0xFF);
            ctb += static_cast<char>(v >> 8);
        };
        for (std::int16_t v : table.matrix)
            put16(static_cast<std::uint16_t>(v));
        const auto triples = static_cast<std::uint32_t>(table.triples.size());
        for (int shift = 0; shift < 32; shift += 8)
            ctb += static_cast<char>((triples >> shift) & 0xFF);
        for (const auto &t : table.triples) {
            put16(t.first);
            put16(t.middle);
            put16(t.next);
            put16(static_cast<std::uint16_t>(t.cost));
        }
        // The matrix with each different row and column once, which the analyzer keeps.
        const bf::PackedMatrix packed = bf::packMatrix(table.matrix.data(), n);
        for (const std::size_t v : {packed.rows, packed.columns})
            for (int shift = 0; shift < 32; shift += 8)
                ctb += static_cast<char>((v >> shift) & 0xFF);
        for (const std::uint16_t v : packed.row)
            put16(v);
        for (const std::uint16_t v : packed.column)
            put16(v);
        for (const std::int16_t v : packed.costs)
            put16(static_cast<std::uint16_t>(v));
        const std::string pct = bf::sealedText(bf::toSjis(bf::PosTable::fromCompiled(grammar, table).text(), args[5]));
        bf::writeFileAtomically(args[4], bf::sealed(bf::SealKind::ConnectionTable, ctb));
        bf::writeFileAtomically(args[5], pct);
    });
}
