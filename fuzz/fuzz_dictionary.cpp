// libFuzzer target over the dictionary reader: one dictionary expanded as nkj2tsv does, with
// the tables of a tiny rule set (the first byte chooses ChaSen or JUMAN). A refusal
// (ToolError) is an answer; a crash, a sanitizer report or a hang is a finding.
#include "core/Connect.h"
#include "core/Dictionary.h"
#include "core/Errors.h"
#include "core/Files.h"
#include "core/Grammar.h"
#include "core/PosTable.h"
#include "core/Rc.h"

#include <cstdint>
#include <memory>
#include <string>

namespace {

struct Tables {
    bf::Grammar forms;
    std::unique_ptr<bf::PosTable> table;
};

// The tables nkcmplc2 and nkrc2pct make of a tiny rule set, built once.
Tables build(const std::string &folder, const char *grammarFile, const char *ctypes, const char *cforms,
             const char *connect, const char *rc)
{
    Tables t;
    bf::Grammar grammar;
    grammar.readGrammar(folder + grammarFile);
    grammar.addSentenceMarkers();
    grammar.readCtypes(folder + ctypes);
    grammar.readCforms(folder + cforms);
    const bf::ConnectionTable compiled = bf::compileConnections(grammar, bf::readConnectRules(folder + connect, grammar));
    t.table = std::make_unique<bf::PosTable>(bf::PosTable::fromCompiled(grammar, compiled));
    t.table->applyRc(bf::Rc::read(folder + rc), folder + rc);
    t.forms.readCforms(folder + cforms);
    return t;
}

const Tables &tables(bool juman)
{
    static const Tables chasen = build(std::string(BREAKFAST_DATA) + "/tiny/", "chasen.grammar", "chasen.ctypes",
                                       "chasen.cforms", "chasen.connect", "chasenrc");
    static const Tables jumanTables = build(std::string(BREAKFAST_DATA) + "/tiny-juman/", "JUMAN.grammar",
                                            "JUMAN.kankei", "JUMAN.katuyou", "JUMAN.connect", "jumanrc");
    return juman ? jumanTables : chasen;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const Tables &t = tables(data[0] & 1);
    const std::string_view bytes(reinterpret_cast<const char *>(data + 1), size - 1);
    try {
        std::string decoded;
        const std::string_view text = bf::asUtf8(bytes, decoded, "dictionary");
        (void)bf::expandDictionary(text, *t.table, t.forms, "dictionary", [](const std::string &) {});
    } catch (const bf::ToolError &) {
    }
    return 0;
}
