/*
 * Puts text that several threads finish in any order back into run order. The constructor picks
 * where it goes: straight to /dev/null, to a nameless spool, to a ".part" file, or, when m_fd
 * stays -1, nowhere until the end. done and partly share m_next and m_waiting under m_lock, which
 * write relies on its callers to hold. finish takes no lock, so it must come after the last of
 * those calls.
 */
#include "RunWriter.h"

#include "core/Errors.h"
#include "core/Files.h"
#include "core/MappedFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <sys/sendfile.h>
#include <sys/stat.h>
#include <memory>
#include <unistd.h>

namespace bf {
namespace {

// Compares device numbers, not names, so the null device is recognised however standard output was
// opened on it.
bool isNullDevice(int fd)
{
    struct stat out, null;
    return ::fstat(fd, &out) == 0 && S_ISCHR(out.st_mode) && ::stat("/dev/null", &null) == 0 &&
           S_ISCHR(null.st_mode) && out.st_rdev == null.st_rdev;
}

} // namespace

RunWriter::RunWriter(const std::string &path, std::size_t runs) : m_path(path), m_waiting(runs)
{
    if (path.empty()) {
        if (isNullDevice(STDOUT_FILENO)) {
            // Nothing is kept of it, so nothing half-written can be: no need to wait.
            m_fd = STDOUT_FILENO;
            m_discarded = true;
            return;
        }
        const char *dir = std::getenv("TMPDIR");
        // O_TMPFILE takes a directory and makes a file without a name, which vanishes when closed.
        // A failure is not thrown: m_fd stays -1, and the runs are kept in m_waiting.
        m_fd = ::open(dir && *dir ? dir : "/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
        m_spool = m_fd >= 0;
        return;
    }
    m_temp = path + ".part";
    m_fd = ::open(m_temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (m_fd < 0)
        throw ToolError(m_temp + ": " + cannotWrite(errno));
    MappedFile::removeWhenCutShort(m_temp.c_str());
}

RunWriter::~RunWriter()
{
    // The descriptor is the process's own standard output, so it is not closed here.
    if (m_discarded)
        return;
    if (m_spool) {
        ::close(m_fd);
        return;
    }
    // finish sets m_fd to -1 before it closes, so this runs only when finish was not reached.
    if (m_fd >= 0) { // not finished: nothing is left under either name
        MappedFile::removeWhenCutShort(nullptr);
        ::close(m_fd);
        ::unlink(m_temp.c_str());
    }
}

void RunWriter::write(const OutputText &text)
{
    const std::string_view bytes = text.view();
    // The system may take fewer bytes than offered: of 10 with 4 taken, the next call offers the 6
    // from at = 4.
    for (std::size_t at = 0; at < bytes.size();) {
        const ssize_t n = ::write(m_fd, bytes.data() + at, bytes.size() - at);
        if (n < 0 && errno == EINTR)
            continue;
        // A return of 0 sets no errno, so EIO stands in for the reason.
        if (n <= 0) // the system's reason (ディスクに空きがありません) is what the user needs
            throw ToolError((m_spool || m_discarded ? std::string("standard output") : m_temp) + ": " +
                            cannotWrite(n < 0 ? errno : EIO));
        at += std::size_t(n);
    }
}

void RunWriter::done(std::size_t run, OutputText &text)
{
    const std::lock_guard<std::mutex> lock(m_lock);
    // With three runs, if run 2 ends first it is parked; run 0 is written, then run 1, and the
    // loop below writes run 2 and leaves m_next at 3.
    if (m_fd >= 0 && run == m_next) {
        write(text);
        text.clear();
        ++m_next;
    } else {
        m_waiting[run] = std::move(text);
        text = OutputText();
        if (m_fd < 0)
            return; // standard output without a temporary file: all at the end
    }
    while (m_next < m_waiting.size() && m_waiting[m_next]) {
        write(*m_waiting[m_next]);
        m_waiting[m_next].reset();
        ++m_next;
    }
}

void RunWriter::partly(std::size_t run, OutputText &text)
{
    // m_next is not advanced, so the rest of this run still goes out before the next one.
    const std::lock_guard<std::mutex> lock(m_lock);
    if (m_fd >= 0 && run == m_next) {
        write(text);
        text.clear();
    }
}

void RunWriter::copySpoolToStdout()
{
    // The kernel moves the pages itself where it can (to a pipe, a file or /dev/null), which
    // spares a copy through this process of all of the analysis.
    std::cout.flush();
    // sendfile reads from this offset and advances it, leaving the file's own position alone.
    off_t from = 0;
    for (;;) {
        const ssize_t n = ::sendfile(STDOUT_FILENO, m_fd, &from, 1 << 30);
        if (n < 0 && errno == EINTR)
            continue;
        if (n == 0)
            return;
        if (n < 0) {
            if (errno == EINVAL || errno == ENOSYS)
                break; // standard output the kernel cannot send to: copied the plain way
            throw ToolError("standard output: " + cannotWrite(errno));
        }
    }
    std::unique_ptr<char[]> buffer(new char[1 << 20]);
    // Resumes after what sendfile already sent, so nothing is output twice.
    if (::lseek(m_fd, from, SEEK_SET) != from)
        throw ToolError("standard output: " + cannotWrite(errno));
    for (;;) {
        const ssize_t n = ::read(m_fd, buffer.get(), 1 << 20);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw ToolError("standard output: " + cannotWrite(errno));
        if (n == 0)
            return;
        writeStdout(std::vector<std::string_view>{std::string_view(buffer.get(), std::size_t(n))});
    }
}

void RunWriter::finish()
{
    if (m_discarded)
        return;
    if (m_spool) {
        copySpoolToStdout();
        return;
    }
    if (m_fd < 0) {
        std::vector<std::string_view> pieces;
        for (const std::optional<OutputText> &o : m_waiting)
            if (o)
                pieces.push_back(o->view());
        writeStdout(pieces);
        return;
    }
    MappedFile::removeWhenCutShort(nullptr);
    const int fd = m_fd;
    // Cleared first, so that the destructor does not close the descriptor again if the lines below
    // throw.
    m_fd = -1;
    if (::close(fd) != 0) {
        // Taken before unlink, which may change errno.
        const std::string why = cannotWrite(errno);
        ::unlink(m_temp.c_str());
        throw ToolError(m_temp + ": " + why);
    }
    if (std::rename(m_temp.c_str(), m_path.c_str()) != 0) {
        const std::string why = cannotWrite(errno);
        ::unlink(m_temp.c_str());
        throw ToolError(m_path + ": " + why);
    }
}

} // namespace bf
