// A file's bytes without copying them: a regular file is mapped read-only into memory, so
// that the parser's tables load without being parsed and a tool's large input costs no
// copy. Anything else (a pipe, a terminal) is read.
//
// A mapped file cut short while it is read (a copy over it, a disk error) raises SIGBUS where
// the missing bytes are touched; once reportCutShort has been called, that ends the program
// with "TOOL: FILE: cut short while it was read" and exit code 1 instead of a crash.
#pragma once

#include <string>
#include <string_view>

namespace bf {

class MappedFile {
public:
    // "-" is standard input. Throws ToolError naming the file when it cannot be read.
    explicit MappedFile(const std::string &path);
    ~MappedFile();
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    std::string_view bytes() const { return m_data ? std::string_view(m_data, m_size) : std::string_view(m_read); }

    // The bytes from `from` to `to` will not be read again soon: the whole pages among them
    // leave this process's memory (a mapping only; they are read again from the file if
    // they are touched after all). A large input then never lies in memory whole.
    void release(std::size_t from, std::size_t to) const;

    // Installs the handler of SIGBUS for the files mapped from then on; `tool` names the program
    // in the message (a string that lives as long as the program).
    static void reportCutShort(const char *tool);
    // A file the handler removes before it ends the program (a product half written), or
    // nullptr for none; the string must live until it is replaced.
    static void removeWhenCutShort(const char *path);

private:
    std::string m_name;           // as the message names it
    int m_guard = -1;             // its place among the mappings the handler knows
    const char *m_data = nullptr; // the mapping, when there is one
    std::size_t m_size = 0;
    std::string m_read;           // what was read, otherwise
};

} // namespace bf
