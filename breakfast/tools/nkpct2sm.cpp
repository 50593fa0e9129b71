// nkpct2sm PCT > SYM
// The symbol table: the number of every part of speech, conjugation type and form by name,
// as the dictionary records store them.
#include "core/Files.h"
#include "core/PosTable.h"
#include "core/ToolMain.h"

#include <sstream>

int main(int argc, char **argv)
{
    return bf::runTool("nkpct2sm", argc, argv, "PCT", [](const auto &args) {
        bf::expectFiles(args, 1, "品詞接続情報対応表");
        const bf::PosTable table = bf::PosTable::read(args[0]);
        std::ostringstream out;
        out << "sym\t1\n";
        for (std::size_t i = 0; i < table.grammar.pos.size(); ++i)
            out << "pos\t" << i << '\t' << table.grammar.pos[i].name() << '\n';
        for (std::size_t i = 0; i < table.grammar.ctypes.size(); ++i) {
            const bf::ConjugationType &c = table.grammar.ctypes[i];
            out << "ctype\t" << i << '\t' << c.name << '\n';
            for (std::size_t f = 0; f < c.forms.size(); ++f)
                out << "form\t" << i << '\t' << f << '\t' << c.forms[f].name << '\n';
        }
        bf::writeStdout(bf::toSjis(out.str(), bf::outputName()));
    });
}
