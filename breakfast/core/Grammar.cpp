/*
 * Turns the nested lists of the grammar, ctypes and cforms files into flat vectors whose indices
 * serve as ids, with maps from names to those ids. Names are made canonical as they are read, so
 * that later lookups can compare plain text. readGrammar has to run first: readCtypes looks up the
 * parts of speech it filled, and addSentenceMarkers goes by the dialect it detected. readCforms
 * then fills the types readCtypes created, or appends those it meets for the first time. A
 * malformed entry throws and leaves what was already appended in place.
 */
#include "Grammar.h"

#include "Errors.h"
#include "Files.h"
#include "Limits.h"
#include "common/Cp932.h"

#include <unordered_map>

namespace bf {

std::string joinPath(const std::vector<std::string> &path)
{
    std::string out;
    for (const std::string &p : path) {
        if (!out.empty())
            out += '-';
        out += p;
    }
    return out;
}

std::string PartOfSpeech::name() const
{
    return joinPath(path);
}

std::string canonicalName(std::string_view name)
{
    // Only these characters read back as others: U+00A2, U+00A3, U+00AC, U+2014, U+2016,
    // U+2212 and U+301C. A name without their lead bytes stays as it is.
    bool maybe = false;
    // A cheap filter that may pass too much but must not miss: E2 80 covers U+2014 and U+2016, E2
    // 88 covers U+2212, E3 80 covers U+301C. A false hit costs only a cache lookup.
    for (std::size_t i = 0; i + 1 < name.size() && !maybe; ++i) {
        const auto b = static_cast<unsigned char>(name[i]);
        maybe = b == 0xC2 || ((b == 0xE2 || b == 0xE3) && (static_cast<unsigned char>(name[i + 1]) == 0x80 ||
                                                            static_cast<unsigned char>(name[i + 1]) == 0x88));
    }
    if (!maybe)
        return std::string(name);
    // Shared by all callers and kept until the program ends, so calls from several threads must
    // not overlap.
    static std::unordered_map<std::string, std::string> cache;
    auto it = cache.find(std::string(name));
    if (it != cache.end())
        return it->second;
    cp932::EncodeStats stats;
    const std::string sjis = cp932::encodeUtf8(name, &stats);
    // The round trip through CP932 gives the canonical spelling; a name that cannot be encoded is
    // cached as itself.
    return cache.emplace(std::string(name), stats.ok() ? cp932::decodeToUtf8(sjis) : std::string(name)).first->second;
}

// A lone atom counts as a list of one, and nested lists are passed over, so the result can be
// empty.
std::vector<std::string> atomsOf(const SExpr &list)
{
    std::vector<std::string> out;
    if (list.isAtom()) {
        out.push_back(canonicalName(list.atom));
        return out;
    }
    for (const SExpr &item : list.items)
        if (item.isAtom())
            out.push_back(canonicalName(item.atom));
    return out;
}

namespace {

std::string ending(const std::string &atom)
{
    return atom == "*" ? std::string() : atom;
}
} // namespace

// Appends one node, then its children with the node's id as parent, so a parent's id is always
// below its children's. `path` is a copy, which keeps siblings out of each other's paths, and
// `conjugates` passes down: a child of a marked node is marked too.
void Grammar::addPos(const SExpr &node, int parent, bool conjugates, std::vector<std::string> path,
                     const std::string &file)
{
    // ChaSen: (name child...), the marker % glued to the name or as the next atom.
    // JUMAN: ((name [%]) (child...)).
    // Bounded before anything is kept: a nesting of thousands of levels is refused at once
    // instead of holding its depth squared in paths.
    if (path.size() >= kMaxPosDepth)
        throw errorAt(file, node.line,
                      "品詞の入れ子が " + std::to_string(kMaxPosDepth) + " 段より深くなっています。文法の括弧を確かめてください");
    if (pos.size() >= std::size_t(kMaxPartsOfSpeech) - 2)
        throw errorAt(file, node.line,
                      "品詞が " + std::to_string(kMaxPartsOfSpeech - 2) +
                          " 個を超えています（表は品詞に文頭と文末を含めて 16 ビットで番号を付けます）");
    const bool juman = node.isList && !node.items.empty() && node.items.front().isList;
    const SExpr &head = juman ? node.items.front() : node;
    if (!head.isList || head.items.empty() || !head.items.front().isAtom())
        throw errorAt(file, node.line, "品詞は名前から書き始めてください");
    std::string name = canonicalName(head.items.front().atom);
    // The length test lets a name that is just "%" stand as a name.
    if (name.size() > 1 && name.back() == '%') {
        name.pop_back();
        conjugates = true;
    } else if (head.items.size() > 1 && head.items[1].isAtom() && head.items[1].atom == "%") {
        conjugates = true;
    }
    path.push_back(name);
    PartOfSpeech p;
    p.path = path;
    p.parent = parent;
    p.conjugates = conjugates;
    // An index, not a reference: the recursion below grows `pos` and may move its elements.
    const int id = static_cast<int>(pos.size());
    pos.push_back(p);
    // When a path is defined twice both entries stay in `pos`, and lookups find the later one.
    m_posIndex[joinPath(path)] = id;
    if (juman) {
        if (node.items.size() > 1 && node.items[1].isList)
            for (const SExpr &child : node.items[1].items)
                if (child.isList)
                    addPos(child, id, conjugates, path, file);
        return;
    }
    for (std::size_t i = 1; i < node.items.size(); ++i) {
        const SExpr &child = node.items[i];
        if (child.isList)
            addPos(child, id, conjugates, path, file);
    }
}

void Grammar::readGrammar(const std::string &file)
{
    for (const SExpr &top : readListFile(file)) {
        // One entry that opens with a list is enough to mark the whole grammar as JUMAN's.
        if (top.isList && !top.items.empty() && top.items.front().isList)
            dialect = Dialect::Juman;
        addPos(top, -1, false, {}, file);
    }
    if (pos.empty())
        throw ToolError(file + ": 品詞が一つも定義されていません");
}

void Grammar::addSentenceMarkers()
{
    std::vector<std::string> markers{kSentenceStart, kSentenceEnd};
    if (dialect == Dialect::Juman)
        markers.push_back(kCompoundPosName);
    for (const std::string &marker : markers) {
        // A marker the grammar defines keeps its id, and a second call adds nothing.
        if (findPos({marker}) >= 0)
            continue;
        PartOfSpeech p;
        p.path = {marker};
        p.conjugates = marker == kCompoundPosName; // named with the type and form of its last part
        m_posIndex[marker] = static_cast<int>(pos.size());
        pos.push_back(p);
    }
}

void Grammar::readCtypes(const std::string &file)
{
    for (const SExpr &top : readListFile(file)) {
        if (!top.isList || top.items.size() < 2 || !top.items[0].isList || !top.items[1].isList)
            throw errorAt(file, top.line, "((品詞) (活用型 ...)) の形で書いてください");
        const int p = findPos(atomsOf(top.items[0]));
        if (p < 0)
            throw errorAt(file, top.line, "品詞 " + joinPath(atomsOf(top.items[0])) + " は定義されていません");
        // A type listed under several parts of speech is stored once and shared by id. A new one
        // has no forms until readCforms supplies them.
        for (const std::string &name : atomsOf(top.items[1])) {
            auto it = m_ctypeIndex.find(name);
            int ct = 0;
            if (it == m_ctypeIndex.end()) {
                ct = static_cast<int>(ctypes.size());
                ctypes.push_back(ConjugationType{name, {}, 0});
                m_ctypeIndex[name] = ct;
            } else {
                ct = it->second;
            }
            ctypesOfPos[p].push_back(ct);
        }
    }
}

void Grammar::readCforms(const std::string &file)
{
    for (const SExpr &top : readListFile(file)) {
        if (!top.isList || top.items.size() < 2 || !top.items[0].isAtom() || !top.items[1].isList)
            throw errorAt(file, top.line, "(活用型 ((活用形 語尾 読み) ...)) の形で書いてください");
        const std::string name = canonicalName(top.items[0].atom);
        int ct = findCtype(name);
        if (ct < 0) {
            ct = static_cast<int>(ctypes.size());
            ctypes.push_back(ConjugationType{name, {}, 0});
            m_ctypeIndex[name] = ct;
        }
        ConjugationType &type = ctypes[std::size_t(ct)];
        // A type defined again replaces its earlier forms instead of adding to them.
        type.forms.clear();
        for (const SExpr &form : top.items[1].items) {
            const std::vector<std::string> a = atomsOf(form);
            if (!form.isList || a.size() < 2)
                throw errorAt(file, form.line, "活用形には名前と語尾が要ります");
            ConjugationForm f;
            f.name = a[0];
            f.ending = ending(a[1]);
            // A missing column copies the one before it, while "*" means empty: (基本形 く) gives く
            // for ending, reading and pronunciation, but (基本形 く *) leaves the last two empty.
            f.reading = a.size() > 2 ? ending(a[2]) : f.ending;
            f.pron = a.size() > 3 ? ending(a[3]) : f.reading;
            // Taken before the push, so the current size is the index this form is about to get.
            if (f.name == "基本形")
                type.basicForm = static_cast<int>(type.forms.size());
            type.forms.push_back(f);
        }
        if (type.forms.empty())
            throw errorAt(file, top.line, "活用型 " + name + " に活用形がありません");
    }
}

// Names are indexed as they stand. findCtype canonicalizes what it is asked for, so the names
// filled in directly must already be canonical to be found.
void Grammar::rebuildIndex()
{
    m_posIndex.clear();
    m_ctypeIndex.clear();
    for (std::size_t i = 0; i < pos.size(); ++i)
        m_posIndex[joinPath(pos[i].path)] = static_cast<int>(i);
    for (std::size_t i = 0; i < ctypes.size(); ++i)
        m_ctypeIndex[ctypes[i].name] = static_cast<int>(i);
}

// Unlike findCtype, this does not canonicalize: pass names as atomsOf returns them. The comparison
// is on the joined text.
int Grammar::findPos(const std::vector<std::string> &path) const
{
    auto it = m_posIndex.find(joinPath(path));
    return it == m_posIndex.end() ? -1 : it->second;
}

int Grammar::findCtype(const std::string &name) const
{
    auto it = m_ctypeIndex.find(canonicalName(name));
    return it == m_ctypeIndex.end() ? -1 : it->second;
}

int Grammar::findForm(int ctype, const std::string &name) const
{
    // Lets the -1 of a failed findCtype be passed straight in.
    if (ctype < 0 || ctype >= static_cast<int>(ctypes.size()))
        return -1;
    const auto &forms = ctypes[std::size_t(ctype)].forms;
    const std::string canonical = canonicalName(name);
    for (std::size_t i = 0; i < forms.size(); ++i)
        if (forms[i].name == canonical)
            return static_cast<int>(i);
    return -1;
}

bool Grammar::within(int p, int ancestor) const
{
    // Climbs the parent links until -1, so a negative `p` is within nothing.
    for (; p >= 0; p = pos[std::size_t(p)].parent)
        if (p == ancestor)
            return true;
    return false;
}

// The nearest listed ancestor decides alone; lists are not merged. If part of speech 0 lists types
// {1, 2} and its child 3 lists {5}, then 3 gets {5}, while a child without a list gets {1, 2}.
std::vector<int> Grammar::ctypesFor(int p) const
{
    for (int q = p; q >= 0; q = pos[std::size_t(q)].parent) {
        auto it = ctypesOfPos.find(q);
        if (it != ctypesOfPos.end())
            return it->second;
    }
    // Nothing up to the top level has a list, so no type is ruled out.
    std::vector<int> all;
    for (std::size_t i = 0; i < ctypes.size(); ++i)
        all.push_back(static_cast<int>(i));
    return all;
}

} // namespace bf
