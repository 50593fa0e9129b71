// nkrp2pos RC PCT > POS
// The part-of-speech definition the analyzer prints from: number, name and cost multiplier
// of every part of speech, and those unknown words take.
#include "core/Files.h"
#include "core/PosTable.h"
#include "core/ToolMain.h"

#include <sstream>

int main(int argc, char **argv)
{
    return bf::runTool("nkrp2pos", argc, argv, "RC PCT", [](const auto &args) {
        bf::expectFiles(args, 2, "リソースファイルと品詞接続情報対応表");
        const bf::Rc rc = bf::Rc::read(args[0]);
        bf::PosTable table = bf::PosTable::read(args[1]);
        table.applyRc(rc, args[0]);
        std::ostringstream out;
        out << "pos\t1\n";
        for (std::size_t i = 0; i < table.grammar.pos.size(); ++i)
            out << "pos\t" << i << '\t' << table.grammar.pos[i].name() << '\t' << table.posMultiplier[i] << '\n';
        for (int p : table.unknownPos)
            out << "unknown\t" << p << '\t' << table.grammar.pos[std::size_t(p)].name() << '\n';
        bf::writeStdout(bf::toSjis(out.str(), bf::outputName()));
    });
}
