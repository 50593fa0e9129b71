/*
 * Parses parenthesised lists and atoms from text, one top-level item per call, without recursion.
 * Open lists wait on a stack in `m_pending`; when one closes, its items are copied into block
 * storage and the list points there. Atoms are views of the source text, or of kept strings where
 * escapes had to be removed. Results therefore depend on both the text and the reader's storage
 * staying alive.
 */
#include "SExpr.h"

#include "Errors.h"
#include "Files.h"

#include <algorithm>

namespace bf {
namespace {

constexpr std::size_t kBlockItems = 4096;

// What each byte is to the reader, as a table: it looks at every byte of a dictionary.
enum ByteClass : unsigned char { Plain, EndsAtom, Backslash };
// Entries not set here stay zero, which is Plain, so bytes from 0x80 up, as in Japanese text, are
// ordinary atom characters.
struct ByteClasses {
    ByteClass of[256] = {};
    constexpr ByteClasses()
    {
        for (const char c : {'(', ')', ';', '"', ' ', '\t', '\n', '\r'})
            of[static_cast<unsigned char>(c)] = EndsAtom;
        of[static_cast<unsigned char>('\\')] = Backslash;
    }
};
constexpr ByteClasses kClasses;

// What a byte starts between items. A CR ends a line unless an LF follows it: files with
// CR LF, LF and CR alone are numbered alike.
enum Start : unsigned char { AtomStart, Blank, LineEnd, CarriageReturn, Comment, Open, Close, Quote };
// Zero is AtomStart here, so any byte not listed begins an atom, a backslash included.
struct Starts {
    Start of[256] = {};
    constexpr Starts()
    {
        for (const char c : {' ', '\t', '\f', '\v'})
            of[static_cast<unsigned char>(c)] = Blank;
        of[static_cast<unsigned char>('\n')] = LineEnd;
        of[static_cast<unsigned char>('\r')] = CarriageReturn;
        of[static_cast<unsigned char>(';')] = Comment;
        of[static_cast<unsigned char>('(')] = Open;
        of[static_cast<unsigned char>(')')] = Close;
        of[static_cast<unsigned char>('"')] = Quote;
    }
};
constexpr Starts kStarts;

ByteClass classOf(char d)
{
    return kClasses.of[static_cast<unsigned char>(d)];
}

bool endsAtom(char d)
{
    return classOf(d) == EndsAtom;
}

// True when the byte at `i` ends a line: an LF, or a CR no LF follows.
bool endsLine(std::string_view text, std::size_t i)
{
    // In CR LF only the LF counts, so the pair advances the line number once.
    return text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
}

} // namespace

// An empty list, or one that begins with another list, gives an empty view.
std::string_view SExpr::head() const
{
    if (!isList)
        return atom;
    if (!items.empty() && items.front().isAtom())
        return items.front().atom;
    return std::string_view();
}

const SExpr *SExprReader::store(const SExpr *items, std::size_t n)
{
    // A list's items go into one block; a block that cannot hold them all is left for the next.
    while (m_block < m_blocks.size() && m_used + n > m_blockSizes[m_block]) {
        ++m_block;
        m_used = 0;
    }
    if (m_block == m_blocks.size()) {
        // A list longer than the usual block gets a block of exactly its own size.
        const std::size_t size = std::max(kBlockItems, n);
        m_blocks.push_back(std::make_unique<SExpr[]>(size));
        m_blockSizes.push_back(size);
        m_used = 0;
    }
    SExpr *at = m_blocks[m_block].get() + m_used;
    std::copy(items, items + n, at);
    m_used += n;
    return at;
}

std::string_view SExprReader::keep(std::string text)
{
    // The returned view points into the stored string, so adding later ones must not move those
    // already held; short strings can keep their characters inside the object itself.
    m_kept.push_back(std::move(text));
    return m_kept.back();
}

void SExprReader::forget()
{
    // Blocks are kept for reuse rather than freed, so items read earlier will be overwritten and
    // must no longer be used. The position in the text does not change.
    m_block = 0;
    m_used = 0;
    m_kept.clear();
}

bool SExprReader::next(SExpr &result)
{
    const std::string_view text = m_text;
    const std::size_t n = text.size();
    // Position and line are references to members, so the next call resumes where this one stops.
    std::size_t &i = m_at;
    int &line = m_line;
    m_pending.clear();
    m_open.clear();
    while (i < n) {
        if (m_open.empty() && !m_pending.empty())
            break; // one whole top-level item
        switch (kStarts.of[static_cast<unsigned char>(text[i])]) {
        case LineEnd:
            ++line;
            ++i;
            break;
        case CarriageReturn:
            if (endsLine(text, i))
                ++line;
            ++i;
            break;
        case Blank:
            ++i;
            break;
        case Comment:
            while (i < n && text[i] != '\n' && text[i] != '\r')
                ++i;
            // The line end is left unread so that the main loop counts it.
            break;
        case Open: {
            SExpr list;
            list.isList = true;
            list.line = line;
            m_pending.push_back(list);
            // The size after the push is the index where the list's first item will land; the list
            // itself sits one before it.
            m_open.push_back(m_pending.size());
            ++i;
            break;
        }
        case Close: {
            if (m_open.empty())
                throw ParseError(line, "「)」に対応する「(」がありません");
            // The list is complete: its items move to storage, the list keeps their place.
            const std::size_t first = m_open.back();
            // For "(a (b c))" the stack holds five entries at the first ")", and `first` is 3: b
            // and c move to storage and three entries remain. At the second ")" `first` is 1, and
            // only the outer list is left.
            m_open.pop_back();
            SExpr &list = m_pending[first - 1];
            list.items.m_size = m_pending.size() - first;
            list.items.m_data = list.items.m_size == 0 ? nullptr : store(m_pending.data() + first, list.items.m_size);
            m_pending.resize(first);
            ++i;
            break;
        }
        case Quote: {
            SExpr atom;
            atom.line = line;
            const std::size_t start = ++i;
            std::string unescaped;
            bool escaped = false;
            for (;;) {
                if (i >= n)
                    throw ParseError(atom.line, "文字列を閉じる「\"」がありません");
                if (text[i] == '"')
                    break;
                if (text[i] == '\\' && i + 1 < n) {
                    // Text is copied only from the first backslash on; a string without escapes
                    // stays a view of the source. In "a\"b" the copy starts as a, then takes the
                    // quote as a plain character.
                    if (!escaped)
                        unescaped.assign(text.substr(start, i - start));
                    escaped = true;
                    ++i;
                }
                // A string may run over several lines; they are counted here, while the atom keeps
                // the line of its opening quote.
                if (endsLine(text, i))
                    ++line;
                if (escaped)
                    unescaped += text[i];
                ++i;
            }
            atom.atom = escaped ? keep(std::move(unescaped)) : text.substr(start, i - start);
            ++i;
            m_pending.push_back(atom);
            break;
        }
        case AtomStart: {
            SExpr atom;
            atom.line = line;
            const std::size_t start = i;
            while (i < n && classOf(text[i]) == Plain)
                ++i;
            if (i < n && text[i] == '\\') {
                // "\;", "\"" and the like stand for the character itself.
                std::string unescaped(text.substr(start, i - start));
                while (i < n) {
                    const char d = text[i];
                    if (d == '\\' && i + 1 < n) {
                        // The escaped byte is taken without looking at its class, so a\;b is the
                        // single atom a;b and no comment starts. A backslash that is the very last
                        // byte stands for itself.
                        unescaped += text[i + 1];
                        i += 2;
                        continue;
                    }
                    if (endsAtom(d))
                        break;
                    unescaped += d;
                    ++i;
                }
                atom.atom = keep(std::move(unescaped));
            } else {
                atom.atom = text.substr(start, i - start);
            }
            m_pending.push_back(atom);
            break;
        }
        }
    }
    // The text ended inside a list. The innermost open one is reported, by the line of its "(".
    if (!m_open.empty())
        throw ParseError(m_pending[m_open.back() - 1].line, "「(」に対応する「)」がありません");
    // Only blanks and comments were left; `result` is not touched.
    if (m_pending.empty())
        return false;
    result = m_pending.front();
    return true;
}

// The reader holds a view of the member `m_text`, not of the parameter, so `m_text` has to be
// initialised first. forget is not called between items, which keeps the storage of earlier ones
// intact.
SExprDocument::SExprDocument(std::string text) : m_text(std::move(text)), m_reader(m_text)
{
    SExpr item;
    while (m_reader.next(item))
        m_items.push_back(item);
}

SExprDocument readListFile(const std::string &file)
{
    try {
        return SExprDocument(readText(file));
    } catch (const ParseError &e) {
        // A ParseError carries only a line; the file name is added here, where it is known.
        throw errorAt(file, e.line(), e.what());
    }
}

} // namespace bf
