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

// Reads a text's top-level items one at a time, so that a large dictionary never stands
// whole in memory as a tree. Throws ParseError on unbalanced parentheses or an unterminated
// string.
class SExprReader {
public:
    explicit SExprReader(const std::string &text) : m_text(text) {}
    // The next top-level item; false at the end of the text.
    bool next(SExpr &item);

private:
    const std::string &m_text;
    std::size_t m_at = 0;
    int m_line = 1;
};

// Every top-level item of a text.
std::vector<SExpr> parseSExprs(const std::string &text);

} // namespace bf
