/*
 * Maps a whole file for reading and holds the mapping, not the descriptor, until destruction.
 */
#include "MappedFile.h"

#include "core/Errors.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bf {

MappedFile::MappedFile(const std::string &path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw ToolError(path + ": " + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        // Saved before the close, which may change errno.
        const std::string why = std::strerror(errno);
        ::close(fd);
        throw ToolError(path + ": " + why);
    }
    m_size = static_cast<std::size_t>(st.st_size);
    // mmap refuses a length of zero, so an empty file keeps a null pointer and gives an empty
    // view.
    if (m_size > 0) {
        void *p = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (p == MAP_FAILED) {
            const std::string why = std::strerror(errno);
            ::close(fd);
            throw ToolError(path + ": " + why);
        }
        // The mapping stays valid once the descriptor is closed.
        m_data = static_cast<const char *>(p);
    }
    ::close(fd);
}

MappedFile::~MappedFile()
{
    if (m_data)
        ::munmap(const_cast<char *>(m_data), m_size);
}

} // namespace bf
