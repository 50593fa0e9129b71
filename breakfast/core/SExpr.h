// The list notation of the rule files and dictionaries: atoms, "quoted strings" and
// parenthesised lists; ";" starts a comment except inside a quoted string, and a backslash
// makes the next character part of an atom.
#pragma once

#include <string>
#include <vector>

namespace bf {

struct SExpr {
    bool isList = false;
    std::string atom;          // UTF-8
    std::vector<SExpr> items;  // when a list
    int line = 0;              // where it starts in its file

    bool isAtom() const { return !isList; }
    // The atom, or the first atom of a list; empty otherwise.
    const std::string &head() const;
};

// Parses every top-level item of a text; throws ParseError on unbalanced parentheses or an
// unterminated string.
std::vector<SExpr> parseSExprs(const std::string &text);

} // namespace bf
