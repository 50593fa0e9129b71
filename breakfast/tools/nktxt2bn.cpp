// nktxt2bn [-k] [-w] [-0] -S SYM [-y] [-p N] < ENTRIES >> sys.dic.bin
// Turns the expanded entries of one dictionary into binary records, the names of parts of
// speech and conjugations resolved through the symbol table SYM. -k, -w, -0, -y and -p N
// are accepted for compatibility with the build's command line and change nothing.
#include "core/Errors.h"
#include "core/Fields.h"
#include "core/Files.h"
#include "core/Records.h"
#include "core/ToolMain.h"

#include <map>
#include <sstream>

namespace {

struct Symbols {
    std::map<std::string, int> pos;
    std::map<std::string, int> ctype;
    std::map<std::pair<int, std::string>, int> form;
};

Symbols readSymbols(const std::string &file)
{
    Symbols s;
    std::istringstream in(bf::fromSjis(bf::readBytes(file)));
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        ++n;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const std::vector<std::string> f = bf::splitFields(line);
        if (n == 1 && f[0] != "sym")
            throw bf::ToolError(file + ": not a symbol table");
        if (f[0] == "pos" && f.size() >= 3)
            s.pos[f[2]] = std::stoi(f[1]);
        else if (f[0] == "ctype" && f.size() >= 3)
            s.ctype[f[2]] = std::stoi(f[1]);
        else if (f[0] == "form" && f.size() >= 4)
            s.form[{std::stoi(f[1]), f[3]}] = std::stoi(f[2]);
    }
    if (n == 0)
        throw bf::ToolError(file + ": not a symbol table");
    return s;
}

} // namespace

int main(int argc, char **argv)
{
    return bf::runTool("nktxt2bn", argc, argv, "[-k] [-w] [-0] -S SYM [-y] [-p N] < ENTRIES", [](const auto &args) {
        std::string symFile;
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string &a = args[i];
            if (a == "-S" || a == "-p") {
                if (i + 1 >= args.size())
                    throw bf::UsageError(a + " needs a value");
                if (a == "-S")
                    symFile = args[i + 1];
                ++i;
            } else if (a != "-k" && a != "-w" && a != "-0" && a != "-y") {
                throw bf::UsageError("unknown option " + a);
            }
        }
        if (symFile.empty())
            throw bf::UsageError("-S SYM is needed");
        const Symbols sym = readSymbols(symFile);
        const std::string input = bf::readBytes("-");
        std::string out;
        std::size_t start = 0;
        int line = 0;
        while (start < input.size()) {
            std::size_t end = input.find('\n', start);
            if (end == std::string::npos)
                end = input.size();
            std::string sjis = input.substr(start, end - start);
            start = end + 1;
            ++line;
            if (!sjis.empty() && sjis.back() == '\r')
                sjis.pop_back();
            if (sjis.empty())
                continue;
            // Names are looked up as UTF-8; the strings stay in Shift-JIS.
            const std::vector<std::string> raw = bf::splitFields(sjis);
            if (raw.size() != 9)
                throw bf::errorAt("standard input", line, "an entry needs 9 fields, not " + std::to_string(raw.size()));
            const std::string posName = bf::fromSjis(raw[1]), ctypeName = bf::fromSjis(raw[2]), formName = bf::fromSjis(raw[3]);
            auto pos = sym.pos.find(posName);
            if (pos == sym.pos.end())
                throw bf::errorAt("standard input", line, "unknown part of speech " + posName);
            bf::Record r;
            r.surface = raw[0];
            r.pos = static_cast<std::uint16_t>(pos->second);
            if (ctypeName != "*") {
                auto ct = sym.ctype.find(ctypeName);
                if (ct == sym.ctype.end())
                    throw bf::errorAt("standard input", line, "unknown conjugation type " + ctypeName);
                auto form = sym.form.find({ct->second, formName});
                if (form == sym.form.end())
                    throw bf::errorAt("standard input", line, "unknown conjugation form " + formName);
                r.ctype = static_cast<std::int16_t>(ct->second);
                r.cform = static_cast<std::int16_t>(form->second);
            }
            r.cls = static_cast<std::uint16_t>(bf::fieldNumber(raw[4], "standard input", line));
            r.cost = bf::fieldNumber(raw[5], "standard input", line);
            r.reading = raw[6];
            r.base = raw[7];
            r.pron = raw[8];
            if (r.surface.empty())
                throw bf::errorAt("standard input", line, "an entry without a surface");
            bf::appendRecord(out, r);
        }
        bf::writeStdout(out);
    });
}
