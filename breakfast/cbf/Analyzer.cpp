#include "Analyzer.h"

#include "JumanUnknown.h"
#include "core/Limits.h"
#include "core/ShiftJis.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <queue>

namespace bf {
namespace {
// A connection the path cannot take.
constexpr long long kNoLink = std::numeric_limits<long long>::min();
} // namespace

namespace {

// Inline where the lattice is built: it is asked at every position.
[[gnu::always_inline]] inline CharClass classOf(const unsigned char *p, std::size_t left, std::size_t &length)
{
    const unsigned b = p[0];
    length = 1;
    if (b < 0x80) {
        if (b == ' ' || b == '\t')
            return CharClass::Space;
        if (b >= '0' && b <= '9')
            return CharClass::Digit;
        if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'))
            return CharClass::Alphabet;
        return CharClass::Symbol;
    }
    if (b >= 0xA1 && b <= 0xDF)
        return CharClass::HalfKatakana;
    if (!isSjisLead(b) || left < 2)
        return CharClass::Other;
    const unsigned t = p[1];
    if (t < 0x40 || t == 0x7F || t > 0xFC)
        return CharClass::Other;
    length = 2;
    const unsigned code = (b << 8) | t;
    // The ranges do not overlap: the commonest classes of Japanese text are asked first.
    if (code >= 0x889F)
        return CharClass::Kanji;
    if (code >= 0x829F && code <= 0x82F1)
        return CharClass::Hiragana;
    if ((code >= 0x8340 && code <= 0x8396) || code == 0x815B)
        return CharClass::Katakana;
    if (code >= 0x824F && code <= 0x8258)
        return CharClass::Digit;
    if ((code >= 0x8260 && code <= 0x8279) || (code >= 0x8281 && code <= 0x829A))
        return CharClass::Alphabet;
    if (code == 0x8140)
        return CharClass::Space;
    return CharClass::Symbol;
}

} // namespace

CharClass classify(const unsigned char *p, std::size_t left, std::size_t &length)
{
    return classOf(p, left, length);
}

std::string_view charClassKey(CharClass c)
{
    switch (c) {
    case CharClass::Space: return "space";
    case CharClass::Hiragana: return "hiragana";
    case CharClass::Katakana:
    case CharClass::HalfKatakana: return "katakana";
    case CharClass::Kanji: return "kanji";
    case CharClass::Alphabet: return "alphabet";
    case CharClass::Digit: return "digit";
    case CharClass::Symbol: return "symbol";
    case CharClass::Other: break;
    }
    return "other";
}

const char *charClassName(CharClass c)
{
    switch (c) {
    case CharClass::Space: return "\x8b\xf3\x94\x92";                 // 空白
    case CharClass::Hiragana: return "\x82\xd0\x82\xe7\x82\xaa\x82\xc8"; // ひらがな
    case CharClass::Katakana: return "\x83\x4a\x83\x5e\x83\x4a\x83\x69"; // カタカナ
    case CharClass::HalfKatakana: return "\x94\xbc\x8a\x70\x83\x4a\x83\x5e\x83\x4a\x83\x69"; // 半角カタカナ
    case CharClass::Kanji: return "\x8a\xbf\x8e\x9a";                 // 漢字
    case CharClass::Alphabet: return "\x83\x41\x83\x8b\x83\x74\x83\x40\x83\x78\x83\x62\x83\x67"; // アルファベット
    case CharClass::Digit: return "\x90\x94\x8e\x9a";                 // 数字
    case CharClass::Symbol: return "\x8b\x4c\x8d\x86";                // 記号
    case CharClass::Other: break;
    }
    return "\x82\xbb\x82\xcc\x91\xbc"; // その他
}

Analyzer::Analyzer(const Parser &parser)
    : m_parser(parser), m_weight(parser.table().connectionWeight),
      // Dearer than any connection the table allows, and within the bounds of every sum.
      m_penalty((kMaxConnectionCost + 1) * std::max<std::int64_t>(1, parser.table().connectionWeight)),
      m_juman(parser.table().grammar.dialect == Dialect::Juman), m_unknownFor(kCharClasses)
{
    const PosTable &t = parser.table();
    for (std::size_t c = 0; c < kCharClasses; ++c) {
        const std::string_view chars = charClassKey(static_cast<CharClass>(c));
        const bool named = std::find(t.unknownChars.begin(), t.unknownChars.end(), chars) != t.unknownChars.end();
        for (std::size_t u = 0; u < t.unknownPos.size(); ++u)
            if (named ? t.unknownChars[u] == chars : t.unknownChars[u].empty())
                m_unknownFor[c].push_back(u);
    }
    for (const auto multiplier : t.posMultiplier)
        m_posWeight.push_back(std::int64_t(multiplier) * std::int64_t(t.morphemeWeight));
    // Classes reached alike share their row of costs in.
    m_wayIn.assign(parser.alikeCount(), WayIn());
    for (int c = 0; c < parser.classCount(); ++c)
        m_wayIn[ConnectionMatrix::alikeNumber(parser.alikeInto(c))].into = parser.weighedInto(c);
    if (m_juman) {
        m_closingBracket = t.grammar.findPos({"特殊", "括弧終"});
        m_blank = t.grammar.findPos({"特殊", "空白"});
        m_numeral = t.grammar.findPos({"名詞", "数詞"});
    }
}

bool Analyzer::isTransparent(int pos) const
{
    return m_juman && pos >= 0 && (pos == m_closingBracket || pos == m_blank);
}

// A word the JUMAN dialect makes more of than a node: a closing bracket, a blank, a numeral.
inline bool Analyzer::isJumanSpecial(int pos) const
{
    return m_juman && (pos == m_closingBracket || pos == m_blank || pos == m_numeral);
}

void Analyzer::addTransparent(const Node &n)
{
    for (int p = m_endingAt[m_link[n.start]]; p >= 0; p = m_nodes[std::size_t(p)].nextEnding) {
        const Node before = m_nodes[std::size_t(p)]; // not a reference: the copy may move the nodes
        if (before.best < 0)
            continue;
        Node &copy = m_nodes.emplace_back(n);
        copy.transparent = true;
        copy.cls = before.outCls;
        copy.outCls = copy.cls;
        copy.column = before.column;
        copy.prev = p;
        copy.prevState = before.middle >= 0 ? m_middles[std::size_t(before.middle)].bestState : -1;
        copy.best = before.best + n.cost;
        linkEnding(lastNode());
    }
}

// A compound's cost, as JUMAN weighs it: its components' morpheme costs and the connections
// between them, times its weight (in tenths). A pair inside it that no rule lets connect
// still forms it, at the cost of a rule without a cost (10, counted tenfold).
long long Analyzer::compoundCost(const Token &r) const
{
    const PosTable &t = m_parser.table();
    std::int64_t morphemes = 0, connections = 0;
    int previous = -1;
    m_parser.forEachComponent(r.record, [&](const Record &c) {
        morphemes += std::int64_t(c.cost) * std::int64_t(t.posMultiplier[c.pos]);
        if (previous >= 0) {
            const long long cost = m_parser.connection(previous, c.cls);
            connections += cost == Parser::kForbidden ? 100 : cost;
        }
        previous = c.cls;
    });
    return ((morphemes * std::int64_t(t.morphemeWeight) + connections * m_weight) * std::int64_t(r.cost) + 5) / 10;
}

// Made in place in the lattice: a node built aside and copied in costs more than its search.
inline Analyzer::Node &Analyzer::addNode(std::size_t start, std::size_t end, int cls)
{
    Node &n = m_nodes.emplace_back();
    n.start = static_cast<std::uint32_t>(start);
    n.end = static_cast<std::uint32_t>(end);
    n.cls = static_cast<std::uint16_t>(cls);
    n.outCls = n.cls;
    n.column = m_parser.column(cls);
    return n;
}

int Analyzer::lastNode() const
{
    return static_cast<int>(m_nodes.size() - 1);
}

// A node others may follow, in the chain of the nodes ending where it ends.
inline void Analyzer::linkEnding(int index)
{
    Node &n = m_nodes[std::size_t(index)];
    n.nextEnding = m_endingAt[n.end];
    m_endingAt[n.end] = index;
}

// The connection from `p` (in `state`, when it has states) to a class.
long long Analyzer::connection(int p, int state, int next) const
{
    const Node &n = m_nodes[std::size_t(p)];
    if (state < 0)
        return m_parser.connection(n.outCls, next);
    return m_parser.connection(m_nodes[std::size_t(m_states[std::size_t(state)].prev)].outCls, n.cls, next);
}

inline long long Analyzer::weighted(long long connection) const
{
    if (connection != Parser::kForbidden)
        return connection * m_weight;
    return m_lenient ? m_penalty : kNoLink;
}

// Called for every pair of a node and a class that may follow it: kept inline in relax.
[[gnu::always_inline]] inline Analyzer::Way Analyzer::via(const Left &left, const std::int32_t *into, int next) const
{
    Way way;
    if (!left.states || !m_parser.hasTriple(m_nodes[std::size_t(left.node)].cls, next)) {
        // What precedes the node does not matter for this connection: its cheapest path serves.
        const long long link = weighted(into[left.column]);
        if (link != kNoLink)
            way.cost = left.best + link;
        way.state = left.states ? m_middles[std::size_t(m_nodes[std::size_t(left.node)].middle)].bestState : -1;
        return way;
    }
    const Middle &m = m_middles[std::size_t(m_nodes[std::size_t(left.node)].middle)];
    for (int k = m.firstState; k < m.firstState + m.stateCount; ++k) {
        const long long link = weighted(connection(left.node, k, next));
        if (link == kNoLink)
            continue;
        const long long c = m_states[std::size_t(k)].best + link;
        if (way.cost < 0 || c < way.cost) {
            way.cost = c;
            way.state = k;
        }
    }
    return way;
}

// The nodes that end where a node starting at `start` begins, in the order of their chain,
// gathered side by side once per start position: every class starting there reads them.
inline const Analyzer::Left *Analyzer::nearAt(std::uint32_t start)
{
    if (m_nearStamp != m_currentStamp)
        gatherNear(start);
    return m_near.data();
}

// The cheapest way into a class reached as `alike` says, from the nodes that end at `start`:
// worked out for the first class so reached there, and kept for the others.
inline const Analyzer::WayIn &Analyzer::wayInto(std::uint32_t alike, int cls, std::uint32_t start)
{
    WayIn &in = m_wayIn[ConnectionMatrix::alikeNumber(alike)];
    if (in.stamp != m_currentStamp)
        findWayIn(in, cls, start);
    return in;
}

// The cheapest ways into `node` from the nodes that end where it starts. They depend only on
// how the node's class is reached, so they are worked out once per such class and start
// position.
inline void Analyzer::relax(int index)
{
    Node &n = m_nodes[std::size_t(index)];
    const std::uint32_t alike = m_parser.alikeInto(n.cls);
    if (ConnectionMatrix::isMiddleMark(alike) && !n.compound) {
        relaxMiddle(index);
        return;
    }
    const WayIn &in = wayInto(alike, n.cls, n.start);
    n.prev = in.from;
    n.prevState = in.fromState;
    n.best = in.from < 0 ? -1 : in.cost + n.cost;
}

// A node whose class is the middle of a three-position rule: one state per node before it,
// since what follows may depend on that node too.
void Analyzer::relaxMiddle(int index)
{
    const int cls = m_nodes[std::size_t(index)].cls;
    const std::uint32_t start = m_nodes[std::size_t(index)].start;
    Middle m;
    m.firstState = static_cast<int>(m_states.size());
    const std::int32_t *into = m_parser.costsInto(cls);
    const Left *near = nearAt(start);
    for (std::size_t e = 0; e < m_nearCount; ++e) {
        const Left &left = near[e];
        const Way w = via(left, into, cls);
        if (w.cost >= 0)
            m_states.push_back({left.node, w.state, w.cost + m_nodes[std::size_t(index)].cost});
    }
    m.stateCount = static_cast<int>(m_states.size()) - m.firstState;
    Node &n = m_nodes[std::size_t(index)];
    n.best = -1;
    for (int k = m.firstState; k < m.firstState + m.stateCount; ++k) {
        if (n.best < 0 || m_states[std::size_t(k)].best < n.best) {
            n.best = m_states[std::size_t(k)].best;
            m.bestState = k;
        }
    }
    if (m.stateCount > 0) {
        n.middle = static_cast<int>(m_middles.size());
        m_middles.push_back(m);
    }
}

namespace {

// Keeps the cheaper of the way in so far (best, from) and the way through `node`: its path's
// cost `through` and the connection's weighed cost `link`, a pair that never connects passed
// over. Without a branch: which node before is cheapest is as good as random, and a
// mispredicted branch a node before had cost a third of the search. The compiler turns the
// choice back into branches, so on x86-64 its moves are written out.
[[gnu::always_inline]] inline void takeCheaper(std::uint32_t link, std::uint64_t through, int node,
                                               std::uint64_t &best, int &from)
{
    std::uint64_t c = through + link;
#if defined(__x86_64__)
    asm("cmp %[never], %[link]\n\t"
        "cmove %[none], %[c]\n\t"
        "cmp %[best], %[c]\n\t"
        "cmovb %[c], %[best]\n\t"
        "cmovb %[node], %[from]"
        : [best] "+r"(best), [from] "+r"(from), [c] "+r"(c)
        : [link] "r"(link), [node] "r"(node), [never] "i"(ConnectionMatrix::kNeverWeighed),
          [none] "r"(~std::uint64_t(0))
        : "cc");
#else
    if (link == ConnectionMatrix::kNeverWeighed)
        c = ~std::uint64_t(0);
    if (c < best) {
        best = c;
        from = node;
    }
#endif
}

} // namespace

void Analyzer::findWayIn(WayIn &in, int cls, std::uint32_t start)
{
    const Left *near = nearAt(start);
    const Left *const nearEnd = near + m_nearCount;
    in.stamp = m_currentStamp;
    if (m_lenient || (m_nearStates && m_parser.endsTriple(cls))) {
        findWayInThroughStates(in, cls, near, nearEnd);
        return;
    }
    // The common case, kept to a load, a sum and a comparison a node before: no rule of
    // three positions ends here, so a node with states serves with its cheapest, and a pair
    // that never connects is passed over.
    const std::uint32_t *into = in.into;
    std::uint64_t best = ~std::uint64_t(0);
    int from = -1;
    for (const Left *left = near; left != nearEnd; ++left)
        takeCheaper(into[left->column], std::uint64_t(left->best), left->node, best, from);
    in.cost = from < 0 ? -1 : static_cast<long long>(best);
    const int middle = from < 0 ? -1 : m_nodes[std::size_t(from)].middle;
    in.setFrom(from, middle < 0 ? -1 : m_middles[std::size_t(middle)].bestState);
}

void Analyzer::findWayInThroughStates(WayIn &in, int cls, const Left *near, const Left *nearEnd)
{
    const std::int32_t *into = m_parser.costsInto(cls);
    Way best;
    int from = -1;
    for (const Left *left = near; left != nearEnd; ++left) {
        const Way w = via(*left, into, cls);
        if (w.cost >= 0 && (best.cost < 0 || w.cost < best.cost)) {
            best = w;
            from = left->node;
        }
    }
    in.cost = best.cost;
    in.setFrom(from, best.state);
}

void Analyzer::gatherNear(std::uint32_t start)
{
    m_nearStamp = m_currentStamp;
    // No chain holds more nodes than the lattice: room for them all, and no test a node.
    if (m_near.size() < m_nodes.size())
        m_near.resize(2 * m_nodes.size());
    const Node *const nodes = m_nodes.data();
    Left *const first = m_near.data();
    Left *left = first;
    bool states = false;
    for (int p = m_endingAt[m_link[start]]; p >= 0; ++left) {
        const Node &n = nodes[p];
        left->best = n.best;
        left->node = p;
        left->column = n.column;
        left->states = n.middle >= 0;
        states |= left->states;
        p = n.nextEnding;
    }
    m_nearCount = static_cast<std::size_t>(left - first);
    m_nearStates = states;
}

// A dictionary word whose way in is not the common one: a compound, the middle of a
// three-position rule, or JUMAN's transparent bracket or blank.
void Analyzer::addUncommonWord(const Token &r, std::size_t start, std::size_t end)
{
    Node &n = addNode(start, end, r.cls);
    n.record = r.record;
    n.known = true;
    if (r.pos == kCompoundPos) {
        n.compound = true;
        n.outCls = static_cast<std::uint16_t>(r.ctype);
        n.column = m_parser.column(n.outCls);
        n.cost = compoundCost(r);
    } else {
        n.pos = r.pos;
        n.ctype = r.ctype;
        n.cform = r.cform;
        n.cost = std::int64_t(r.cost) * m_posWeight[r.pos];
    }
    if (isTransparent(n.pos)) {
        // A copy after each node before it, which connects onward as that node; and the
        // bracket or blank as a morpheme of its own, which its rules connect.
        const Node bracket = n;
        finish(lastNode());
        addTransparent(bracket);
        return;
    }
    const int index = lastNode();
    finish(index);
    if (m_juman && isNumeral(m_nodes[std::size_t(index)]))
        joinNumeral(index);
}

// A node other than a common word's: reached from the nodes before, and linked when reached.
void Analyzer::finish(int index)
{
    relax(index);
    if (m_nodes[std::size_t(index)].best >= 0)
        linkEnding(index);
}

void Analyzer::build(std::string_view s)
{
    const PosTable &t = m_parser.table();
    const auto *text = reinterpret_cast<const unsigned char *>(s.data());
    const std::size_t len = s.size();
    m_nodes.clear();
    m_joined.clear();
    m_states.clear();
    m_middles.clear();
    m_gap = false;
    m_endingAt.assign(len + 1, -1);
    m_link.resize(len + 1);
    for (std::size_t i = 0; i <= len; ++i)
        m_link[i] = static_cast<std::uint32_t>(i);

    addNode(0, 0, t.bosClass).best = 0;
    linkEnding(lastNode());

    // The run of one class last found: every position inside it ends its run at the same place,
    // so a long run is walked once, not once per position.
    std::size_t runEnd = 0;
    CharClass runClass = CharClass::Other;
    JumanRun jumanRun;
    std::size_t i = 0;
    while (i < len) {
        ++m_currentStamp; // a new start position: no class has its way in yet
        std::size_t charLength = 1;
        const CharClass cc = classOf(text + i, len - i, charLength);
        if (m_endingAt[m_link[i]] < 0) { // nothing reaches here
            i += charLength;
            continue;
        }
        if (cc == CharClass::Space && t.spacePos < 0 && text[i] < 0x80) {
            // Blanks are passed over: what ends before them connects to what follows.
            m_link[i + charLength] = m_link[i];
            i += charLength;
            continue;
        }
        // The next position's walk through the index, set going while this one is searched.
        m_parser.prefetchMatches(s.data() + i + charLength, len - i - charLength);
        Parser::Match matches[Parser::kMaxMatches];
        const std::size_t matchCount = m_parser.matches(s.data() + i, len - i, matches);
        const bool found = matchCount > 0;
        for (std::size_t h = 0; h < matchCount; ++h) {
            const std::size_t end = i + matches[h].length;
            for (const Token *r = matches[h].first, *last = r + matches[h].count; r != last; ++r) {
                const std::uint32_t alike = m_parser.alikeInto(r->cls);
                if (r->pos == kCompoundPos || ConnectionMatrix::isMiddleMark(alike) || isJumanSpecial(r->pos)) {
                    addUncommonWord(*r, i, end);
                    continue;
                }
                // The common word: its way in found from the token as read, and the node made
                // only when something reaches it, whole, each field stored once.
                const WayIn &in = wayInto(alike, r->cls, static_cast<std::uint32_t>(i));
                const long long cost = std::int64_t(r->cost) * m_posWeight[r->pos];
                if (in.from < 0 || in.cost + cost < 0)
                    continue;
                const int index = static_cast<int>(m_nodes.size());
                m_nodes.emplace_back(static_cast<std::uint32_t>(i), static_cast<std::uint32_t>(end), *r,
                                     m_parser.column(r->cls), cost, in.cost + cost, in.from, in.fromState,
                                     m_endingAt[end]);
                m_endingAt[end] = index;
            }
        }
        auto unknownWord = [&](std::size_t u, std::size_t end, CharClass kind) {
            Node &n = addNode(i, end, t.unknownClass[u]);
            n.pos = static_cast<std::uint16_t>(t.unknownPos[u]);
            n.cost = std::int64_t(t.unknownCosts[u]) * std::int64_t(t.morphemeWeight);
            n.unknown = static_cast<unsigned char>(kind);
            finish(lastNode());
        };
        // No word can start here: the path breaks, unless the character is taken as an
        // unknown word of the first unknown-word part of speech.
        auto gap = [&](std::size_t end, CharClass kind) {
            m_gap = true;
            if (m_lenient && !t.unknownPos.empty()) {
                unknownWord(0, end, kind);
                m_nodes.back().stopgap = true;
            }
        };
        if (m_juman) {
            const JumanUnknownWord w = jumanUnknownWord(text, len, i, jumanRun);
            for (const std::size_t u : m_unknownFor[std::size_t(w.kind)])
                unknownWord(u, w.end, w.kind);
            if (!found && m_unknownFor[std::size_t(w.kind)].empty())
                gap(w.end, cc);
            i += charLength;
            continue;
        }
        // An unknown word: a run of katakana or letters, which may be longer than any
        // dictionary word there; else one character, where no dictionary word starts (digits
        // and half-width katakana too: chasen makes no runs of them).
        const bool run = cc == CharClass::Katakana || cc == CharClass::Alphabet;
        if (found && !run) {
            i += charLength;
            continue;
        }
        std::size_t end = i + charLength;
        if (run && cc == runClass && i < runEnd) {
            end = runEnd;
        } else if (run) {
            while (end < len) {
                std::size_t l = 1;
                if (classOf(text + end, len - end, l) != cc)
                    break;
                end += l;
            }
            runClass = cc;
            runEnd = end;
        }
        for (const std::size_t u : m_unknownFor[std::size_t(cc)])
            unknownWord(u, end, cc);
        if (!found && m_unknownFor[std::size_t(cc)].empty())
            gap(end, cc);
        i += charLength;
    }
}

void Analyzer::print(const std::vector<int> &path, long long cost, std::string_view s, OutputText &out)
{
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, cost);
    out.append("accumulated cost = ");
    out.append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    out.append("\r\n");
    for (int index : path) {
        const Node &n = m_nodes[std::size_t(index)];
        if (!n.known && m_juman && !n.stopgap) {
            // As JUMAN: a morpheme of its subcategory (未定義語-カタカナ ...), read and based as written.
            const std::string_view surface = s.substr(n.start, n.end - n.start);
            out.appendAll(surface, m_parser.posLabel(n.pos), m_parser.inflectionLabel(-1, -1), surface, ' ', surface,
                          ' ', surface, '\r', '\n');
            continue;
        }
        if (!n.known) {
            out.append(s.substr(n.start, n.end - n.start));
            out.append(" \x96\xa2\x92\xe8\x8b\x60\x8c\xea ("); // 未定義語
            out.append(charClassName(static_cast<CharClass>(n.unknown)));
            out.append(")\r\n");
            continue;
        }
        if (m_juman && isJoined(index)) {
            printNumber(index, s, out);
            continue;
        }
        if (n.compound) {
            // Each component on its own line: a compound is a path the dictionary vouches for.
            m_parser.forEachComponent(n.record, [&](const Record &c) {
                printMorpheme(c.surface, c.pos, c.ctype, c.cform, c, out);
            });
            continue;
        }
        printKnown(s, n, out);
    }
}

// JUMAN joins numerals while it searches: a numeral that follows one (or a number so made)
// makes with it one number, which costs what the last numeral costs, the connections between
// them nothing, and is reached as the first one is. Of the numbers the numeral `index` could
// end, the one with the cheapest way in is kept. A blank between them ends the number.
void Analyzer::joinNumeral(int index)
{
    const std::uint32_t at = m_nodes[std::size_t(index)].start;
    if (m_link[at] != at)
        return;
    int before = -1;
    long long wayIn = 0;
    for (int p = m_endingAt[at]; p >= 0; p = m_nodes[std::size_t(p)].nextEnding) {
        const Node &n = m_nodes[std::size_t(p)];
        if (isNumeral(n) && n.best >= 0 && (before < 0 || n.best - n.cost < wayIn)) {
            before = p;
            wayIn = n.best - n.cost;
        }
    }
    if (before < 0)
        return;
    Node number = m_nodes[std::size_t(index)];
    const Node &first = m_nodes[std::size_t(before)];
    number.start = first.start;
    number.cls = first.cls;
    number.prev = first.prev;
    number.prevState = first.prevState;
    number.best = wayIn + number.cost;
    m_nodes.push_back(number);
    m_joined.push_back({lastNode(), before});
    linkEnding(lastNode());
}

// The node a number was joined after, when `index` is such a number; else -1. The numbers are
// made in the order of their nodes.
int Analyzer::joinedAfter(int index) const
{
    const auto joined = std::lower_bound(m_joined.begin(), m_joined.end(), index,
                                         [](const Joined &j, int i) { return j.number < i; });
    return joined != m_joined.end() && joined->number == index ? joined->before : -1;
}

bool Analyzer::isJoined(int index) const
{
    return !m_joined.empty() && joinedAfter(index) >= 0;
}

// The dictionary records of a numeral or a number JUMAN's way, in order.
void Analyzer::numeralRecords(int index, std::vector<std::uint32_t> &records) const
{
    if (const int before = joinedAfter(index); before >= 0)
        numeralRecords(before, records);
    records.push_back(m_nodes[std::size_t(index)].record);
}

bool Analyzer::isNumeral(const Node &n) const
{
    return n.known && !n.compound && !n.transparent && int(n.pos) == m_numeral;
}

// A number JUMAN's way: its text, and its numerals' readings and base forms joined.
void Analyzer::printNumber(int index, std::string_view s, OutputText &out) const
{
    std::vector<std::uint32_t> records;
    numeralRecords(index, records);
    std::string reading, base, pron;
    for (const std::uint32_t record : records) {
        const Record r = m_parser.record(record);
        reading.append(r.reading);
        base.append(r.base);
        pron.append(r.pron);
    }
    const Node &n = m_nodes[std::size_t(index)];
    auto field = [](const std::string &f) { return f.empty() ? std::string_view("*") : std::string_view(f); };
    out.appendAll(s.substr(n.start, n.end - n.start), m_parser.posLabel(n.pos), m_parser.inflectionLabel(-1, -1),
                  field(reading), ' ', field(base), ' ', field(pron), '\r', '\n');
}

// A dictionary word's line: what follows its surface depends on its record alone, so the
// lines of the words met most are kept made (a few hundred kilobytes), and the record is
// read only for the others.
void Analyzer::printKnown(std::string_view s, const Node &n, OutputText &out)
{
    const std::string_view surface = s.substr(n.start, n.end - n.start);
    TailSlot &slot = m_tails[(n.record * 2654435761u) >> (32 - kTailBits)];
    if (slot.record == n.record && slot.length > 0) {
        // The surface too as a block, where the sentence goes on far enough to read one.
        constexpr std::size_t kBlock = 32;
        if (surface.size() <= kBlock && s.size() - n.start >= kBlock)
            out.appendFromBlock<kBlock>(surface.data(), surface.size());
        else
            out.append(surface);
        out.appendFromBlock<sizeof(TailSlot)>(reinterpret_cast<const char *>(&slot), slot.length);
        return;
    }
    const std::size_t before = out.size();
    printMorpheme(surface, n.pos, n.ctype, n.cform, m_parser.record(n.record), out);
    const std::string_view tail = out.view().substr(before + surface.size());
    slot.record = n.record;
    slot.length = tail.size() <= sizeof slot.text ? static_cast<std::uint8_t>(tail.size()) : 0;
    if (slot.length > 0)
        std::memcpy(slot.text, tail.data(), tail.size());
}

// A morpheme's line.
void Analyzer::printMorpheme(std::string_view surface, int pos, int ctype, int cform, const Record &r,
                             OutputText &out) const
{
    auto field = [](std::string_view f) { return f.empty() ? std::string_view("*") : f; };
    out.appendAll(surface, m_parser.posLabel(pos), m_parser.inflectionLabel(ctype, cform), field(r.reading), ' ',
                  field(r.base), ' ', field(r.pron), '\r', '\n');
}

int Analyzer::search(std::string_view sentence)
{
    build(sentence);
    addNode(sentence.size(), sentence.size(), m_parser.table().eosClass);
    const int eosIndex = lastNode();
    ++m_currentStamp;
    relax(eosIndex);
    return m_nodes[std::size_t(eosIndex)].best < 0 ? -1 : eosIndex;
}

// The cheapest path's nodes between the sentence start and `eos`, in order.
const std::vector<int> &Analyzer::bestPath(int eosIndex)
{
    std::vector<int> &path = m_path; // its room kept from sentence to sentence
    path.clear();
    int node = m_nodes[std::size_t(eosIndex)].prev, state = m_nodes[std::size_t(eosIndex)].prevState;
    while (node > 0) {
        path.push_back(node);
        if (state >= 0) {
            const State &st = m_states[std::size_t(state)];
            node = st.prev;
            state = st.prevState;
        } else {
            const Node &n = m_nodes[std::size_t(node)];
            node = n.prev;
            state = n.prevState;
        }
    }
    std::reverse(path.begin(), path.end());
    return path;
}

bool Analyzer::joinsNeverConnecting(const std::vector<int> &path, int eosIndex) const
{
    int before = 0;
    for (std::size_t k = 0; k <= path.size(); ++k) {
        const int node = k < path.size() ? path[k] : eosIndex;
        if (m_parser.connection(m_nodes[std::size_t(before)].outCls, m_nodes[std::size_t(node)].cls) == Parser::kForbidden)
            return true;
        before = node;
    }
    return false;
}

Outcome Analyzer::analyze(std::string_view sentence, int solutions, OutputText &out)
{
    Outcome outcome;
    if (sentence.empty())
        return outcome;
    m_lenient = false;
    int eos = search(sentence);
    if (eos < 0) {
        // No path: the best one found when every pair connects and every character starts a word.
        outcome.unknownClassMissing = m_gap;
        m_lenient = true;
        eos = search(sentence);
    }
    if (eos < 0) {
        printAsOneWord(sentence, out);
        outcome.printed = 1;
        outcome.asOneWord = true;
        outcome.fewer = solutions > 1;
        return outcome;
    }
    if (m_lenient)
        outcome.neverConnecting = joinsNeverConnecting(bestPath(eos), eos);
    int found = 0;
    const bool complete = solutions <= 1 || nBest(eos, solutions, sentence, out, found);
    if (found == 0) {
        // One solution asked for, or the search stopped before its first: the cheapest path
        // is known without it.
        print(bestPath(eos), m_nodes[std::size_t(eos)].best, sentence, out);
        found = 1;
    }
    outcome.printed = found;
    outcome.searchCut = !complete;
    outcome.fewer = complete && found < solutions;
    return outcome;
}

void Analyzer::printAsOneWord(std::string_view s, OutputText &out) const
{
    out.append("accumulated cost = 0\r\n");
    out.append(s);
    out.append(" \x96\xa2\x92\xe8\x8b\x60\x8c\xea ("); // 未定義語
    out.append(charClassName(CharClass::Other));
    out.append(")\r\n");
}

// The N best: a search backward from the end over nodes and their states, guided by the
// exact cheapest cost of the path up to each.
bool Analyzer::nBest(int eosIndex, int solutions, std::string_view sentence, OutputText &out, int &found)
{
    // A partial path: a node and everything after it up to the end. The cost of that part is
    // kept in the queue only, as the path's total less the cheapest cost up to the node.
    struct Partial {
        int node;
        int state;  // the node's state (which node precedes it), when it has states
        int parent; // the partial path this one extends
    };
    std::vector<Partial> partials{{eosIndex, -1, -1}};
    // The cheapest cost up to and through a partial path's node.
    auto ahead = [&](const Partial &x) {
        return x.state >= 0 ? m_states[std::size_t(x.state)].best : m_nodes[std::size_t(x.node)].best;
    };
    // Each partial path's total with its index, so that ordering the queue reads no further
    // than the queue itself.
    using Entry = std::pair<long long, int>;
    auto worse = [](const Entry &a, const Entry &b) { return a.first > b.first; };
    std::priority_queue<Entry, std::vector<Entry>, decltype(worse)> queue(worse);
    queue.push({m_nodes[std::size_t(eosIndex)].best, 0});
    found = 0;
    while (!queue.empty() && found < solutions) {
        if (partials.size() >= kMaxSearchPaths)
            return false;
        const long long total = queue.top().first; // not a structured binding: the lambdas below use it
        const int at = queue.top().second;
        queue.pop();
        const Partial here = partials[std::size_t(at)];
        const long long after = total - ahead(here); // the cost after the node, its connection onward included
        if (here.node == 0) {
            std::vector<int> path;
            for (int p = here.parent; p >= 0 && partials[std::size_t(p)].node != eosIndex; p = partials[std::size_t(p)].parent)
                path.push_back(partials[std::size_t(p)].node);
            print(path, total, sentence, out);
            ++found;
            continue;
        }
        const Node &n = m_nodes[std::size_t(here.node)];
        const long long through = after + (here.node == eosIndex ? 0 : n.cost);
        auto push = [&](int p, int state, long long link) {
            if (link == kNoLink)
                return;
            partials.push_back({p, state, at});
            queue.push({ahead(partials.back()) + through + link, static_cast<int>(partials.size() - 1)});
        };
        auto extend = [&](int p) {
            const Node &prev = m_nodes[std::size_t(p)];
            if (prev.middle < 0) {
                if (prev.best >= 0)
                    push(p, -1, weighted(m_parser.connection(prev.outCls, n.cls)));
                return;
            }
            const Middle &m = m_middles[std::size_t(prev.middle)];
            for (int k = m.firstState; k < m.firstState + m.stateCount; ++k)
                push(p, k, weighted(connection(p, k, n.cls)));
        };
        if (n.transparent)
            push(n.prev, n.prevState, 0); // its node before is fixed, and passes through it at no cost
        else if (here.state >= 0)
            extend(m_states[std::size_t(here.state)].prev); // the node before is fixed by the state
        else
            for (int p = m_endingAt[m_link[n.start]]; p >= 0; p = m_nodes[std::size_t(p)].nextEnding)
                extend(p);
    }
    return true;
}

} // namespace bf
