// JUMAN's connection rules: ( (structure ...) (structure ...) [cost] ), a rule spanning as
// many lines as it likes. A structure is (品詞 [細分類 [活用型 [活用形 [語]]]]), `*` for any
// element and the elements left out at the end counting as `*`; each list holds the
// alternatives of its position, and the rule covers every pair of them. A rule without a
// cost costs 10, a cost of 0 forbids the pairs, and a later rule overrides an earlier one.
#pragma once

#include "Connect.h"

namespace bf {

// Throws ToolError "file:line: what" at a malformed rule. Rules that JUMAN reads in a way
// the file hardly means (a word where the cost goes, elements after the cost) are read as
// JUMAN reads them and reported to `warn`.
std::vector<Rule> readJumanConnectRules(const std::string &file, const Grammar &grammar, const RuleWarning &warn);

} // namespace bf
