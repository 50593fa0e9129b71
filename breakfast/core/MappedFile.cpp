#include "MappedFile.h"

#include "Errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bf {

MappedFile::MappedFile(const std::string &path)
{
    const bool standardInput = path == "-";
    const std::string name = standardInput ? std::string("standard input") : path;
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw ToolError(name + ": " + std::strerror(errno));
    auto fail = [&](const std::string &why) {
        if (!standardInput)
            ::close(fd);
        throw ToolError(name + ": " + why);
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        fail(std::strerror(errno));
    // Standard input is mapped only when it is a whole file not yet read from.
    const bool mappable = S_ISREG(st.st_mode) && (!standardInput || ::lseek(fd, 0, SEEK_CUR) == 0);
    if (mappable) {
        m_size = static_cast<std::size_t>(st.st_size);
        if (m_size > 0) {
            void *p = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (p == MAP_FAILED)
                fail(std::strerror(errno));
            m_data = static_cast<const char *>(p);
        }
    } else {
        char buffer[1 << 16];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                fail("read failed: " + std::string(std::strerror(errno)));
            if (n == 0)
                break;
            m_read.append(buffer, static_cast<std::size_t>(n));
        }
    }
    if (!standardInput)
        ::close(fd);
}

MappedFile::~MappedFile()
{
    if (m_data)
        ::munmap(const_cast<char *>(m_data), m_size);
}

} // namespace bf
