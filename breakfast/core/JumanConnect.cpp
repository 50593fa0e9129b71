#include "JumanConnect.h"

#include "Errors.h"
#include "Files.h"
#include "Limits.h"
#include "Numbers.h"

namespace bf {
namespace {

bool isStructure(const SExpr &s)
{
    if (!s.isList || s.items.empty())
        return false;
    for (const SExpr &e : s.items)
        if (!e.isAtom())
            return false;
    return true;
}

// (品詞 [細分類 [活用型 [活用形 [語]]]]): `*` for any, the elements left out counting as `*`.
Pattern readStructure(const SExpr &s, const Grammar &g, const std::string &file)
{
    if (!isStructure(s))
        throw errorAt(file, s.line, "(品詞 [細分類 [活用型 [活用形 [語]]]]) の形で書いてください");
    if (s.items.size() > 5)
        throw errorAt(file, s.line, "要素は品詞 細分類 活用型 活用形 語の五つまでです");
    auto element = [&](std::size_t i) { return i < s.items.size() ? canonicalName(s.items[i].atom) : std::string("*"); };
    const std::string part = element(0), sub = element(1), ctype = element(2), cform = element(3), word = element(4);
    Pattern p;
    if (part != "*") {
        p.pos = g.findPos({part});
        if (p.pos < 0)
            throw errorAt(file, s.line, "品詞 " + part + " は定義されていません");
        if (sub != "*") {
            p.pos = g.findPos({part, sub});
            if (p.pos < 0)
                throw errorAt(file, s.line, "品詞 " + joinPath({part, sub}) + " は定義されていません");
        }
    } else if (sub != "*") {
        throw errorAt(file, s.line, "細分類 " + sub + " には品詞も書いてください");
    }
    setConjugation(p, ctype, cform, g, file, s.line);
    if (word != "*") {
        if (p.pos < 0)
            throw errorAt(file, s.line, "語 " + word + " には品詞も書いてください");
        p.word = word;
    }
    return p;
}

// One position: the list of its alternative structures. A compound the first position names
// is left, one the second names is entered (Grammar.h).
std::vector<Pattern> readPosition(const SExpr &list, bool first, const Grammar &g, const std::string &file)
{
    if (!list.isList || list.items.empty() || isStructure(list))
        throw errorAt(file, list.line, "((名詞) (動詞)) のように構造のリストを書いてください");
    const int compound = g.findPos({kCompoundPosName});
    std::vector<Pattern> alternatives;
    for (const SExpr &s : list.items) {
        Pattern p = readStructure(s, g, file);
        if (p.pos == compound && !p.word.empty())
            p.word = first ? compoundLeaving(p.word) : compoundEntering(p.word);
        alternatives.push_back(std::move(p));
    }
    return alternatives;
}

bool looksNumeric(std::string_view atom)
{
    return !atom.empty() && ((atom[0] >= '0' && atom[0] <= '9') || atom[0] == '-' || atom[0] == '+');
}

} // namespace

std::vector<Rule> readJumanConnectRules(const std::string &file, const Grammar &g, const RuleWarning &warn)
{
    const SExprDocument top = readListFile(file);
    std::vector<Rule> rules;
    for (const SExpr &r : top) {
        if (!r.isList || r.items.size() < 2)
            throw errorAt(file, r.line, "((構造 ...) (構造 ...) [コスト]) の形で書いてください");
        Rule rule;
        rule.line = r.line;
        rule.cost = 10; // a rule without a cost
        rule.positions.push_back(readPosition(r.items[0], true, g, file));
        rule.positions.push_back(readPosition(r.items[1], false, g, file));
        if (r.items.size() > 2) {
            const SExpr &cost = r.items[2];
            if (cost.isAtom() && looksNumeric(cost.atom)) {
                // Costs count tenfold in the table (the word weights have one decimal).
                rule.cost = static_cast<int>(
                    wholeNumber(cost.atom, 0, kMaxConnectionCost / 10, "連接コスト", file, cost.line));
            } else {
                // JUMAN takes whatever stands there as the cost, and anything but a number
                // as 0: the pairs never connect. A comment that lost its `;` does this.
                rule.cost = 0;
                if (warn)
                    warn(errorAt(file, cost.line,
                                 (cost.isAtom() ? "コストの位置にある " + excerpt(cost.atom) + " を"
                                                : std::string("コストの位置にあるリストを")) +
                                     "、JUMAN と同じく 0 と読みます。これらの組は連接しません")
                             .what());
            }
        }
        if (r.items.size() > 3 && warn)
            warn(errorAt(file, r.items[3].line, "コストより後ろは、JUMAN と同じく読み飛ばします").what());
        rules.push_back(std::move(rule));
    }
    return rules;
}

} // namespace bf
