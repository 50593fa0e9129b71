// The connection rules and the connection classes compiled from them.
//
// A rule is a list of positions and a cost; each position names a part of speech (itself
// or anything below it), optionally a conjugation type and form ("*" for any) and a word.
// Two morphemes that no rule tells apart share a connection class; the connection table
// holds one cost for each ordered pair of classes, a later rule overriding an earlier one.
#pragma once

#include "Grammar.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace bf {

struct Pattern {
    int pos = -1; // -1: any part of speech, 文頭 and 文末 included
    int ctype = -1; // -1: any
    std::string cform; // the form's name; empty: any (a name alone fits every type that has it)
    std::string word;
    bool operator<(const Pattern &o) const;
    bool operator==(const Pattern &o) const;
};

// Sets the conjugation type and form a rule position names ("*" for any) in `p`: a form alone
// fits every type that has it. Throws the error at FILE:LINE when the grammar has no such type
// or form.
void setConjugation(Pattern &p, const std::string &ctype, const std::string &cform, const Grammar &g,
                    const std::string &file, int line);

struct Rule {
    std::vector<std::vector<Pattern>> positions; // each position: its alternatives
    int cost = 0;
    int line = 0;
};

// Hears "file:line: what" of a rule read in a way its writer may not have meant.
using RuleWarning = std::function<void(const std::string &)>;

// The rules of the grammar's dialect (JumanConnect.h for JUMAN's).
std::vector<Rule> readConnectRules(const std::string &file, const Grammar &grammar, const RuleWarning &warn = {});

struct ClassKey {
    int pos = -1;
    int ctype = -1;
    int cform = -1;
    std::string word; // empty unless a rule names this word
};

constexpr std::int16_t kNoRule = -2;   // the pair takes the default connection cost
constexpr std::int16_t kNoConnect = -1; // the pair never connects

struct ConnectionTable {
    std::vector<ClassKey> keys;
    std::vector<int> keyClass;                       // the class of each key
    std::vector<std::pair<int, std::string>> lexical; // (part of speech, word) that rules name
    int classCount = 0;
    int bosClass = 0;
    int eosClass = 0;
    // classCount * classCount, next class major: the costs into one class lie together, as the
    // analyzer reads them when it looks at every way into a node.
    std::vector<std::int16_t> matrix;
    // Three-position rules: the cost of `next` after `middle` when `middle` follows `first`,
    // in place of the pair's cost. A later rule overrides an earlier one.
    struct Triple {
        std::uint16_t first, middle, next;
        std::int16_t cost;
    };
    std::vector<Triple> triples;
    int longerRules = 0; // rules of more than three positions (not used)
};

ConnectionTable compileConnections(const Grammar &grammar, const std::vector<Rule> &rules);

} // namespace bf
