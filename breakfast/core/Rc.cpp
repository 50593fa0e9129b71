/*
 * Reads the resource file as a list of entries and fills one settings object from them. The label
 * at the head of an entry picks the branch, in either language, and each number passes through one
 * range check that reports the file and line. Entries with an unknown label are ignored, so
 * whatever the file leaves out keeps its default.
 */
#include "Rc.h"

#include "Errors.h"
#include "Files.h"
#include "Grammar.h"
#include "Limits.h"
#include "Numbers.h"
#include "SExpr.h"


namespace bf {
namespace {

bool is(std::string_view label, const char *english, const char *japanese)
{
    return label == english || label == japanese;
}

// A cost or weight: a whole number from 0 to `most`; 0 has a meaning for each (no
// weight on that part of the cost, a part of speech that costs nothing, pairs no rule
// covers never connecting).
int number(const SExpr &item, std::int64_t most, const std::string &what, const std::string &file)
{
    if (!item.isAtom())
        throw errorAt(file, item.line, subjectOf(what) + "が数ではありません");
    // The narrowing to int loses nothing as long as `most` itself fits an int.
    return static_cast<int>(wholeNumber(item.atom, 0, most, what, file, item.line));
}

} // namespace

Rc Rc::read(const std::string &file)
{
    const SExprDocument top = readListFile(file);
    Rc rc;
    for (const SExpr &entry : top) {
        if (!entry.isList || entry.items.empty() || !entry.items[0].isAtom())
            continue;
        const std::string_view label = entry.items[0].atom;
        const auto &items = entry.items;
        // Unknown-word parts of speech and part-of-speech costs add up over repeated entries, in
        // file order; for the other settings the last entry wins. One of those written without its
        // value matches no branch and changes nothing.
        if (is(label, "UNKNOWN_POS", "未知語品詞")) {
            for (std::size_t i = 1; i < items.size(); ++i)
                rc.unknownPos.push_back(atomsOf(items[i]));
        } else if (is(label, "DEF_CONN_COST", "未定義連接コスト") && items.size() > 1) {
            rc.defaultConnectionCost = number(items[1], kMaxPosCost, std::string(label), file);
        } else if (is(label, "CONN_WEIGHT", "連接コスト重み") && items.size() > 1) {
            rc.connectionWeight = number(items[1], kMaxWeight, std::string(label), file);
            rc.connectionWeightLine = items[1].line;
        } else if (is(label, "MORPH_WEIGHT", "形態素コスト重み") && items.size() > 1) {
            rc.morphemeWeight = number(items[1], kMaxWeight, std::string(label), file);
            rc.morphemeWeightLine = items[1].line;
        } else if (is(label, "SPACE_POS", "空白品詞") && items.size() > 1) {
            rc.spacePos = atomsOf(items[1]);
        } else if (is(label, "DELIMITER", "区切り文字") && items.size() > 1 && items[1].isAtom()) {
            rc.delimiters = std::string(items[1].atom);
        } else if (is(label, "POS_COST", "品詞コスト")) {
            for (std::size_t i = 1; i < items.size(); ++i) {
                const SExpr &def = items[i];
                if (!def.isList || def.items.size() < 2 || !def.items[0].isList)
                    throw errorAt(file, def.line, "((品詞) コスト) の形で書いてください");
                PosCost c;
                c.path = atomsOf(def.items[0]);
                c.value = number(def.items[1], kMaxPosCost, "品詞コスト", file);
                c.line = def.items[1].line;
                // Only a longer path loses its trailing "*": (特殊 *) becomes the path 特殊, while a
                // lone (*) must survive for the test below, which turns it into `all`.
                if (c.path.size() > 1 && c.path.back() == "*")
                    c.path.pop_back(); // JUMAN's (特殊 *): the part of speech and all below it
                if (c.path.size() == 1 && c.path[0] == "*") {
                    c.all = true;
                    c.path.clear();
                } else if (c.path.size() == 1 && (c.path[0] == "UNKNOWN" || c.path[0] == "未知語")) {
                    // As with `all`, the flag replaces the path, so an empty path has to be read
                    // together with the flags.
                    c.unknown = true;
                    c.path.clear();
                    rc.unknownCostGiven = true;
                }
                rc.posCosts.push_back(c);
            }
        }
    }
    return rc;
}

} // namespace bf
