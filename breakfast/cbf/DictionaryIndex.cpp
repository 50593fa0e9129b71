#include "DictionaryIndex.h"

#include "core/Errors.h"
#include "core/Limits.h"
#include "core/SealedFile.h"

#include <vector>

namespace bf {
namespace {

// Reads the low byte first, whatever the alignment of `p`: the bytes 01 02 00 00 give 513. The top
// byte is widened before its shift, since 0x80 or more shifted by 24 would not fit an int.
std::uint32_t get32(const char *p)
{
    const auto *u = reinterpret_cast<const unsigned char *>(p);
    return u[0] | (u[1] << 8) | (u[2] << 16) | (std::uint32_t(u[3]) << 24);
}


// What every token and compound component must keep to: numbers within the tables they
// index and the bounds of the analyzer's sums.
class TokenCheck {
public:
    // Keeps a reference to the table's grammar, so the check must not outlive the table.
    TokenCheck(const PosTable &table, int classCount) : m_grammar(table.grammar), m_classes(std::uint32_t(classCount)) {}

    bool morpheme(std::uint32_t cls, std::uint32_t pos, int ctype, int cform, std::int64_t cost) const
    {
        if (cls >= m_classes || pos >= m_grammar.pos.size() || cost < 0 || cost > kMaxWordCost)
            return false;
        // Both at -1 stand for no conjugation. A single -1 falls through and fails below.
        if (ctype == -1 && cform == -1)
            return true;
        // The form is bounded by the forms of its own type, so the type has to be tested first.
        return ctype >= 0 && std::size_t(ctype) < m_grammar.ctypes.size() && cform >= 0 &&
               std::size_t(cform) < m_grammar.ctypes[std::size_t(ctype)].forms.size();
    }

    // A token as the analysis reads it: its own numbers, and for a compound the components in
    // its record.
    bool token(const Token &t, std::string_view records) const
    {
        if (t.pos != kCompoundPos)
            return morpheme(t.cls, t.pos, t.ctype, t.cform, t.cost);
        if (t.cls >= m_classes || std::uint16_t(t.ctype) >= m_classes || t.cost < 0 || t.cost > kMaxCompoundWeight)
            return false;
        Record r;
        std::size_t length = 0;
        return readRecord(records, t.record, r, length) && r.pos == kCompoundPos && compound(r);
    }

    // A compound: its classes in and out, its weight, and each component, which joined make
    // its surface.
    bool compound(const Record &r) const
    {
        // A compound uses the conjugation fields otherwise: ctype holds its second class, taken as
        // 16 unsigned bits so that -1 becomes 65535, and cform holds its number of components.
        if (r.cls >= m_classes || std::uint16_t(r.ctype) >= m_classes || r.cform < 1 ||
            r.cform > kMaxCompoundComponents || r.cost < 0 || r.cost > kMaxCompoundWeight)
            return false;
        std::size_t at = 0, length = 0, joined = 0;
        int components = 0;
        Record c;
        while (at < r.reading.size()) {
            // `joined` never passes the surface's end, because it grows only after a match. A
            // component longer than what is left compares unequal. With a surface of 6 bytes and
            // components of 4 and 2, the comparisons start at 0 and 4.
            if (!readRecord(r.reading, at, c, length) || !morpheme(c.cls, c.pos, c.ctype, c.cform, c.cost) ||
                c.surface.empty() || r.surface.compare(joined, c.surface.size(), c.surface) != 0)
                return false;
            joined += c.surface.size();
            at += length;
            ++components;
        }
        // Components that match but stop short of the surface's end are refused here, as is a
        // wrong count.
        return components == r.cform && joined == r.surface.size();
    }

private:
    const Grammar &m_grammar;
    std::uint32_t m_classes;
};

} // namespace

DictionaryIndex DictionaryIndex::load(std::string_view bytes, const std::string &name, const PosTable &table,
                                      int classCount, const DictionaryRecords &records, bool verify)
{
    const std::string_view idx = openSealedFile(bytes, SealKind::Index, name, verify).payload;
    if (idx.size() < kIndexHeader)
        throw damagedParserFile(name, "辞書の索引にしては短すぎます");
    const std::uint64_t made = get32(idx.data()) | (std::uint64_t(get32(idx.data() + 4)) << 32);
    if (made != records.checksum())
        throw ToolError(name + ": 同じフォルダにある辞書のレコードとは別のレコードから作られています" + kBuildAgain);
    DictionaryIndex d;
    d.m_pairCount = get32(idx.data() + 8);
    const std::uint32_t units = get32(idx.data() + 12);
    d.m_tokenCount = get32(idx.data() + 16);
    const std::size_t pairBytes = std::size_t(d.m_pairCount) * sizeof(IndexEntry);
    const std::size_t tokenBytes = std::size_t(d.m_tokenCount) * sizeof(Token);
    if (get32(idx.data() + 20) != 0 ||
        idx.size() != kIndexHeader + pairBytes + tokenBytes + std::size_t(units) * sizeof(TrieUnit))
        throw damagedParserFile(name, "大きさが中に書かれた数と合いません");
    d.m_pairs = reinterpret_cast<const IndexEntry *>(idx.data() + kIndexHeader);
    d.m_tokens = reinterpret_cast<const Token *>(idx.data() + kIndexHeader + pairBytes);
    d.m_trie = TrieSearch(reinterpret_cast<const TrieUnit *>(idx.data() + kIndexHeader + pairBytes + tokenBytes), units,
                          d.m_pairCount);
    // What the analysis takes from a token, checked at every start, whatever the stamp of an
    // earlier check says: a stamp vouches for a file only as far as its metadata does, and a
    // number out of range would be read as an index into the tables.
    auto damaged = [&](const std::string &what) { return damagedParserFile(name, what); };
    const TokenCheck check(table, classCount);
    if (!verify) {
        const std::string_view all = records.bytes();
        for (std::uint32_t k = 0; k < d.m_tokenCount; ++k) {
            const Token &t = d.m_tokens[k];
            if (t.record >= all.size() || !check.token(t, all))
                throw damaged("トークン " + std::to_string(k) + " が範囲外です");
        }
        return d;
    }

    // The tokens are the records, one each, in their order; the pairs cut them into runs of
    // one surface each, in order, a surface after another.
    const std::string_view all = records.bytes();
    std::size_t offset = 0;
    std::uint32_t next = 0;
    std::string_view previous;
    // The trie is walked along the sorted surfaces: nodes[i] is where the first i bytes of the
    // previous surface lead, so a surface walks only the bytes it does not share with it. Each
    // unit a walk steps on must be stepped on once, and every unit that holds something must
    // be: then no text leads anywhere but along a surface.
    std::vector<std::uint32_t> nodes(1);
    std::vector<bool> stepped(units);
    std::size_t steps = 0;
    auto step = [&](std::uint32_t unit) {
        if (unit == 0 || unit >= units || stepped[unit])
            return false;
        stepped[unit] = true;
        ++steps;
        return true;
    };
    if (d.m_pairCount > 0 && !d.m_trie.root(nodes[0]))
        throw damaged("トライが空です");
    for (std::uint32_t p = 0; p < d.m_pairCount; ++p) {
        const IndexEntry e = d.m_pairs[p];
        if (e.firstToken != next || e.count == 0 || e.count > d.m_tokenCount - next)
            throw damaged("表層形 " + std::to_string(p) + " がトークンと合いません");
        std::string_view surface;
        for (std::uint32_t k = e.firstToken; k < e.firstToken + e.count; ++k) {
            const Token &t = d.m_tokens[k];
            Record r;
            std::size_t length = 0;
            if (t.record != offset || !readRecord(all, offset, r, length) || r.surface.empty())
                throw damaged("トークン " + std::to_string(k) + " の指す先がレコードの始まりではありません");
            if (t.cls != r.cls || t.pos != r.pos || t.ctype != r.ctype || t.cform != r.cform || t.cost != r.cost)
                throw damaged("トークン " + std::to_string(k) + " がそのレコードと合いません");
            if (k == e.firstToken)
                surface = r.surface;
            const bool valid = t.pos == kCompoundPos ? check.compound(r) : check.morpheme(t.cls, t.pos, t.ctype, t.cform, t.cost);
            if (!valid || r.surface != surface)
                throw damaged("トークン " + std::to_string(k) + " が範囲外です");
            offset += length;
        }
        if (p > 0 && !(previous < surface))
            throw damaged("表層形 " + std::to_string(p) + " の順序が違います");
        std::size_t shared = 0;
        while (shared < previous.size() && shared < surface.size() && shared + 1 < nodes.size() &&
               previous[shared] == surface[shared])
            ++shared;
        nodes.resize(shared + 1);
        std::uint32_t node = nodes.back(), found = 0;
        for (std::size_t i = shared; i < surface.size(); ++i) {
            std::uint32_t unit = 0;
            if (!d.m_trie.child(node, static_cast<unsigned char>(surface[i]), &unit) || !step(unit))
                break;
            nodes.push_back(node);
        }
        if (nodes.size() != surface.size() + 1 || !d.m_trie.leaf(node, found) || found != p || !step(node))
            throw damaged("トライから表層形 " + std::to_string(p) + " にたどり着けません");
        previous = surface;
        next += e.count;
    }
    if (next != d.m_tokenCount || offset != all.size())
        throw damaged("トークンがすべてのレコードを指していません");
    if (d.m_trie.usedUnits() != steps)
        throw damaged("トライに索引にない表層形があります");
    return d;
}

} // namespace bf
