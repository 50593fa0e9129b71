// libFuzzer target over the readers of rule files: the grammar, the conjugation types and
// forms, the connection rules and the resource file, read and compiled as nkcmplc2 and
// nkrc2pct do. The first byte chooses the dialect's tiny rule set and the file the rest of
// the input replaces. A refusal (ToolError) is an answer; a crash or a sanitizer report is a
// finding.
#include "core/Connect.h"
#include "core/Errors.h"
#include "core/Grammar.h"
#include "core/PosTable.h"
#include "core/Rc.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

const std::string kRules = BREAKFAST_DATA;

struct Set {
    const char *folder, *grammar, *ctypes, *cforms, *connect, *rc;
};
const Set kSets[] = {{"/tiny/", "chasen.grammar", "chasen.ctypes", "chasen.cforms", "chasen.connect", "chasenrc"},
                     {"/tiny-juman/", "JUMAN.grammar", "JUMAN.kankei", "JUMAN.katuyou", "JUMAN.connect", "jumanrc"}};

const std::string &scratch()
{
    static const std::string path = [] {
        char name[] = "/tmp/fuzz_rules.XXXXXX";
        const int fd = ::mkstemp(name);
        if (fd >= 0)
            ::close(fd);
        return std::string(name);
    }();
    return path;
}

std::string withInput(const uint8_t *data, size_t size)
{
    FILE *f = std::fopen(scratch().c_str(), "wb");
    if (!f)
        std::abort();
    std::fwrite(data, 1, size, f);
    std::fclose(f);
    return scratch();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const Set &set = kSets[data[0] & 1];
    const int which = (data[0] >> 1) % 5; // grammar, ctypes, cforms, connect, resource file
    const std::string input = withInput(data + 1, size - 1);
    auto file = [&](int index, const char *name) { return which == index ? input : kRules + set.folder + name; };
    try {
        bf::Grammar grammar;
        grammar.readGrammar(file(0, set.grammar));
        grammar.addSentenceMarkers();
        grammar.readCtypes(file(1, set.ctypes));
        grammar.readCforms(file(2, set.cforms));
        const std::vector<bf::Rule> rules = bf::readConnectRules(file(3, set.connect), grammar);
        const bf::ConnectionTable table = bf::compileConnections(grammar, rules);
        const bf::Rc rc = bf::Rc::read(file(4, set.rc));
        bf::PosTable pct = bf::PosTable::fromCompiled(grammar, table);
        pct.applyRc(rc, file(4, set.rc));
        (void)pct.text();
    } catch (const bf::ToolError &) {
    }
    return 0;
}
