// The list notation of the rule files and dictionaries: atoms, "quoted strings" and
// parenthesised lists; ";" starts a comment except inside a quoted string, and a backslash
// makes the next character part of an atom.
//
// Items are views: an atom points into the text it was read from (or into the reader, when
// a backslash made it differ from the text), a list into the reader's storage. A dictionary
// of tens of megabytes is thus read without an allocation per atom or list.
#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace bf {

struct SExpr;

// The items of a list, side by side in the reader's storage.
class SExprItems {
public:
    const SExpr *begin() const { return m_data; }
    const SExpr *end() const;
    std::size_t size() const { return m_size; }
    bool empty() const { return m_size == 0; }
    const SExpr &operator[](std::size_t i) const;
    const SExpr &front() const { return *m_data; }
    const SExpr &back() const { return (*this)[m_size - 1]; }

private:
    friend class SExprReader;
    const SExpr *m_data = nullptr;
    std::size_t m_size = 0;
};

struct SExpr {
    bool isList = false;
    std::string_view atom; // UTF-8
    SExprItems items;      // when a list
    int line = 0;          // where it starts in its file

    bool isAtom() const { return !isList; }
    // The atom, or the first atom of a list; empty otherwise.
    std::string_view head() const;
};

inline const SExpr *SExprItems::end() const { return m_data + m_size; }
inline const SExpr &SExprItems::operator[](std::size_t i) const { return m_data[i]; }

// Reads a text's top-level items one at a time. An item stays valid while the reader lives
// and until forget() is called; the text must outlive the reader. Throws ParseError on
// unbalanced parentheses or an unterminated string.
class SExprReader {
public:
    explicit SExprReader(std::string_view text) : m_text(text) {}
    SExprReader(const SExprReader &) = delete;
    SExprReader &operator=(const SExprReader &) = delete;

    // The next top-level item; false at the end of the text.
    bool next(SExpr &item);
    // The items read so far are no longer needed: their storage is used again.
    void forget();

private:
    // Copies `n` finished items into storage that never moves; returns where they lie.
    const SExpr *store(const SExpr *items, std::size_t n);
    std::string_view keep(std::string text);

    std::string_view m_text;
    std::size_t m_at = 0;
    int m_line = 1;
    std::vector<SExpr> m_pending;             // the items of the lists still open
    std::vector<std::size_t> m_open;          // where each open list's items start in m_pending
    std::vector<std::unique_ptr<SExpr[]>> m_blocks;
    std::vector<std::size_t> m_blockSizes;
    std::size_t m_block = 0, m_used = 0;      // the block being filled and how far
    std::deque<std::string> m_kept;           // atoms that a backslash changed
};

// Every top-level item of a text, with the text and the storage they point into. Neither
// copied nor moved: made in place, as readListFile returns it.
class SExprDocument {
public:
    explicit SExprDocument(std::string text);
    SExprDocument(const SExprDocument &) = delete;
    SExprDocument &operator=(const SExprDocument &) = delete;

    std::vector<SExpr>::const_iterator begin() const { return m_items.begin(); }
    std::vector<SExpr>::const_iterator end() const { return m_items.end(); }
    std::size_t size() const { return m_items.size(); }
    const SExpr &operator[](std::size_t i) const { return m_items[i]; }

private:
    const std::string m_text;
    SExprReader m_reader;
    std::vector<SExpr> m_items;
};

// A rule file read (UTF-8 or Shift-JIS) and parsed; a fault is a ToolError naming the file
// and line.
SExprDocument readListFile(const std::string &file);

} // namespace bf
