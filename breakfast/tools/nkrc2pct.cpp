// nkrc2pct RC PCT > updated PCT
// Adds the resource file's costs, weights and unknown-word parts of speech to the table.
#include "core/Files.h"
#include "core/PosTable.h"
#include "core/SealedFile.h"
#include "core/ToolMain.h"

int main(int argc, char **argv)
{
    return bf::runTool("nkrc2pct", argc, argv, "RC PCT", [](const auto &args) {
        if (args.size() != 2)
            throw bf::UsageError("the resource file and the table are needed");
        const bf::Rc rc = bf::Rc::read(args[0]);
        bf::PosTable table = bf::PosTable::read(args[1]);
        table.applyRc(rc, args[0]);
        const std::string pct = bf::sealedText(bf::toSjis(table.text()));
        // A table the analyzer would refuse (costs too large together) is refused here; its
        // lines are those of the table this would write.
        bf::PosTable::parse(pct, "standard output", false);
        bf::writeStdout(pct);
    });
}
