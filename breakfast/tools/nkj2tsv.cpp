// nkj2tsv CFORMS PCT < DICTIONARY > ENTRIES
// Expands one dictionary into its entries, one line per surface form: surface, part of
// speech, conjugation type and form ("*" for none), connection class, cost, reading, base
// form, pronunciation; tab-separated, Shift-JIS. A conjugating word gives one entry per
// form of its type. An entry whose text has no Shift-JIS form is reported and skipped.
#include "core/Errors.h"
#include "core/Files.h"
#include "core/MappedFile.h"
#include "core/PosTable.h"
#include "core/SExpr.h"
#include "core/ToolMain.h"
#include "common/Cp932.h"

#include <charconv>
#include <cstdio>
#include <string_view>
#include <unordered_map>

namespace {

constexpr int kDefaultWordCost = 65535; // a headword without a cost

struct Headword {
    std::string_view text;
    int cost = kDefaultWordCost;
};

// A text in two pieces, a stem and an ending, written one after the other.
struct Joined {
    std::string_view stem, ending;
};

const bf::SExpr *attribute(const bf::SExpr &attrs, std::string_view japanese, std::string_view english)
{
    for (const bf::SExpr &a : attrs.items)
        if (a.isList && !a.items.empty() && a.items[0].isAtom() &&
            (a.items[0].atom == japanese || a.items[0].atom == english))
            return &a;
    return nullptr;
}

std::string_view atomAfterLabel(const bf::SExpr *a)
{
    if (!a || a->items.size() < 2 || !a->items[1].isAtom())
        return std::string_view();
    return a->items[1].atom;
}

// "{キョウ/コンニチ}" offers alternative readings; the first is the one shown.
std::string firstAlternatives(std::string_view s)
{
    std::string out;
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t open = s.find('{', i);
        const std::size_t close = open == std::string_view::npos ? std::string_view::npos : s.find('}', open);
        if (close == std::string_view::npos) {
            out.append(s.substr(i));
            break;
        }
        out.append(s.substr(i, open - i));
        const std::size_t slash = s.find('/', open);
        out.append(s.substr(open + 1, (slash < close ? slash : close) - open - 1));
        i = close + 1;
    }
    return out;
}

bool endsWith(std::string_view s, std::string_view tail)
{
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// A headword's cost: a whole number, or for JUMAN a weight with one decimal, counted tenfold.
bool parseCost(std::string_view atom, bool juman, int &cost)
{
    const char *begin = atom.data(), *end = atom.data() + atom.size();
    if (juman) {
        double v = 0;
        const auto [at, ec] = std::from_chars(begin, end, v);
        if (ec != std::errc() || at != end)
            return false;
        cost = static_cast<int>(v * 10 + 0.5);
        return true;
    }
    const auto [at, ec] = std::from_chars(begin, end, cost);
    return ec == std::errc() && at == end;
}

class Expander {
public:
    Expander(const bf::PosTable &table, const bf::Grammar &forms) : m_table(table), m_forms(forms)
    {
        for (const bf::PartOfSpeech &p : table.grammar.pos)
            m_posNames.push_back(p.name());
    }

    // ChaSen: (品詞 (path...)) ((見出し語 (word cost)) ...); JUMAN: (path (sub ((読み ...) ...))).
    void entry(const std::vector<std::string> &path, int line, const bf::SExpr &attrs, bool juman,
               const std::string &file);
    // The same for a part of speech written as a list of names, as ChaSen's entries have it.
    void entry(const bf::SExpr &path, int line, const bf::SExpr &attrs, const std::string &file);
    // The entries in Shift-JIS; an entry without a Shift-JIS form has been reported and left out.
    const std::string &output() const { return m_sjis; }
    void reserve(std::size_t dictionaryBytes) { m_sjis.reserve(dictionaryBytes); }
    int skipped = 0;
    int compounds = 0;

private:
    void emit(Joined surface, int pos, int ctype, int cform, int cls, int cost, Joined reading,
              std::string_view base, Joined pron, int line);
    const bf::PosTable &m_table;
    const bf::Grammar &m_forms;
    std::vector<std::string> m_posNames;
    void expand(int pos, const bf::SExpr &attrs, bool juman, const std::string &file);
    std::vector<Headword> m_heads;    // the current entry's headwords
    std::string m_pathKey;                             // the names of a path, tab-separated
    std::unordered_map<std::string, int> m_posOfPath; // paths already looked up
    std::string m_line;               // the entry being written, in UTF-8
    std::string m_sjis;               // every entry written so far
    std::string m_file;
};

void Expander::entry(const std::vector<std::string> &path, int line, const bf::SExpr &attrs, bool juman,
                     const std::string &file)
{
    const int pos = m_table.grammar.findPos(path);
    if (pos < 0)
        throw bf::errorAt(file, line, "unknown part of speech " + bf::joinPath(path));
    expand(pos, attrs, juman, file);
}

void Expander::entry(const bf::SExpr &path, int line, const bf::SExpr &attrs, const std::string &file)
{
    // A dictionary lists its entries part of speech by part of speech: each path is looked up once.
    m_pathKey.clear();
    if (path.isAtom())
        m_pathKey += path.atom;
    for (const bf::SExpr &name : path.items) {
        m_pathKey += name.atom;
        m_pathKey += '\t';
    }
    auto known = m_posOfPath.find(m_pathKey);
    if (known == m_posOfPath.end()) {
        const std::vector<std::string> names = bf::atomsOf(path);
        const int pos = m_table.grammar.findPos(names);
        if (pos < 0)
            throw bf::errorAt(file, line, "unknown part of speech " + bf::joinPath(names));
        known = m_posOfPath.emplace(m_pathKey, pos).first;
    }
    expand(known->second, attrs, false, file);
}

void Expander::expand(int pos, const bf::SExpr &attrs, bool juman, const std::string &file)
{
    const int line = attrs.line;
    if (!attrs.isList)
        throw bf::errorAt(file, line, "the entry's attributes are missing");
    m_file = file;

    const bf::SExpr *head = attribute(attrs, "見出し語", "LEX");
    if (!head || head->items.size() < 2)
        throw bf::errorAt(file, attrs.line, "the entry has no headword");
    m_heads.clear();
    for (std::size_t i = 1; i < head->items.size(); ++i) {
        const bf::SExpr &h = head->items[i];
        Headword w;
        if (juman)
            w.cost = 10; // a weight of 1, counted tenfold
        if (h.isAtom()) {
            w.text = h.atom;
        } else if (!h.items.empty() && h.items[0].isAtom()) {
            w.text = h.items[0].atom;
            if (h.items.size() > 1 && h.items[1].isAtom() && !parseCost(h.items[1].atom, juman, w.cost))
                throw bf::errorAt(file, h.line, "the headword's cost must be a number");
        } else {
            throw bf::errorAt(file, h.line, "a malformed headword");
        }
        m_heads.push_back(w);
    }
    const std::string readingAttr = firstAlternatives(atomAfterLabel(attribute(attrs, "読み", "READING")));
    const std::string pronAttr = firstAlternatives(atomAfterLabel(attribute(attrs, "発音", "PRON")));
    const std::string_view ctypeName = atomAfterLabel(attribute(attrs, "活用型", "CTYPE"));
    const bool conjugates = !ctypeName.empty() && ctypeName != "*";
    int ct = -1;
    const bf::ConjugationType *type = nullptr;
    if (conjugates) {
        const std::string name(ctypeName);
        ct = m_table.grammar.findCtype(name);
        const int formsType = m_forms.findCtype(name);
        if (ct < 0 || formsType < 0)
            throw bf::errorAt(file, attrs.line, "unknown conjugation type " + name);
        type = &m_forms.ctypes[std::size_t(formsType)];
    }

    for (const Headword &w : m_heads) {
        const std::string_view reading = readingAttr.empty() ? w.text : std::string_view(readingAttr);
        const std::string_view pron = pronAttr.empty() ? reading : std::string_view(pronAttr);
        const std::string base = bf::canonicalName(w.text);
        auto classOf = [&](int cform) {
            const int cls = m_table.classOf(pos, ct, cform, base);
            if (cls < 0)
                throw bf::errorAt(file, attrs.line, "no connection class for " + std::string(w.text));
            return cls;
        };
        if (!conjugates) {
            emit({w.text, {}}, pos, -1, -1, classOf(-1), w.cost, {reading, {}}, w.text, {pron, {}}, attrs.line);
            continue;
        }
        const bf::ConjugationForm &basic = type->forms[std::size_t(type->basicForm)];
        // The headword stands in its basic form: the stem is what precedes that ending.
        if (!endsWith(w.text, basic.ending))
            throw bf::errorAt(file, attrs.line,
                              std::string(w.text) + " does not end in the basic form ending " + basic.ending + " of " +
                                  std::string(ctypeName));
        if (!endsWith(reading, basic.reading)) {
            // JUMAN writes some types' endings in kanji (来る): their readings cannot be formed.
            std::fprintf(stderr, "nkj2tsv: %s:%d: the reading %s does not end in %s; entry skipped\n", file.c_str(),
                         attrs.line, std::string(reading).c_str(), basic.reading.c_str());
            ++skipped;
            continue;
        }
        const std::string_view stem = w.text.substr(0, w.text.size() - basic.ending.size());
        const std::string_view readingStem = reading.substr(0, reading.size() - basic.reading.size());
        const std::string_view pronStem =
            endsWith(pron, basic.pron) ? pron.substr(0, pron.size() - basic.pron.size()) : readingStem;
        for (std::size_t f = 0; f < type->forms.size(); ++f) {
            const bf::ConjugationForm &form = type->forms[f];
            if ((stem.empty() && form.ending.empty()) || form.name == "語幹")
                continue; // no word of its own to find in a text
            const int cform = static_cast<int>(f);
            emit({stem, form.ending}, pos, ct, cform, classOf(cform), w.cost, {readingStem, form.reading}, w.text,
                 {pronStem, form.pron}, attrs.line);
        }
    }
}

void Expander::emit(Joined surface, int pos, int ctype, int cform, int cls, int cost, Joined reading,
                    std::string_view base, Joined pron, int line)
{
    const bf::Grammar &g = m_table.grammar;
    m_line.clear();
    auto add = [&](Joined field) {
        m_line += field.stem;
        m_line += field.ending;
        m_line += '\t';
    };
    auto number = [&](int v) {
        char digits[16];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, v);
        m_line.append(digits, end);
        m_line += '\t';
    };
    add(surface);
    add({m_posNames[std::size_t(pos)], {}});
    add({ctype < 0 ? std::string_view("*") : std::string_view(g.ctypes[std::size_t(ctype)].name), {}});
    add({cform < 0 ? std::string_view("*") : std::string_view(g.ctypes[std::size_t(ctype)].forms[std::size_t(cform)].name), {}});
    number(cls);
    number(cost);
    add(reading);
    add({base, {}});
    m_line += pron.stem;
    m_line += pron.ending;
    m_line += "\r\n";
    // Encoded at once, so that an entry Shift-JIS cannot hold is left out whole.
    const std::size_t at = m_sjis.size();
    m_sjis.resize(at + m_line.size());
    cp932::EncodeStats stats;
    m_sjis.resize(at + cp932::encodeUtf8Into(m_line.data(), m_line.size(), m_sjis.data() + at, stats));
    if (stats.ok())
        return;
    m_sjis.resize(at);
    std::fprintf(stderr, "nkj2tsv: %s:%d: %.*s has no Shift-JIS form; entry skipped\n", m_file.c_str(), line,
                 static_cast<int>(surface.stem.size() + surface.ending.size()), m_line.c_str());
    ++skipped;
}

} // namespace

int main(int argc, char **argv)
{
    return bf::runTool("nkj2tsv", argc, argv, "CFORMS PCT < DICTIONARY", [](const auto &args) {
        if (args.size() != 2)
            throw bf::UsageError("the conjugation forms and the table are needed");
        bf::Grammar forms;
        forms.readCforms(args[0]);
        const bf::PosTable table = bf::PosTable::read(args[1]);
        const std::string file = "standard input";
        const bf::MappedFile input("-");
        std::string decoded;
        const std::string_view text = bf::asUtf8(input.bytes(), decoded, file);
        bf::SExprReader reader(text);
        Expander expander(table, forms);
        expander.reserve(text.size());
        bf::SExpr item, attrs;
        try {
            for (;;) {
                reader.forget(); // the previous entry is done with: its storage is used again
                if (!reader.next(item))
                    break;
                if (!item.isList || item.items.empty() || !item.items[0].isAtom())
                    throw bf::errorAt(file, item.line, "expected a dictionary entry");
                if (item.head() == "品詞" || item.head() == "POS") {
                    // ChaSen: (品詞 (...)) followed by ((見出し語 ...) (読み ...) ...).
                    if (item.items.size() < 2)
                        throw bf::errorAt(file, item.line, "the part of speech is missing");
                    if (!reader.next(attrs) || !attrs.isList)
                        throw bf::errorAt(file, item.line, "the entry's attributes are missing");
                    expander.entry(item.items[1], item.line, attrs, file);
                    continue;
                }
                // JUMAN: (part (subpart (attributes...))) or (part (attributes...)).
                if (item.head() == "連語") {
                    ++expander.compounds;
                    continue;
                }
                if (item.items.size() < 2 || !item.items[1].isList || item.items[1].items.empty())
                    throw bf::errorAt(file, item.line, "the entry's attributes are missing");
                // A subcategory may hold several entries: (特殊 (句点 (attributes) (attributes))).
                std::vector<std::string> path{bf::canonicalName(item.items[0].atom)};
                for (std::size_t k = 1; k < item.items.size(); ++k) {
                    const bf::SExpr &part = item.items[k];
                    if (!part.isList || part.items.empty())
                        throw bf::errorAt(file, part.line, "the entry's attributes are missing");
                    if (!part.items[0].isAtom()) {
                        expander.entry(path, part.line, part, true, file);
                        continue;
                    }
                    std::vector<std::string> sub = path;
                    sub.push_back(bf::canonicalName(part.items[0].atom));
                    if (part.items.size() < 2)
                        throw bf::errorAt(file, part.line, "the entry's attributes are missing");
                    for (std::size_t e = 1; e < part.items.size(); ++e)
                        expander.entry(sub, part.items[e].line, part.items[e], true, file);
                }
            }
        } catch (const bf::ParseError &e) {
            throw bf::errorAt(file, e.line(), e.what());
        }
        if (expander.compounds > 0)
            std::fprintf(stderr, "nkj2tsv: %d compound entries (連語) are not read\n", expander.compounds);
        bf::writeStdout(expander.output());
    });
}
