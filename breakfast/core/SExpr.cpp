#include "SExpr.h"

#include "Errors.h"

namespace bf {
namespace {

bool endsAtom(char d)
{
    return d == '(' || d == ')' || d == ';' || d == '"' || d == ' ' || d == '\t' || d == '\n' || d == '\r';
}

} // namespace

const std::string &SExpr::head() const
{
    static const std::string empty;
    if (!isList)
        return atom;
    if (!items.empty() && items.front().isAtom())
        return items.front().atom;
    return empty;
}

std::vector<SExpr> parseSExprs(const std::string &text)
{
    std::vector<SExpr> top;
    SExprReader reader(text);
    SExpr item;
    while (reader.next(item))
        top.push_back(std::move(item));
    return top;
}

bool SExprReader::next(SExpr &result)
{
    const std::string &text = m_text;
    std::vector<SExpr> top;
    std::vector<SExpr *> stack;
    int &line = m_line;
    const std::size_t n = text.size();
    std::size_t &i = m_at;
    auto place = [&](SExpr item) -> SExpr * {
        std::vector<SExpr> &into = stack.empty() ? top : stack.back()->items;
        into.push_back(std::move(item));
        return &into.back();
    };
    while (i < n) {
        if (stack.empty() && !top.empty())
            break; // one whole top-level item
        const char c = text[i];
        if (c == '\n') {
            ++line;
            ++i;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v') {
            ++i;
        } else if (c == ';') {
            while (i < n && text[i] != '\n')
                ++i;
        } else if (c == '(') {
            SExpr list;
            list.isList = true;
            list.line = line;
            list.items.reserve(4); // most lists of the rules and dictionaries are short
            // Pointers into vectors stay valid: a list is only appended to while it is the
            // innermost open one.
            stack.push_back(place(std::move(list)));
            ++i;
        } else if (c == ')') {
            if (stack.empty())
                throw ParseError(line, "')' without a matching '('");
            stack.pop_back();
            ++i;
        } else if (c == '"') {
            SExpr atom;
            atom.line = line;
            ++i;
            for (;;) {
                if (i >= n)
                    throw ParseError(atom.line, "unterminated string");
                if (text[i] == '"')
                    break;
                if (text[i] == '\\' && i + 1 < n)
                    ++i;
                if (text[i] == '\n')
                    ++line;
                atom.atom += text[i++];
            }
            ++i;
            place(std::move(atom));
        } else {
            SExpr atom;
            atom.line = line;
            // Most atoms have no backslash: they are taken in one piece.
            std::size_t end = i;
            while (end < n && !endsAtom(text[end]) && text[end] != '\\')
                ++end;
            atom.atom.assign(text, i, end - i);
            i = end;
            while (i < n) {
                const char d = text[i];
                if (d == '\\' && i + 1 < n) { // "\;", "\"" and the like stand for the character itself
                    atom.atom += text[i + 1];
                    i += 2;
                    continue;
                }
                if (endsAtom(d))
                    break;
                atom.atom += d;
                ++i;
            }
            place(std::move(atom));
        }
    }
    if (!stack.empty())
        throw ParseError(stack.back()->line, "'(' without a matching ')'");
    if (top.empty())
        return false;
    result = std::move(top.front());
    return true;
}

} // namespace bf
