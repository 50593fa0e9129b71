#include "Connect.h"

#include "Errors.h"
#include "Files.h"
#include "JumanConnect.h"
#include "Limits.h"
#include "Numbers.h"

#include <algorithm>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <tuple>

namespace bf {

// compileConnections sorts by this order and later binary-searches with it, so it must cover the
// same fields as operator==; a field left out here would make two different patterns look like one
// in the search.
bool Pattern::operator<(const Pattern &o) const
{
    return std::tie(pos, ctype, cform, word) < std::tie(o.pos, o.ctype, o.cform, o.word);
}

bool Pattern::operator==(const Pattern &o) const
{
    return std::tie(pos, ctype, cform, word) == std::tie(o.pos, o.ctype, o.cform, o.word);
}

void setConjugation(Pattern &p, const std::string &ctype, const std::string &cform, const Grammar &g,
                    const std::string &file, int line)
{
    if (ctype != "*") {
        p.ctype = g.findCtype(ctype);
        if (p.ctype < 0)
            throw errorAt(file, line, "活用型 " + ctype + " は定義されていません");
    }
    if (cform != "*") {
        bool known = false;
        for (int ct = 0; ct < static_cast<int>(g.ctypes.size()) && !known; ++ct)
            known = (p.ctype < 0 || ct == p.ctype) && g.findForm(ct, cform) >= 0;
        if (!known)
            throw errorAt(file, line,
                          p.ctype < 0 ? "活用形 " + cform + " は定義されていません"
                                      : "活用型 " + ctype + " に活用形 " + cform + " はありません");
        p.cform = cform;
    }
}

namespace {

// `first`: the pattern stands in the rule's first position.
Pattern readPattern(const SExpr &alt, const Grammar &g, const std::string &file, bool first)
{
    // (pos-list [ctype [cform [word]]])
    if (!alt.isList || alt.items.empty() || !alt.items[0].isList)
        throw errorAt(file, alt.line, "規則の位置は品詞のリストから書き始めてください");
    Pattern p;
    const std::vector<std::string> path = atomsOf(alt.items[0]);
    // The empty part of speech, "(())" (naist-jdic's rules write it), is the one the sentence
    // boundary has: 文頭 where the rule starts, 文末 after. Read as any part of speech, it
    // would let its rules' 8000 override the costs of thousands of pairs that chasen keeps.
    p.pos = path.empty() ? g.findPos({first ? kSentenceStart : kSentenceEnd}) : g.findPos(path);
    if (p.pos < 0)
        throw errorAt(file, alt.line, "品詞 " + joinPath(path) + " は定義されていません");
    auto atomAt = [&](std::size_t i) -> std::string {
        if (alt.items.size() <= i)
            return "*";
        if (!alt.items[i].isAtom())
            throw errorAt(file, alt.line, "規則の位置にはリストでなく名前を書いてください");
        return canonicalName(alt.items[i].atom);
    };
    const std::string ctype = atomAt(1), cform = atomAt(2), word = atomAt(3);
    setConjugation(p, ctype, cform, g, file, alt.line);
    if (word != "*")
        p.word = word;
    return p;
}

// The test runs one way: the key must lie at or below the pattern's part of speech. Forms are
// compared by name, so a key without a conjugation fails any pattern that names a form. A pattern
// without a word accepts keys with or without one, but a pattern with a word needs exactly that
// word.
bool matches(const Pattern &p, const ClassKey &k, const Grammar &g, const std::vector<std::vector<bool>> &within)
{
    if (p.pos >= 0 && !within[std::size_t(k.pos)][std::size_t(p.pos)])
        return false;
    if (p.ctype >= 0 && p.ctype != k.ctype)
        return false;
    if (!p.cform.empty() &&
        (k.ctype < 0 || k.cform < 0 || g.ctypes[std::size_t(k.ctype)].forms[std::size_t(k.cform)].name != p.cform))
        return false;
    return p.word.empty() || p.word == k.word;
}

// JUMAN's compounds: one key for each word the rules name, with each conjugation type they
// name it with (a compound takes its last component's), and one for the compounds no rule
// names (which connect as their components).
void compoundKeys(int p, ConnectionTable &t, const std::vector<Pattern> &patterns, const Grammar &g)
{
    // The empty word is seeded with no types, which yields the single key for compounds that no
    // rule names.
    std::map<std::string, std::set<int>> types{{"", {}}};
    for (const Pattern &pattern : patterns)
        if (pattern.pos == p && !pattern.word.empty()) {
            // Indexing creates the word's entry even when the pattern names no type, so the word
            // still gets its plain key below.
            std::set<int> &named = types[pattern.word];
            if (pattern.ctype >= 0)
                named.insert(pattern.ctype);
        }
    for (const auto &[word, ctypes] : types) {
        // The key without a conjugation comes first for each word. A word named with one type of
        // five forms gives 1 + 5 = 6 keys.
        t.keys.push_back(ClassKey{p, -1, -1, word});
        for (const int ct : ctypes)
            for (int cf = 0; cf < static_cast<int>(g.ctypes[std::size_t(ct)].forms.size()); ++cf)
                t.keys.push_back(ClassKey{p, ct, cf, word});
    }
}

} // namespace

std::vector<Rule> readConnectRules(const std::string &file, const Grammar &g, const RuleWarning &warn)
{
    if (g.dialect == Dialect::Juman)
        return readJumanConnectRules(file, g, warn);
    const SExprDocument top = readListFile(file);
    std::vector<Rule> rules;
    for (const SExpr &r : top) {
        if (!r.isList || r.items.size() < 1 || !r.items[0].isList)
            throw errorAt(file, r.line, "((位置 ...) コスト) の形で書いてください");
        Rule rule;
        rule.line = r.line;
        rule.cost = 10; // a rule without a cost
        if (r.items.size() > 1) {
            if (!r.items[1].isAtom())
                throw errorAt(file, r.line, "コストが数ではありません");
            // The table holds a cost in 16 bits; -1 forbids the pair.
            rule.cost = static_cast<int>(
                wholeNumber(r.items[1].atom, -1, kMaxConnectionCost, "連接コスト", file, r.items[1].line));
        }
        for (const SExpr &position : r.items[0].items) {
            if (!position.isList || position.items.empty())
                throw errorAt(file, position.line, "規則に空の位置があります");
            std::vector<Pattern> alternatives;
            const bool first = rule.positions.empty();
            // A position is either one pattern or a list of alternative patterns.
            if (position.items[0].isList && !position.items[0].items.empty() && position.items[0].items[0].isList) {
                for (const SExpr &alt : position.items)
                    alternatives.push_back(readPattern(alt, g, file, first));
            } else {
                alternatives.push_back(readPattern(position, g, file, first));
            }
            rule.positions.push_back(std::move(alternatives));
        }
        if (rule.positions.size() < 2)
            throw errorAt(file, r.line, "規則には位置が二つ以上要ります");
        rules.push_back(std::move(rule));
    }
    return rules;
}

ConnectionTable compileConnections(const Grammar &g, const std::vector<Rule> &rules)
{
    ConnectionTable t;
    // The distinct patterns and named words, sorted: rules repeat them thousands of times, so
    // they are gathered through a hash before the sort.
    struct PatternHash {
        // Mixes the same four fields that operator== compares, so equal patterns hash alike;
        // collisions are settled by that operator.
        std::size_t operator()(const Pattern &p) const
        {
            const std::hash<std::string> h;
            return (std::size_t(p.pos) * 0x9E3779B1u) ^ (std::size_t(p.ctype + 1) << 20) ^ h(p.cform) ^ (h(p.word) << 1);
        }
    };
    std::unordered_set<Pattern, PatternHash> seen;
    std::vector<Pattern> patterns;
    for (const Rule &r : rules)
        for (const auto &position : r.positions)
            for (const Pattern &p : position)
                if (seen.insert(p).second) {
                    patterns.push_back(p);
                    // Patterns that differ only in conjugation add the same pair again, which is
                    // why the list is sorted and made unique below.
                    if (!p.word.empty())
                        t.lexical.emplace_back(p.pos, p.word);
                }
    // From here a pattern's index is its identity: it picks the signature bit and the
    // patternClasses entry, and classesOf finds it again by binary search. The vector must not be
    // reordered or added to afterwards.
    std::sort(patterns.begin(), patterns.end());
    std::sort(t.lexical.begin(), t.lexical.end());
    t.lexical.erase(std::unique(t.lexical.begin(), t.lexical.end()), t.lexical.end());

    // Every key a morpheme can have: part of speech, conjugation, and a word some rule names.
    const int compound = g.dialect == Dialect::Juman ? g.findPos({kCompoundPosName}) : -1;
    for (int p = 0; p < static_cast<int>(g.pos.size()); ++p) {
        if (p == compound) {
            compoundKeys(p, t, patterns, g);
            continue;
        }
        // The empty word stands for every morpheme whose word no rule names, so each part of
        // speech keeps a general key beside its lexical ones.
        std::vector<std::string> words{""};
        for (const auto &[lp, w] : t.lexical)
            if (g.within(p, lp))
                words.push_back(w);
        // A word named under both a part of speech and one above it arrives twice, and would
        // otherwise produce duplicate keys.
        std::sort(words.begin(), words.end());
        words.erase(std::unique(words.begin(), words.end()), words.end());
        for (const std::string &w : words) {
            if (!g.pos[std::size_t(p)].conjugates) {
                t.keys.push_back(ClassKey{p, -1, -1, w});
                continue;
            }
            // One key for each combination of word, type and form: 3 words with types of 4 and 5
            // forms give 3 * 9 = 27 keys.
            for (int ct : g.ctypesFor(p))
                for (int cf = 0; cf < static_cast<int>(g.ctypes[std::size_t(ct)].forms.size()); ++cf)
                    t.keys.push_back(ClassKey{p, ct, cf, w});
        }
    }

    // Keys that match the same patterns share a class.
    std::vector<std::vector<bool>> within(g.pos.size(), std::vector<bool>(g.pos.size()));
    // Tabulated once because matches asks this for many pairs of key and pattern.
    for (std::size_t a = 0; a < g.pos.size(); ++a)
        for (std::size_t b = 0; b < g.pos.size(); ++b)
            within[a][b] = g.within(static_cast<int>(a), static_cast<int>(b));
    // A key's signature: one bit for each pattern it matches.
    using Signature = std::vector<std::uint64_t>;
    struct SignatureHash {
        std::size_t operator()(const Signature &s) const
        {
            std::uint64_t h = 0x9E3779B97F4A7C15ull;
            for (const std::uint64_t w : s)
                h = (h ^ w) * 0x100000001B3ull;
            return static_cast<std::size_t>(h ^ (h >> 29));
        }
    };
    std::unordered_map<Signature, int, SignatureHash> classOf;
    std::vector<std::vector<int>> patternClasses(patterns.size());
    // A pattern can only match keys at or below its part of speech: each part of speech
    // lists the patterns worth trying.
    std::vector<std::vector<std::size_t>> candidates(g.pos.size());
    for (std::size_t i = 0; i < patterns.size(); ++i)
        for (std::size_t q = 0; q < g.pos.size(); ++q)
            if (patterns[i].pos < 0 || within[q][std::size_t(patterns[i].pos)])
                candidates[q].push_back(i);
    // Rounded up to whole 64-bit words: 65 patterns take 2 words, and pattern 70 would be word 1,
    // bit 6.
    Signature signature((patterns.size() + 63) / 64);
    for (const ClassKey &k : t.keys) {
        // The buffer is shared by all keys, so bits left from the previous key would put this one
        // in the wrong class.
        std::fill(signature.begin(), signature.end(), 0);
        for (const std::size_t i : candidates[std::size_t(k.pos)])
            if (matches(patterns[i], k, g, within))
                signature[i / 64] |= std::uint64_t(1) << (i % 64);
        // The current count is offered as the new class number and is stored only if the signature
        // is new. Classes are thus numbered from 0 without gaps, in the order of their first key.
        auto [it, added] = classOf.emplace(signature, t.classCount);
        if (added) {
            // Done only for a new class, so a pattern lists each class once. One key can speak for
            // the whole class, since its members match the same patterns.
            for (std::size_t i = 0; i < patterns.size(); ++i)
                if (signature[i / 64] >> (i % 64) & 1)
                    patternClasses[i].push_back(t.classCount);
            ++t.classCount;
        }
        // Pushed once for each key, which keeps keyClass parallel to keys.
        t.keyClass.push_back(it->second);
    }
    auto classOfPos = [&](const std::string &marker) {
        const int p = g.findPos({marker});
        // Takes the first key without a word, so a rule that names a word under the marker does
        // not change the class chosen.
        for (std::size_t i = 0; i < t.keys.size(); ++i)
            if (t.keys[i].pos == p && t.keys[i].word.empty())
                return t.keyClass[i];
        return 0;
    };
    t.bosClass = classOfPos(kSentenceStart);
    t.eosClass = classOfPos(kSentenceEnd);

    const std::size_t n = std::size_t(t.classCount);
    // Pairs that no two-position rule covers keep this value.
    t.matrix.assign(n * n, kNoRule);
    auto classesOf = [&](const std::vector<Pattern> &alternatives) {
        std::vector<int> out;
        for (const Pattern &p : alternatives) {
            // The search always lands on the pattern itself, because every pattern of these rules
            // was gathered above.
            const auto at = std::lower_bound(patterns.begin(), patterns.end(), p) - patterns.begin();
            // Two alternatives may share a class, which then appears twice; the repeat merely
            // writes the same cost again.
            out.insert(out.end(), patternClasses[std::size_t(at)].begin(), patternClasses[std::size_t(at)].end());
        }
        return out;
    };
    // Keyed by first, middle and next class, so a later rule replaces an earlier cost and the
    // triples come out in ascending order.
    std::map<std::tuple<int, int, int>, std::int16_t> triples;
    for (const Rule &r : rules) {
        if (r.positions.size() == 3) {
            const auto cost = static_cast<std::int16_t>(r.cost); // bounded where it was read
            for (int a : classesOf(r.positions[0]))
                for (int b : classesOf(r.positions[1]))
                    for (int c : classesOf(r.positions[2]))
                        triples[{a, b, c}] = cost;
            // Three-position rules leave the matrix alone, so the pair costs stay as the
            // two-position rules set them.
            continue;
        }
        if (r.positions.size() != 2) {
            ++t.longerRules;
            continue;
        }
        // JUMAN: 0 forbids a pair, and costs count ten times (its word weights have one decimal).
        // Both fit the table: readConnectRules bounded them.
        const int scaled = g.dialect == Dialect::Juman ? (r.cost == 0 ? -1 : r.cost * 10) : r.cost;
        // A JUMAN cost of 3 becomes 30 and 0 becomes -1, the value of kNoConnect; in the other
        // dialect -1 is already written that way in the rule.
        const auto cost = static_cast<std::int16_t>(scaled);
        const std::vector<int> left = classesOf(r.positions[0]);
        const std::vector<int> right = classesOf(r.positions[1]);
        // The row is the next class: with n = 4, left class 1 and right class 2 fall at 2 * 4 + 1
        // = 9. Rules are applied in the order given, which is what lets a later one override.
        for (int a : left)
            for (int b : right)
                t.matrix[std::size_t(b) * n + std::size_t(a)] = cost;
    }
    for (const auto &[key, cost] : triples)
        t.triples.push_back({static_cast<std::uint16_t>(std::get<0>(key)), static_cast<std::uint16_t>(std::get<1>(key)),
                             static_cast<std::uint16_t>(std::get<2>(key)), cost});
    return t;
}

} // namespace bf
