// What the tools report: a message with the file and line it concerns.
#pragma once

#include <stdexcept>
#include <string>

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

} // namespace bf
