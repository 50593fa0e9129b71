// A file mapped read-only into memory: the parser's tables load without being parsed.
#pragma once

#include <string>
#include <string_view>

namespace bf {

class MappedFile {
public:
    explicit MappedFile(const std::string &path); // throws ToolError
    ~MappedFile();
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    std::string_view bytes() const { return {m_data, m_size}; }

private:
    const char *m_data = nullptr;
    std::size_t m_size = 0;
};

} // namespace bf
