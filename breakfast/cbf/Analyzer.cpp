#include "Analyzer.h"

#include "JumanUnknown.h"

#include <algorithm>
#include <charconv>
#include <queue>

namespace bf {

CharClass classify(const unsigned char *p, std::size_t left, std::size_t &length)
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
    const bool lead = (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
    if (!lead || left < 2)
        return CharClass::Other;
    const unsigned t = p[1];
    if (t < 0x40 || t == 0x7F || t > 0xFC)
        return CharClass::Other;
    length = 2;
    const unsigned code = (b << 8) | t;
    if (code >= 0x824F && code <= 0x8258)
        return CharClass::Digit;
    if ((code >= 0x8260 && code <= 0x8279) || (code >= 0x8281 && code <= 0x829A))
        return CharClass::Alphabet;
    if (code >= 0x829F && code <= 0x82F1)
        return CharClass::Hiragana;
    if ((code >= 0x8340 && code <= 0x8396) || code == 0x815B)
        return CharClass::Katakana;
    if (code >= 0x889F)
        return CharClass::Kanji;
    if (code == 0x8140)
        return CharClass::Space;
    return CharClass::Symbol;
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
    : m_parser(parser), m_unknownFor(kCharClasses), m_juman(parser.table().grammar.dialect == Dialect::Juman)
{
    const PosTable &t = parser.table();
    for (std::size_t c = 0; c < kCharClasses; ++c) {
        const std::string_view chars = charClassKey(static_cast<CharClass>(c));
        const bool named = std::find(t.unknownChars.begin(), t.unknownChars.end(), chars) != t.unknownChars.end();
        for (std::size_t u = 0; u < t.unknownPos.size(); ++u)
            if (named ? t.unknownChars[u] == chars : t.unknownChars[u].empty())
                m_unknownFor[c].push_back(u);
    }
    if (m_juman) {
        m_closingBracket = t.grammar.findPos({"特殊", "括弧終"});
        m_blank = t.grammar.findPos({"特殊", "空白"});
    }
}

bool Analyzer::isTransparent(int pos) const
{
    return m_juman && pos >= 0 && (pos == m_closingBracket || pos == m_blank);
}

void Analyzer::addTransparent(const Node &n)
{
    const int first = m_endingAt[m_link[n.start]];
    for (int p = first; p >= 0; p = m_nodes[std::size_t(p)].nextEnding) {
        const Node &before = m_nodes[std::size_t(p)];
        if (before.best < 0)
            continue;
        Node copy = n;
        copy.transparent = true;
        copy.cls = before.outCls;
        copy.prev = p;
        copy.prevState = before.stateCount > 0 ? before.bestState : -1;
        copy.best = before.best + n.cost;
        const int index = addNode(copy);
        m_nodes[std::size_t(index)].outCls = before.outCls;
        m_nodes[std::size_t(index)].nextEnding = m_endingAt[n.end];
        m_endingAt[n.end] = index;
    }
}

int Analyzer::addNode(Node n)
{
    if (!n.compound)
        n.outCls = n.cls;
    m_nodes.push_back(n);
    return static_cast<int>(m_nodes.size() - 1);
}

// The connection from `p` (in `state`, when it has states) to a class.
long long Analyzer::connection(int p, int state, int next) const
{
    const Node &n = m_nodes[std::size_t(p)];
    if (state < 0)
        return m_parser.connection(n.outCls, next);
    return m_parser.connection(m_nodes[std::size_t(m_states[std::size_t(state)].prev)].outCls, n.cls, next);
}

// Called for every pair of a node and a class that may follow it: kept inline in relax.
[[gnu::always_inline]] inline Analyzer::Way Analyzer::via(int p, int next) const
{
    const Node &n = m_nodes[std::size_t(p)];
    const long long weight = m_parser.table().connectionWeight;
    Way way;
    if (n.stateCount == 0 || !m_parser.hasTriple(n.cls, next)) {
        // What precedes p does not matter for this connection: its cheapest path serves.
        if (n.best >= 0)
            way.cost = n.best + m_parser.connection(n.outCls, next) * weight;
        way.state = n.bestState;
        return way;
    }
    for (int k = n.firstState; k < n.firstState + n.stateCount; ++k) {
        const long long c = m_states[std::size_t(k)].best + connection(p, k, next) * weight;
        if (way.cost < 0 || c < way.cost) {
            way.cost = c;
            way.state = k;
        }
    }
    return way;
}

// The cheapest ways into `node` from the nodes that end where it starts. They depend only on
// the node's class, so they are worked out once per class and start position.
void Analyzer::relax(int index)
{
    const int cls = m_nodes[std::size_t(index)].cls;
    const std::uint32_t start = m_nodes[std::size_t(index)].start;
    if (m_parser.isMiddle(cls) && !m_nodes[std::size_t(index)].compound) {
        // One state per node before it: what follows may depend on that node too.
        Node &n = m_nodes[std::size_t(index)];
        n.firstState = static_cast<int>(m_states.size());
        for (int p = m_endingAt[m_link[start]]; p >= 0; p = m_nodes[std::size_t(p)].nextEnding) {
            const Way w = via(p, cls);
            if (w.cost >= 0)
                m_states.push_back({p, w.state, w.cost + m_nodes[std::size_t(index)].cost});
        }
        Node &m = m_nodes[std::size_t(index)];
        m.stateCount = static_cast<int>(m_states.size()) - m.firstState;
        m.best = -1;
        for (int k = m.firstState; k < m.firstState + m.stateCount; ++k) {
            if (m.best < 0 || m_states[std::size_t(k)].best < m.best) {
                m.best = m_states[std::size_t(k)].best;
                m.bestState = k;
            }
        }
        return;
    }
    const std::size_t c = std::size_t(cls);
    if (m_stamp[c] != m_currentStamp) {
        Way best;
        int from = -1;
        for (int p = m_endingAt[m_link[start]]; p >= 0; p = m_nodes[std::size_t(p)].nextEnding) {
            const Way w = via(p, cls);
            if (w.cost >= 0 && (best.cost < 0 || w.cost < best.cost)) {
                best = w;
                from = p;
            }
        }
        m_stamp[c] = m_currentStamp;
        m_bestIn[c] = best.cost;
        m_bestFrom[c] = from;
        m_bestFromState[c] = best.state;
    }
    Node &n = m_nodes[std::size_t(index)];
    n.prev = m_bestFrom[c];
    n.prevState = m_bestFromState[c];
    n.best = n.prev < 0 ? -1 : m_bestIn[c] + n.cost;
}

void Analyzer::build(std::string_view s)
{
    const PosTable &t = m_parser.table();
    const auto *text = reinterpret_cast<const unsigned char *>(s.data());
    const std::size_t len = s.size();
    m_nodes.clear();
    m_states.clear();
    m_endingAt.assign(len + 1, -1);
    if (m_stamp.size() != std::size_t(m_parser.classCount())) {
        m_stamp.assign(std::size_t(m_parser.classCount()), 0);
        m_bestIn.resize(m_stamp.size());
        m_bestFrom.resize(m_stamp.size());
        m_bestFromState.resize(m_stamp.size());
    }
    m_link.resize(len + 1);
    for (std::size_t i = 0; i <= len; ++i)
        m_link[i] = static_cast<std::uint32_t>(i);

    Node bos;
    bos.cls = t.bosClass;
    bos.best = 0;
    m_endingAt[0] = addNode(bos);

    auto finish = [&](int index) {
        relax(index);
        Node &n = m_nodes[std::size_t(index)];
        if (n.best < 0)
            return;
        n.nextEnding = m_endingAt[n.end];
        m_endingAt[n.end] = index;
    };

    std::size_t i = 0;
    while (i < len) {
        ++m_currentStamp; // a new start position: no class has its way in yet
        std::size_t charLength = 1;
        const CharClass cc = classify(text + i, len - i, charLength);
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
        bool found = false;
        m_parser.lookup(s.data() + i, len - i, [&](const Token &r, std::size_t length) {
            found = true;
            Node n;
            n.start = static_cast<std::uint32_t>(i);
            n.end = static_cast<std::uint32_t>(i + length);
            n.cls = r.cls;
            n.record = r.record;
            n.known = true;
            if (r.pos == kCompoundPos) {
                // Its cost: its components' costs, scaled by the weight of the whole (in tenths).
                n.compound = true;
                n.outCls = static_cast<std::uint16_t>(r.ctype);
                n.cost = compoundCost(r);
            } else {
                n.pos = r.pos;
                n.ctype = r.ctype;
                n.cform = r.cform;
                n.cost = static_cast<long long>(r.cost) * t.posMultiplier[r.pos] * t.morphemeWeight;
            }
            if (isTransparent(n.pos)) {
                addTransparent(n);
                return;
            }
            finish(addNode(n));
        });
        auto addUnknown = [&](std::size_t end, CharClass kind) {
            for (const std::size_t u : m_unknownFor[std::size_t(kind)]) {
                Node n;
                n.start = static_cast<std::uint32_t>(i);
                n.end = static_cast<std::uint32_t>(end);
                n.pos = t.unknownPos[u];
                n.cls = t.unknownClass[u];
                n.cost = static_cast<long long>(t.unknownCosts[u]) * t.morphemeWeight;
                n.unknown = kind;
                finish(addNode(n));
            }
        };
        if (m_juman) {
            const JumanUnknownWord w = jumanUnknownWord(text, len, i);
            addUnknown(w.end, w.kind);
            i += charLength;
            continue;
        }
        // An unknown word: a run of katakana, letters or digits, which may be longer than any
        // dictionary word there; else one character, where no dictionary word starts.
        const bool run = cc == CharClass::Katakana || cc == CharClass::HalfKatakana || cc == CharClass::Alphabet ||
                         cc == CharClass::Digit;
        if (found && !run) {
            i += charLength;
            continue;
        }
        std::size_t end = i + charLength;
        if (run) {
            while (end < len) {
                std::size_t l = 1;
                if (classify(text + end, len - end, l) != cc)
                    break;
                end += l;
            }
        }
        addUnknown(end, cc);
        i += charLength;
    }
}

// A compound's cost, as JUMAN weighs it: its components' morpheme costs and the connections
// between them, times its weight (in tenths). A pair inside it that no rule lets connect
// still forms it, at the cost of a rule without a cost (10, counted tenfold).
long long Analyzer::compoundCost(const Token &r) const
{
    const PosTable &t = m_parser.table();
    long long morphemes = 0, connections = 0;
    int previous = -1;
    m_parser.forEachComponent(r.record, [&](const Record &c) {
        morphemes += static_cast<long long>(c.cost) * t.posMultiplier[c.pos];
        if (previous >= 0) {
            const long long cost = m_parser.connection(previous, c.cls);
            connections += cost == Parser::kForbidden ? 100 : cost;
        }
        previous = c.cls;
    });
    return ((morphemes * t.morphemeWeight + connections * t.connectionWeight) * r.cost + 5) / 10;
}

void Analyzer::print(const std::vector<int> &path, long long cost, std::string_view s, OutputText &out) const
{
    char digits[24];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, cost);
    out.append("accumulated cost = ");
    out.append(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    out.append("\r\n");
    for (int index : path) {
        const Node &n = m_nodes[std::size_t(index)];
        if (!n.known) {
            out.append(s.substr(n.start, n.end - n.start));
            out.append(" \x96\xa2\x92\xe8\x8b\x60\x8c\xea ("); // 未定義語
            out.append(charClassName(n.unknown));
            out.append(")\r\n");
            continue;
        }
        if (n.compound) {
            // Each component on its own line: a compound is a path the dictionary vouches for.
            m_parser.forEachComponent(n.record, [&](const Record &c) {
                printMorpheme(c.surface, c.pos, c.ctype, c.cform, c, out);
            });
            continue;
        }
        printMorpheme(s.substr(n.start, n.end - n.start), n.pos, n.ctype, n.cform, m_parser.record(n.record), out);
    }
}

// A morpheme's line.
void Analyzer::printMorpheme(std::string_view surface, int pos, int ctype, int cform, const Record &r,
                             OutputText &out) const
{
    out.append(surface);
    out.append(" (");
    out.append(m_parser.posName(pos));
    if (ctype >= 0) {
        out.append(':');
        out.append(m_parser.ctypeName(ctype));
        out.append(':');
        out.append(m_parser.formName(ctype, cform));
    }
    out.append(") ");
    auto field = [&](std::string_view f) { out.append(f.empty() ? std::string_view("*") : f); };
    field(r.reading);
    out.append(' ');
    field(r.base);
    out.append(' ');
    field(r.pron);
    out.append("\r\n");
}

void Analyzer::analyze(std::string_view sentence, int solutions, OutputText &out)
{
    if (sentence.empty())
        return;
    build(sentence);
    const PosTable &t = m_parser.table();
    Node eos;
    eos.start = static_cast<std::uint32_t>(sentence.size());
    eos.end = eos.start;
    eos.cls = t.eosClass;
    const int eosIndex = addNode(eos);
    ++m_currentStamp;
    relax(eosIndex);
    if (m_nodes[std::size_t(eosIndex)].best < 0)
        return; // cannot happen: an unknown word starts wherever a path arrives

    if (solutions <= 1) {
        std::vector<int> path;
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
        print(path, m_nodes[std::size_t(eosIndex)].best, sentence, out);
        return;
    }
    nBest(eosIndex, solutions, sentence, out);
}

// The N best: a search backward from the end over nodes and their states, guided by the
// exact cheapest cost of the path up to each.
void Analyzer::nBest(int eosIndex, int solutions, std::string_view sentence, OutputText &out)
{
    const long long weight = m_parser.table().connectionWeight;
    struct Partial {
        int node;
        int state;       // the node's state (which node precedes it), when it has states
        long long after; // the cost of everything after the node, its connection onward included
        long long ahead; // the cheapest cost up to and through the node
        int parent;      // the partial path this one extends
    };
    std::vector<Partial> partials{{eosIndex, -1, 0, m_nodes[std::size_t(eosIndex)].best, -1}};
    auto worse = [&](int a, int b) {
        const Partial &x = partials[std::size_t(a)], &y = partials[std::size_t(b)];
        return x.ahead + x.after > y.ahead + y.after;
    };
    std::priority_queue<int, std::vector<int>, decltype(worse)> queue(worse);
    queue.push(0);
    int found = 0;
    std::size_t budget = 200000; // bounds the search on a huge lattice
    while (!queue.empty() && found < solutions && budget-- > 0) {
        const int at = queue.top();
        queue.pop();
        const Partial here = partials[std::size_t(at)];
        if (here.node == 0) {
            std::vector<int> path;
            for (int p = here.parent; p >= 0 && partials[std::size_t(p)].node != eosIndex; p = partials[std::size_t(p)].parent)
                path.push_back(partials[std::size_t(p)].node);
            print(path, here.after, sentence, out);
            ++found;
            continue;
        }
        const Node &n = m_nodes[std::size_t(here.node)];
        const long long through = here.after + (here.node == eosIndex ? 0 : n.cost);
        auto extend = [&](int p) {
            const Node &prev = m_nodes[std::size_t(p)];
            if (prev.stateCount == 0) {
                if (prev.best >= 0)
                    partials.push_back({p, -1, through + m_parser.connection(prev.outCls, n.cls) * weight, prev.best, at});
                if (prev.best >= 0)
                    queue.push(static_cast<int>(partials.size() - 1));
                return;
            }
            for (int k = prev.firstState; k < prev.firstState + prev.stateCount; ++k) {
                partials.push_back({p, k, through + connection(p, k, n.cls) * weight, m_states[std::size_t(k)].best, at});
                queue.push(static_cast<int>(partials.size() - 1));
            }
        };
        if (n.transparent) {
            // Its node before is fixed, and the connection passes through it at no cost.
            const Node &prev = m_nodes[std::size_t(n.prev)];
            partials.push_back({n.prev, -1, through, prev.best, at});
            queue.push(static_cast<int>(partials.size() - 1));
        } else if (here.state >= 0)
            extend(m_states[std::size_t(here.state)].prev); // the node before is fixed by the state
        else
            for (int p = m_endingAt[m_link[n.start]]; p >= 0; p = m_nodes[std::size_t(p)].nextEnding)
                extend(p);
    }
}

} // namespace bf
