#include "Dictionary.h"

#include "Errors.h"
#include "Limits.h"
#include "Numbers.h"
#include "SExpr.h"
#include "common/Cp932.h"

#include <charconv>
#include <cstdint>
#include <string_view>
#include <unordered_map>

namespace bf {
namespace {

std::string tooLong(const std::string &surface)
{
    return "「" + excerpt(surface) + "」は Shift-JIS で " + std::to_string(kMaxSurfaceBytes) +
           " バイトを超えています。解析プログラムが引けるのは " +
           std::to_string(kMaxSurfaceBytes) + " バイトまでなので、短くしてください";
}

constexpr int kDefaultWordCost = static_cast<int>(kMaxWordCost); // a headword without a cost

struct Headword {
    std::string_view text;
    int cost = kDefaultWordCost;
};

// A text in two pieces, a stem and an ending, written one after the other.
struct Joined {
    std::string_view stem, ending;
};

const SExpr *attribute(const SExpr &attrs, std::string_view japanese, std::string_view english)
{
    for (const SExpr &a : attrs.items)
        if (a.isList && !a.items.empty() && a.items[0].isAtom() &&
            (a.items[0].atom == japanese || a.items[0].atom == english))
            return &a;
    return nullptr;
}

std::string_view atomAfterLabel(const SExpr *a)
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
int headwordCost(const SExpr &atom, bool juman, const std::string &file)
{
    if (juman)
        return static_cast<int>(tenths(atom.atom, 0, kMaxWordCost, "見出し語の重み", file, atom.line));
    return static_cast<int>(wholeNumber(atom.atom, 0, kMaxWordCost, "見出し語のコスト", file, atom.line));
}

// One morpheme an entry gives, as views into the entry and the conjugation forms.
struct Morpheme {
    Joined surface, reading, pron;
    std::string_view base;
    int pos = -1, ctype = -1, cform = -1, cls = -1, cost = 0;
    bool fixedForm = false; // its entry names the one form it takes
};

// The same, holding its texts: a compound keeps its components' morphemes while it combines them.
struct OwnedMorpheme {
    std::string surface, reading, pron, base;
    int pos, ctype, cform, cls, cost;
    bool fixedForm;
    explicit OwnedMorpheme(const Morpheme &m)
        : surface(std::string(m.surface.stem) + std::string(m.surface.ending)),
          reading(std::string(m.reading.stem) + std::string(m.reading.ending)),
          pron(std::string(m.pron.stem) + std::string(m.pron.ending)), base(m.base), pos(m.pos), ctype(m.ctype),
          cform(m.cform), cls(m.cls), cost(m.cost), fixedForm(m.fixedForm)
    {
    }
    Morpheme view() const { return {{surface, {}}, {reading, {}}, {pron, {}}, base, pos, ctype, cform, cls, cost}; }
};

// JUMAN: (part (subpart (attributes) ...)) or (part (attributes) ...): calls each(path, attributes).
template <class F>
void forEachJumanEntry(const SExpr &item, const std::string &file, F &&each)
{
    if (item.items.size() < 2 || !item.items[1].isList || item.items[1].items.empty())
        throw errorAt(file, item.line, "項目の属性がありません");
    // A subcategory may hold several entries: (特殊 (句点 (attributes) (attributes))).
    const std::vector<std::string> path{canonicalName(item.items[0].atom)};
    for (std::size_t k = 1; k < item.items.size(); ++k) {
        const SExpr &part = item.items[k];
        if (!part.isList || part.items.empty())
            throw errorAt(file, part.line, "項目の属性がありません");
        if (!part.items[0].isAtom()) {
            each(path, part);
            continue;
        }
        std::vector<std::string> sub = path;
        sub.push_back(canonicalName(part.items[0].atom));
        if (part.items.size() < 2)
            throw errorAt(file, part.line, "項目の属性がありません");
        for (std::size_t e = 1; e < part.items.size(); ++e)
            each(sub, part.items[e]);
    }
}

class Expander {
public:
    Expander(const PosTable &table, const Grammar &forms, const DictionaryWarning &warn)
        : m_table(table), m_forms(forms), m_warn(warn)
    {
        for (const PartOfSpeech &p : table.grammar.pos)
            m_posNames.push_back(p.name());
    }

    // ChaSen: (品詞 (path...)) ((見出し語 (word cost)) ...), the part of speech a list of names.
    void entry(const SExpr &path, int line, const SExpr &attrs, const std::string &file);
    // JUMAN: one entry's attributes ((読み ...) (見出し語 ...) ...) under its part of speech.
    void jumanEntry(const std::vector<std::string> &path, const SExpr &attrs, const std::string &file);
    // JUMAN's compound: (連語 (component component ...) [weight]), each component an entry of
    // its own. Written as a line "compound N WEIGHT" followed by the lines of its N components,
    // once for every combination of what the components can be.
    void compound(const SExpr &item, const std::string &file);
    // The entries in Shift-JIS; an entry without a Shift-JIS form has been reported and left out.
    const std::string &output() const { return m_sjis; }
    void reserve(std::size_t dictionaryBytes) { m_sjis.reserve(dictionaryBytes); }

private:
    int posOf(const std::vector<std::string> &path, int line, const std::string &file) const;
    // Every morpheme an entry gives: a headword, or each form of a conjugating headword (only
    // the one its 活用形 names, when it names one).
    template <class F>
    void forEachMorpheme(int pos, const SExpr &attrs, bool juman, const std::string &file, F &&each);
    void expand(int pos, const SExpr &attrs, bool juman, const std::string &file);
    // The classes a compound is entered and left with where the rules name it, else -1 (it
    // connects as its first and last component there).
    std::pair<int, int> compoundClasses(const std::vector<std::vector<OwnedMorpheme>> &components,
                                        const std::vector<std::size_t> &choice) const;
    // Appends a morpheme's line, or nothing when Shift-JIS cannot hold it or its surface is
    // longer than the analyzer finds.
    enum class Written { Whole, NoShiftJis, TooLong };
    Written write(const Morpheme &m, std::size_t *surfaceBytes = nullptr);
    const PosTable &m_table;
    const Grammar &m_forms;
    const DictionaryWarning &m_warn;
    std::vector<std::string> m_posNames;
    std::vector<Headword> m_heads;    // the current entry's headwords
    std::string m_pathKey;                             // the names of a path, tab-separated
    std::unordered_map<std::string, int> m_posOfPath; // paths already looked up
    std::string m_line;               // the entry being written, in UTF-8
    std::string m_sjis;               // every entry written so far
};

int Expander::posOf(const std::vector<std::string> &path, int line, const std::string &file) const
{
    const int pos = m_table.grammar.findPos(path);
    if (pos < 0)
        throw errorAt(file, line, "品詞 " + joinPath(path) + " は定義されていません");
    return pos;
}

void Expander::jumanEntry(const std::vector<std::string> &path, const SExpr &attrs, const std::string &file)
{
    expand(posOf(path, attrs.line, file), attrs, true, file);
}

void Expander::entry(const SExpr &path, int line, const SExpr &attrs, const std::string &file)
{
    // A dictionary lists its entries part of speech by part of speech: each path is looked up once.
    m_pathKey.clear();
    if (path.isAtom())
        m_pathKey += path.atom;
    for (const SExpr &name : path.items) {
        m_pathKey += name.atom;
        m_pathKey += '\t';
    }
    auto known = m_posOfPath.find(m_pathKey);
    if (known == m_posOfPath.end()) {
        known = m_posOfPath.emplace(m_pathKey, posOf(atomsOf(path), line, file)).first;
    }
    expand(known->second, attrs, false, file);
}

template <class F>
void Expander::forEachMorpheme(int pos, const SExpr &attrs, bool juman, const std::string &file, F &&each)
{
    if (!attrs.isList)
        throw errorAt(file, attrs.line, "項目の属性がありません");

    const SExpr *head = attribute(attrs, "見出し語", "LEX");
    if (!head || head->items.size() < 2)
        throw errorAt(file, attrs.line, "項目に見出し語がありません");
    m_heads.clear();
    for (std::size_t i = 1; i < head->items.size(); ++i) {
        const SExpr &h = head->items[i];
        Headword w;
        if (juman)
            w.cost = 10; // a weight of 1, counted tenfold
        if (h.isAtom()) {
            w.text = h.atom;
        } else if (!h.items.empty() && h.items[0].isAtom()) {
            w.text = h.items[0].atom;
            if (h.items.size() > 1) {
                if (!h.items[1].isAtom())
                    throw errorAt(file, h.line, "見出し語のコストが数ではありません");
                w.cost = headwordCost(h.items[1], juman, file);
            }
        } else {
            throw errorAt(file, h.line, "見出し語の書き方が正しくありません");
        }
        m_heads.push_back(w);
    }
    const std::string readingAttr = firstAlternatives(atomAfterLabel(attribute(attrs, "読み", "READING")));
    const std::string pronAttr = firstAlternatives(atomAfterLabel(attribute(attrs, "発音", "PRON")));
    const std::string_view ctypeName = atomAfterLabel(attribute(attrs, "活用型", "CTYPE"));
    const bool conjugates = !ctypeName.empty() && ctypeName != "*";
    const std::string_view onlyForm = atomAfterLabel(attribute(attrs, "活用形", "CFORM"));
    int ct = -1;
    const ConjugationType *type = nullptr;
    if (conjugates) {
        const std::string name(ctypeName);
        ct = m_table.grammar.findCtype(name);
        const int formsType = m_forms.findCtype(name);
        if (ct < 0 || formsType < 0)
            throw errorAt(file, attrs.line, "活用型 " + name + " は定義されていません");
        type = &m_forms.ctypes[std::size_t(formsType)];
    }

    for (const Headword &w : m_heads) {
        const std::string_view reading = readingAttr.empty() ? w.text : std::string_view(readingAttr);
        const std::string_view pron = pronAttr.empty() ? reading : std::string_view(pronAttr);
        const std::string base = canonicalName(w.text);
        auto classOf = [&](int cform) {
            const int cls = m_table.classOf(pos, ct, cform, base);
            if (cls < 0)
                throw errorAt(file, attrs.line, "「" + std::string(w.text) + "」の連接クラスがありません");
            return cls;
        };
        if (!conjugates) {
            each(Morpheme{{w.text, {}}, {reading, {}}, {pron, {}}, w.text, pos, -1, -1, classOf(-1), w.cost});
            continue;
        }
        const ConjugationForm &basic = type->forms[std::size_t(type->basicForm)];
        // The headword stands in its basic form: the stem is what precedes that ending.
        if (!endsWith(w.text, basic.ending))
            throw errorAt(file, attrs.line,
                          "「" + std::string(w.text) + "」が活用型 " + std::string(ctypeName) + " の基本形の語尾「" +
                              basic.ending + "」で終わっていません");
        // JUMAN writes the endings of some types in kanji, with their readings beside them
        // (来る, くる); a dictionary may then give the reading in the ending's writing too.
        std::size_t readingTail = basic.reading.size();
        if (!endsWith(reading, basic.reading)) {
            if (!endsWith(reading, basic.ending)) {
                m_warn(errorAt(file, attrs.line,
                               "読み「" + excerpt(reading) + "」が「" + basic.reading + "」で終わっていないので、この項目は飛ばしました")
                           .what());
                continue;
            }
            readingTail = basic.ending.size();
        }
        const std::string_view stem = w.text.substr(0, w.text.size() - basic.ending.size());
        const std::string_view readingStem = reading.substr(0, reading.size() - readingTail);
        const std::string_view pronStem =
            endsWith(pron, basic.pron) ? pron.substr(0, pron.size() - basic.pron.size()) : readingStem;
        for (std::size_t f = 0; f < type->forms.size(); ++f) {
            const ConjugationForm &form = type->forms[f];
            // A form with no text gives no word to find. JUMAN's stem (語幹) is a morpheme of
            // its own (静か of 静かだ, 高 of 高い), which its rules name; ChaSen's grammar has none.
            if ((stem.empty() && form.ending.empty()) || (!juman && form.name == "語幹"))
                continue;
            if (!onlyForm.empty() && onlyForm != "*" && form.name != onlyForm)
                continue;
            const int cform = static_cast<int>(f);
            each(Morpheme{{stem, form.ending}, {readingStem, form.reading}, {pronStem, form.pron}, w.text, pos, ct,
                          cform, classOf(cform), w.cost, !onlyForm.empty() && onlyForm != "*"});
        }
    }
}

void Expander::expand(int pos, const SExpr &attrs, bool juman, const std::string &file)
{
    forEachMorpheme(pos, attrs, juman, file, [&](const Morpheme &m) {
        const Written written = write(m);
        if (written == Written::Whole)
            return;
        const std::string surface = std::string(m.surface.stem) + std::string(m.surface.ending);
        if (written == Written::TooLong)
            throw errorAt(file, attrs.line, tooLong(surface));
        m_warn(errorAt(file, attrs.line, "「" + excerpt(surface) + "」は Shift-JIS で表せないので、この項目は飛ばしました").what());
    });
}

void Expander::compound(const SExpr &item, const std::string &file)
{
    if (item.items.size() < 2 || item.items.size() > 3 || !item.items[1].isList || item.items[1].items.empty())
        throw errorAt(file, item.line, "連語には構成語のリストが要ります");
    // A weight after the components scales the compound's cost (tenfold, as JUMAN's weights);
    // without one, JUMAN halves it.
    int weight = 5;
    if (item.items.size() == 3) {
        if (!item.items[2].isAtom())
            throw errorAt(file, item.line, "連語の重みが数ではありません");
        weight = static_cast<int>(
            tenths(item.items[2].atom, 0, kMaxCompoundWeight, "連語の重み", file, item.items[2].line));
    }
    if (item.items[1].items.size() > std::size_t(kMaxCompoundComponents))
        throw errorAt(file, item.line,
                      "連語の構成語が " + std::to_string(kMaxCompoundComponents) + " 個を超えています");
    // Every morpheme each component can be; the compound is every combination of them.
    std::vector<std::vector<OwnedMorpheme>> components;
    std::int64_t combinations = 1;
    for (const SExpr &component : item.items[1].items) {
        if (!component.isList || component.items.empty() || !component.items[0].isAtom())
            throw errorAt(file, component.line, "連語の構成語は見出し語などの属性のリストで書いてください");
        std::vector<OwnedMorpheme> alternatives;
        forEachJumanEntry(component, file, [&](const std::vector<std::string> &path, const SExpr &attrs) {
            forEachMorpheme(posOf(path, attrs.line, file), attrs, true, file,
                            [&](const Morpheme &m) { alternatives.emplace_back(m); });
        });
        if (alternatives.empty())
            return; // a component with no morpheme has been reported
        components.push_back(std::move(alternatives));
        combinations *= static_cast<std::int64_t>(components.back().size());
        if (combinations > kMaxCompoundCombinations)
            throw errorAt(file, item.line,
                          "連語の構成語の見出し語と活用形の組み合わせが " + std::to_string(kMaxCompoundCombinations) +
                              " 通りを超えます。連語を分けてください");
    }
    std::vector<std::size_t> choice(components.size(), 0);
    for (;;) {
        const std::size_t at = m_sjis.size();
        const auto [in, out] = compoundClasses(components, choice);
        m_sjis += "compound\t" + std::to_string(components.size()) + '\t' + std::to_string(weight) + '\t' +
                  std::to_string(in) + '\t' + std::to_string(out) + "\r\n";
        bool whole = true;
        std::size_t surfaceBytes = 0;
        for (std::size_t c = 0; c < components.size() && whole; ++c) {
            std::size_t bytes = 0;
            const Written written = write(components[c][choice[c]].view(), &bytes);
            surfaceBytes += bytes; // a component too long alone makes the sum too long too
            if (surfaceBytes > kMaxSurfaceBytes) {
                std::string surface;
                for (std::size_t k = 0; k < components.size(); ++k)
                    surface += components[k][choice[k]].surface;
                throw errorAt(file, item.line, tooLong(surface));
            }
            whole = written == Written::Whole;
        }
        if (!whole) {
            m_sjis.resize(at);
            m_warn(errorAt(file, item.line, "連語に Shift-JIS で表せない文字があるので、この項目は飛ばしました").what());
        }
        std::size_t c = components.size();
        while (c > 0 && ++choice[c - 1] == components[c - 1].size())
            choice[--c] = 0;
        if (c == 0)
            return;
    }
}

std::pair<int, int> Expander::compoundClasses(const std::vector<std::vector<OwnedMorpheme>> &components,
                                               const std::vector<std::size_t> &choice) const
{
    const int pos = m_table.grammar.findPos({kCompoundPosName});
    if (pos < 0)
        return {-1, -1};
    // Its word: the components as their entries write them, a form an entry fixes inflected.
    std::string word;
    for (std::size_t c = 0; c < components.size(); ++c) {
        const OwnedMorpheme &m = components[c][choice[c]];
        word += m.ctype >= 0 && !m.fixedForm ? m.base : m.surface;
    }
    word = canonicalName(word);
    const OwnedMorpheme &last = components.back()[choice.back()];
    auto named = [&](const std::string &key) {
        const int cls = m_table.namedClassOf(pos, last.ctype, last.cform, key);
        return cls >= 0 ? cls : m_table.namedClassOf(pos, -1, -1, key);
    };
    return {named(compoundEntering(word)), named(compoundLeaving(word))};
}

Expander::Written Expander::write(const Morpheme &m, std::size_t *surfaceBytes)
{
    const Grammar &g = m_table.grammar;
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
    add(m.surface);
    add({m_posNames[std::size_t(m.pos)], {}});
    add({m.ctype < 0 ? std::string_view("*") : std::string_view(g.ctypes[std::size_t(m.ctype)].name), {}});
    add({m.cform < 0 ? std::string_view("*")
                     : std::string_view(g.ctypes[std::size_t(m.ctype)].forms[std::size_t(m.cform)].name),
         {}});
    number(m.cls);
    number(m.cost);
    add(m.reading);
    add({m.base, {}});
    m_line += m.pron.stem;
    m_line += m.pron.ending;
    m_line += "\r\n";
    // Encoded at once, so that an entry Shift-JIS cannot hold is left out whole.
    const std::size_t at = m_sjis.size();
    m_sjis.resize(at + m_line.size());
    cp932::EncodeStats stats;
    m_sjis.resize(at + cp932::encodeUtf8Into(m_line.data(), m_line.size(), m_sjis.data() + at, stats));
    if (!stats.ok()) {
        m_sjis.resize(at);
        return Written::NoShiftJis;
    }
    // The surface is what stands before the first tab: no byte of a Shift-JIS character is one.
    const std::size_t surface = m_sjis.find('\t', at) - at;
    if (surfaceBytes)
        *surfaceBytes = surface;
    if (surface > kMaxSurfaceBytes) {
        m_sjis.resize(at);
        return Written::TooLong;
    }
    return Written::Whole;
}

} // namespace

std::string expandDictionary(std::string_view text, const PosTable &table, const Grammar &forms,
                             const std::string &file, const DictionaryWarning &warn)
{
    SExprReader reader(text);
    Expander expander(table, forms, warn);
    expander.reserve(text.size());
    SExpr item, attrs;
    try {
        for (;;) {
            reader.forget(); // the previous entry is done with: its storage is used again
            if (!reader.next(item))
                break;
            if (!item.isList || item.items.empty() || !item.items[0].isAtom())
                throw errorAt(file, item.line, "辞書の項目ではありません");
            if (item.head() == "品詞" || item.head() == "POS") {
                // ChaSen: (品詞 (...)) followed by ((見出し語 ...) (読み ...) ...).
                if (item.items.size() < 2)
                    throw errorAt(file, item.line, "品詞がありません");
                if (!reader.next(attrs) || !attrs.isList)
                    throw errorAt(file, item.line, "項目の属性がありません");
                expander.entry(item.items[1], item.line, attrs, file);
                continue;
            }
            // JUMAN: (part (subpart (attributes...))) or (part (attributes...)).
            if (item.head() == "連語") {
                expander.compound(item, file);
                continue;
            }
            forEachJumanEntry(item, file, [&](const std::vector<std::string> &path, const SExpr &attrs) {
                expander.jumanEntry(path, attrs, file);
            });
        }
    } catch (const ParseError &e) {
        throw errorAt(file, e.line(), e.what());
    }
    return expander.output();
}

} // namespace bf
