// What the tools report: a message with the file and line it concerns.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace bf {

class ParseError : public std::runtime_error {
public:
    ParseError(int line, const std::string &message) : std::runtime_error(message), m_line(line) {}
    int line() const { return m_line; }

private:
    int m_line;
};

// A failure of a tool, already phrased for standard error ("file:line: what").
class ToolError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "file:line: message".
ToolError errorAt(const std::string &file, int line, const std::string &message);

// At most `most` bytes of a text for a message, cut at a character and marked "..." when
// cut, line ends and tabs shown as blanks: a message quotes a name, never a whole table.
std::string excerpt(std::string_view text, std::size_t most = 40);

// Why the system refused a file (errno), as a user reads it: the usual reasons in Japanese,
// any other in the system's own words.
std::string systemReason(int err);
// "読めません（reason）" and "書き込めません（reason）", the refusals of a file.
std::string cannotRead(int err);
std::string cannotWrite(int err);

} // namespace bf
