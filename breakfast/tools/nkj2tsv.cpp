// nkj2tsv CFORMS PCT < DICTIONARY > ENTRIES
// Expands one dictionary into its entries (see core/Dictionary.h).
#include "core/Dictionary.h"
#include "core/Files.h"
#include "core/MappedFile.h"
#include "core/PosTable.h"
#include "core/ToolMain.h"

#include <cstdio>

int main(int argc, char **argv)
{
    // runTool turns an exception from this body into a message and a nonzero exit status.
    return bf::runTool("nkj2tsv", argc, argv, "CFORMS PCT < DICTIONARY", [](const auto &args) {
        bf::expectFiles(args, 2, "活用形と品詞接続情報対応表。辞書は標準入力から読みます");
        bf::Grammar forms;
        forms.readCforms(args[0]);
        const bf::PosTable table = bf::PosTable::read(args[1]);
        const std::string file = bf::inputName("-");
        const bf::MappedFile input("-");
        // Declared before `text`, which may view this buffer or the input: both must live until
        // the expansion is done.
        std::string decoded;
        const std::string_view text = bf::asUtf8(input.bytes(), decoded, file);
        // The entries are gathered whole before anything is written, so a dictionary that fails
        // midway leaves standard output empty.
        const std::string entries = bf::expandDictionary(text, table, forms, file, [](const std::string &warning) {
            std::fprintf(stderr, "nkj2tsv: %s\n", warning.c_str());
        });
        bf::writeStdout(entries);
    });
}
