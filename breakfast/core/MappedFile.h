// A file's bytes without copying them: a regular file is mapped read-only into memory, so
// that the parser's tables load without being parsed and a tool's large input costs no
// copy. Anything else (a pipe, a terminal) is read.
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

private:
    const char *m_data = nullptr; // the mapping, when there is one
    std::size_t m_size = 0;
    std::string m_read;           // what was read, otherwise
};

} // namespace bf
