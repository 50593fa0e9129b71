// nktxt2bn [-k] [-w] [-0] -S SYM [-y] [-p N] < ENTRIES >> sys.dic.bin
// Turns the expanded entries of one dictionary into binary records, one sealed run of them,
// the names of parts of speech and conjugations resolved through the symbol table SYM. -k,
// -w, -0, -y and -p N are accepted for compatibility with the build's command line and
// change nothing.
#include "core/Errors.h"
#include "core/Fields.h"
#include "core/Files.h"
#include "core/MappedFile.h"
#include "core/Records.h"
#include "core/SealedFile.h"
#include "core/ToolMain.h"

#include <algorithm>
#include <charconv>
#include <string_view>
#include <unordered_map>

namespace {

// The names stay in Shift-JIS, as the entries carry them: nothing is converted per entry.
struct Symbols {
    std::unordered_map<std::string, int> pos;
    std::unordered_map<std::string, int> ctype;
    std::unordered_map<std::string, int> form; // type number, a tab, the form's name

    // A form is looked up within its conjugation type, so the type's number leads the key: form X
    // of type 3 is stored under "3", a tab and "X", apart from the X of type 4. The number holds
    // no tab, so two different pairs cannot give one key.
    static std::string formKey(int ctype, std::string_view name)
    {
        std::string key = std::to_string(ctype);
        key += '\t';
        key += name;
        return key;
    }
};

// Keeps the pos, ctype and form lines; lines of another kind, or with too few fields, are passed
// over. A name that comes twice keeps its last number.
Symbols readSymbols(const std::string &file)
{
    Symbols s;
    const std::string bytes = bf::readBytes(file);
    bf::LineReader lines(bytes);
    std::string_view text;
    int n = 0;
    while (lines.next(text)) {
        n = lines.number();
        const std::vector<std::string> f = bf::splitFields(std::string(text));
        if (n == 1 && f[0] != "sym")
            throw bf::ToolError(file + ": 記号表ではありません");
        if (f[0] == "pos" && f.size() >= 3)
            s.pos[f[2]] = bf::fieldNumber(f[1], file, n);
        else if (f[0] == "ctype" && f.size() >= 3)
            s.ctype[f[2]] = bf::fieldNumber(f[1], file, n);
        else if (f[0] == "form" && f.size() >= 4)
            s.form[Symbols::formKey(bf::fieldNumber(f[1], file, n), f[3])] = bf::fieldNumber(f[2], file, n);
    }
    // With no lines at all the test of the first line never ran, so an empty file is refused here.
    if (n == 0)
        throw bf::ToolError(file + ": 記号表ではありません");
    return s;
}

// Splits an entry line into its fields; false unless there are exactly `N`.
template <std::size_t N>
bool splitEntry(std::string_view line, std::string_view (&fields)[N])
{
    // The fields are views into the line, and empty ones count: "a", two tabs and "b" make three
    // fields, the middle one empty.
    std::size_t count = 0, start = 0;
    for (;;) {
        const std::size_t tab = line.find('\t', start);
        // Tested before the store, so that a line with too many fields cannot write past the
        // array: with N = 2, a second tab sends the loop round once more and it ends here.
        if (count == N)
            return false;
        fields[count++] = line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
        if (tab == std::string_view::npos)
            return count == N;
        start = tab + 1;
    }
}

int number(std::string_view field, int line)
{
    int v = 0;
    const auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), v);
    // Parsing has to reach the end of the field, so "12x" is refused, as are an empty field and a
    // value too large for an int.
    if (ec != std::errc() || end != field.data() + field.size() || field.empty())
        throw bf::notANumber("standard input", line, field);
    return v;
}

// A record made from the entry at `line`; one too long is refused naming that line.
void append(std::string &out, const bf::Record &r, int line)
{
    try {
        bf::appendRecord(out, r);
    } catch (const bf::ToolError &e) {
        throw bf::errorAt("standard input", line, e.what());
    }
}

} // namespace

// Gathers the whole run in memory and writes it once at the end, so input refused halfway puts no
// partial run on standard output. A plain entry becomes one record; a compound line makes the next
// N entries the components of a single record.
int main(int argc, char **argv)
{
    return bf::runTool("nktxt2bn", argc, argv, "[-k] [-w] [-0] -S SYM [-y] [-p N] < ENTRIES", [](const auto &args) {
        std::string symFile;
        for (std::size_t i = 0; i < args.size(); ++i) {
            const std::string &a = args[i];
            if (a == "-S" || a == "-p") {
                if (i + 1 >= args.size())
                    throw bf::UsageError(a + " には値を指定してください");
                if (a == "-S")
                    symFile = args[i + 1];
                // Steps over the value, which would otherwise be taken for an option and refused.
                // The value of -p is dropped here unread.
                ++i;
            } else if (a != "-k" && a != "-w" && a != "-0" && a != "-y") {
                throw bf::UsageError("オプション " + a + " はありません");
            }
        }
        if (symFile.empty())
            throw bf::UsageError("-S SYM を指定してください");
        const Symbols sym = readSymbols(symFile);
        const bf::MappedFile file("-");
        const std::string_view input = file.bytes();
        std::string out;
        out.reserve(input.size());
        std::string key;
        bf::LineReader lines(input);
        int line = 0;
        // A compound being gathered: how many components are still to come, and what it has.
        std::size_t componentsLeft = 0;
        // These hold between a compound line and its last component. A class of -1 means that the
        // components decide it.
        int compoundLine = 0, compoundWeight = 10, compoundIn = -1, compoundOut = -1;
        bf::Record compound;
        std::string components, surface;
        std::string_view entry;
        while (lines.next(entry)) {
            line = lines.number();
            if (entry.empty())
                continue;
            if (entry.substr(0, 9) == "compound\t") {
                std::string_view head[5]; // compound, N, weight, class in and out (-1: the components')
                // A new compound may not begin while the last one still lacks components; the
                // error names the line of the unfinished one.
                if (componentsLeft > 0)
                    throw bf::errorAt("standard input", compoundLine, "連語の構成語が足りません");
                // The split is tested first, so the count is read only once the line is known to
                // have five fields. It must lie between 1 and 64.
                if (!splitEntry(entry, head) || number(head[1], line) < 1 || number(head[1], line) > 64)
                    throw bf::errorAt("standard input", line,
                                      "compound の行には構成語の数、重み、入りと出の連接クラスが要ります");
                componentsLeft = static_cast<std::size_t>(number(head[1], line));
                compoundWeight = number(head[2], line);
                compoundIn = head[3] == "-1" ? -1 : number(head[3], line);
                compoundOut = head[4] == "-1" ? -1 : number(head[4], line);
                compoundLine = line;
                compound = bf::Record{};
                // In a compound's record cform carries the number of components, not a conjugation
                // form; ctype likewise takes the outgoing class below.
                compound.cform = static_cast<std::int16_t>(componentsLeft);
                components.clear();
                surface.clear();
                continue;
            }
            std::string_view raw[9];
            if (!splitEntry(entry, raw))
                throw bf::errorAt("standard input", line,
                                  "項目にはフィールドが 9 個要ります（" +
                                      std::to_string(std::count(entry.begin(), entry.end(), '\t') + 1) + " 個あります）");
            // Gives the number of a name or refuses the entry. The name is copied into the shared
            // key, which saves a new string per look-up and still holds it for the message.
            auto named = [&](const std::unordered_map<std::string, int> &names, std::string_view name, const char *what) {
                key.assign(name);
                auto it = names.find(key);
                if (it == names.end())
                    throw bf::errorAt("standard input", line, std::string(what) + " " + bf::fromSjis(key) + " は記号表にありません");
                return it->second;
            };
            bf::Record r;
            r.surface = raw[0];
            r.pos = static_cast<std::uint16_t>(named(sym.pos, raw[1], "品詞"));
            // "*" marks a word that does not conjugate: the form field is then not looked at, and
            // ctype and cform stay as a new Record has them.
            if (raw[2] != "*") {
                const int ct = named(sym.ctype, raw[2], "活用型");
                const std::string formName(raw[3]);
                auto form = sym.form.find(Symbols::formKey(ct, formName));
                if (form == sym.form.end())
                    throw bf::errorAt("standard input", line, "活用形 " + bf::fromSjis(formName) + " は記号表にありません");
                r.ctype = static_cast<std::int16_t>(ct);
                r.cform = static_cast<std::int16_t>(form->second);
            }
            r.cls = static_cast<std::uint16_t>(number(raw[4], line));
            r.cost = number(raw[5], line);
            r.reading = raw[6];
            r.base = raw[7];
            r.pron = raw[8];
            if (r.surface.empty())
                throw bf::errorAt("standard input", line, "表層形のない項目があります");
            // Outside a compound the entry stands for itself and goes straight to the output.
            if (componentsLeft == 0) {
                append(out, r, line);
                continue;
            }
            // Empty only before the first component is appended, so the incoming class comes from
            // the first one unless the compound line gave it.
            if (components.empty())
                compound.cls = static_cast<std::uint16_t>(compoundIn >= 0 ? compoundIn : r.cls);
            append(components, r, line);
            surface += r.surface;
            if (--componentsLeft > 0)
                continue;
            // The last component is in. With a count of 2, weight 10, both classes -1 and
            // components of classes 5 and 7, the record gets cls 5, ctype 7, cform 2 and cost 10.
            // Its surface is the components' surfaces joined, and its reading holds their complete
            // records. A record too long is reported at the compound line.
            compound.surface = surface;
            compound.pos = bf::kCompoundPos;
            compound.ctype = static_cast<std::int16_t>(compoundOut >= 0 ? compoundOut : r.cls);
            compound.cost = compoundWeight;
            compound.reading = components;
            append(out, compound, compoundLine);
        }
        // The input ended inside a compound; nothing has been written yet.
        if (componentsLeft > 0)
            throw bf::errorAt("standard input", compoundLine, "連語の構成語が足りません");
        // One sealed run of records: a build appends one per dictionary to sys.dic.bin.
        bf::writeStdout(bf::sealed(bf::SealKind::Records, out));
    });
}
