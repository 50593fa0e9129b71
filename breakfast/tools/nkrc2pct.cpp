// nkrc2pct RC PCT > updated PCT
// Adds the resource file's costs, weights and unknown-word parts of speech to the table.
#include "core/Errors.h"
#include "core/Files.h"
#include "core/Limits.h"
#include "core/PosTable.h"
#include "core/SealedFile.h"
#include "core/ToolMain.h"

#include <algorithm>

namespace {

// The analyzer sums a sentence's costs in 64 bits: costs and weights that could overflow on
// the longest sentence are refused, at the line of the weight or cost that is too large.
void requireCostsFit(const bf::Rc &rc, const bf::PosTable &table, const std::string &file)
{
    const int largest = table.posMultiplier.empty()
                            ? 0
                            : *std::max_element(table.posMultiplier.begin(), table.posMultiplier.end());
    if (bf::costsFit(largest, rc.morphemeWeight, rc.connectionWeight))
        return;
    int line = 0;
    std::string what;
    if (rc.morphemeWeightLine > 0 && bf::costsFit(largest, 1, rc.connectionWeight)) {
        line = rc.morphemeWeightLine;
        what = "形態素コスト重み " + std::to_string(rc.morphemeWeight);
    } else if (rc.connectionWeightLine > 0 && bf::costsFit(largest, rc.morphemeWeight, 1)) {
        line = rc.connectionWeightLine;
        what = "連接コスト重み " + std::to_string(rc.connectionWeight);
    } else {
        // The last definition giving the largest cost is the one that applies.
        for (const bf::PosCost &c : rc.posCosts)
            if (!c.unknown && c.value == largest)
                line = c.line;
        what = "品詞コスト " + std::to_string(largest);
    }
    throw bf::errorAt(file, line,
                      what + " では長い文のコストがあふれます（品詞コスト " + std::to_string(largest) + " と形態素コスト重み " +
                          std::to_string(rc.morphemeWeight) + " の積が大きすぎます）。値を小さくしてください");
}

} // namespace

int main(int argc, char **argv)
{
    return bf::runTool("nkrc2pct", argc, argv, "RC PCT", [](const auto &args) {
        bf::expectFiles(args, 2, "リソースファイルと品詞接続情報対応表");
        const bf::Rc rc = bf::Rc::read(args[0]);
        bf::PosTable table = bf::PosTable::read(args[1]);
        table.applyRc(rc, args[0]);
        requireCostsFit(rc, table, args[0]);
        const std::string pct = bf::sealedText(bf::toSjis(table.text(), bf::outputName()));
        // A table the analyzer would refuse is refused here; its lines are those of the table
        // this would write.
        bf::PosTable::parse(pct, "standard output", false);
        bf::writeStdout(pct);
    });
}
