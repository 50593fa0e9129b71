// nkrc2prf RC >> profile
// The profile lines that follow the sixteen fixed ones: what the resource file says about
// connection costs, weights, sentence ends and blanks.
#include "core/Files.h"
#include "core/Grammar.h"
#include "core/Rc.h"
#include "core/ToolMain.h"

#include <sstream>

int main(int argc, char **argv)
{
    return bf::runTool("nkrc2prf", argc, argv, "RC", [](const auto &args) {
        bf::expectFiles(args, 1, "リソースファイル");
        const bf::Rc rc = bf::Rc::read(args[0]);
        std::ostringstream out;
        out << "未定義連接コスト: " << rc.defaultConnectionCost << "\r\n";
        out << "連接コスト重み: " << rc.connectionWeight << "\r\n";
        out << "形態素コスト重み: " << rc.morphemeWeight << "\r\n";
        out << "区切り文字: " << rc.delimiters << "\r\n";
        if (!rc.spacePos.empty())
            out << "空白品詞: " << bf::joinPath(rc.spacePos) << "\r\n";
        bf::writeStdout(bf::toSjis(out.str(), bf::outputName()));
    });
}
