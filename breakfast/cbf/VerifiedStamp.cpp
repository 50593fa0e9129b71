/*
 * Describes the parser's files in a text and compares that with one saved earlier. The constructor
 * looks at the files and builds the sealed text; matches() compares a stored stamp with it byte
 * for byte, without parsing, so the order of the files counts as well. An empty m_text means that
 * a file could not be looked at, and then matches() says no and write() does nothing.
 */
#include "VerifiedStamp.h"

#include "core/SealedFile.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bf {
namespace {

std::uint64_t nanoseconds(const struct timespec &t)
{
    return std::uint64_t(t.tv_sec) * 1000000000u + std::uint64_t(t.tv_nsec);
}

} // namespace

VerifiedStamp::VerifiedStamp(const std::vector<ParserFile> &files)
{
    std::string text = "verified\t1\n";
    for (const ParserFile &f : files) {
        struct stat st {};
        if (::stat(f.path.c_str(), &st) != 0)
            return; // m_text stays empty: no stamp matches
        // Room for five numbers of up to 20 characters, 16 hexadecimal digits and the separators:
        // at most 124 bytes with the final zero. The path, whose length has no such bound, is
        // appended apart.
        char line[200];
        std::snprintf(line, sizeof line, "\t%llu\t%llu\t%lld\t%llu\t%llu\t%016llx\n",
                      static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino),
                      static_cast<long long>(st.st_size), static_cast<unsigned long long>(nanoseconds(st.st_mtim)),
                      static_cast<unsigned long long>(nanoseconds(st.st_ctim)),
                      static_cast<unsigned long long>(f.checksum));
        text += "file\t";
        text += f.path;
        text += line;
    }
    m_text = sealedText(text);
}

bool VerifiedStamp::matches(const std::string &path) const
{
    if (m_text.empty())
        return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // Read one byte more than this stamp holds: a longer file is another stamp.
    std::string read(m_text.size() + 1, '\0');
    std::size_t got = 0;
    for (ssize_t n; got < read.size() && (n = ::read(fd, &read[got], read.size() - got)) != 0;) {
        // An error ends the reading; a stamp read only in part then fails the comparison below.
        if (n < 0)
            break;
        got += std::size_t(n);
    }
    ::close(fd);
    return got == m_text.size() && read.compare(0, got, m_text) == 0;
}

void VerifiedStamp::write(const std::string &path) const
{
    if (m_text.empty())
        return;
    // A name of this process's own, so that analyses started side by side do not write into
    // one another's.
    const std::string temp = path + "." + std::to_string(::getpid()) + ".part";
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return;
    bool ok = true;
    for (std::size_t at = 0; ok && at < m_text.size();) {
        const ssize_t n = ::write(fd, m_text.data() + at, m_text.size() - at);
        ok = n > 0;
        at += ok ? std::size_t(n) : 0;
    }
    // close() comes first in the condition so that the descriptor is closed even after a failed
    // write.
    ok = ::close(fd) == 0 && ok;
    // The rename replaces an older stamp in one step, so a reader finds either the old or the new
    // one, not half of it.
    if (!ok || std::rename(temp.c_str(), path.c_str()) != 0)
        std::remove(temp.c_str());
}

} // namespace bf
