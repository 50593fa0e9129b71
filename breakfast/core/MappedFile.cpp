#include "MappedFile.h"

#include <cstdint>

#include "Errors.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace bf {
namespace {

// The mappings the SIGBUS handler knows. It runs on the thread that touched the missing
// bytes, perhaps while another thread maps or unmaps a file: each place is claimed, filled and
// only then published by its start, and emptied in the reverse order.
struct Guarded {
    std::atomic<bool> claimed{false};
    std::atomic<const char *> begin{nullptr};
    std::size_t size = 0;
    const char *name = nullptr;
};
constexpr int kGuarded = 32;
Guarded g_guarded[kGuarded];
std::atomic<const char *> g_tool{nullptr};
std::atomic<const char *> g_halfWritten{nullptr};

// Only async-signal-safe calls from here to the end of the handler.
void say(const char *s)
{
    std::size_t n = 0;
    while (s[n])
        ++n;
    while (n > 0) {
        const ssize_t w = ::write(STDERR_FILENO, s, n);
        if (w <= 0)
            return;
        s += w;
        n -= std::size_t(w);
    }
}

void onBusError(int, siginfo_t *info, void *)
{
    const char *at = static_cast<const char *>(info->si_addr);
    for (Guarded &g : g_guarded) {
        const char *begin = g.begin.load(std::memory_order_acquire);
        if (begin && at >= begin && at < begin + g.size) {
            say(g_tool.load());
            say(": ");
            say(g.name);
            say(": 読んでいる間にファイルが短くなりました\n");
            if (const char *product = g_halfWritten.load())
                ::unlink(product);
            ::_exit(1);
        }
    }
    // Not one of the mappings: the fault is what it seems. Taken again with the default action.
    ::signal(SIGBUS, SIG_DFL);
}

int guard(const char *begin, std::size_t size, const char *name)
{
    if (!g_tool.load())
        return -1;
    for (int i = 0; i < kGuarded; ++i) {
        bool free = false;
        if (g_guarded[i].claimed.compare_exchange_strong(free, true)) {
            g_guarded[i].size = size;
            g_guarded[i].name = name;
            g_guarded[i].begin.store(begin, std::memory_order_release);
            return i;
        }
    }
    return -1; // too many at once: this one crashes as it would have
}

void unguard(int i)
{
    if (i < 0)
        return;
    g_guarded[i].begin.store(nullptr, std::memory_order_release);
    g_guarded[i].claimed.store(false);
}

} // namespace

void MappedFile::removeWhenCutShort(const char *path)
{
    g_halfWritten.store(path);
}

void MappedFile::reportCutShort(const char *tool)
{
    g_tool.store(tool);
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, nullptr);
}

MappedFile::MappedFile(const std::string &path)
{
    const bool standardInput = path == "-";
    const std::string name = standardInput ? std::string("standard input") : path;
    const int fd = standardInput ? STDIN_FILENO : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw ToolError(name + ": " + cannotRead(errno));
    auto fail = [&](const std::string &why) {
        if (!standardInput)
            ::close(fd);
        throw ToolError(name + ": " + why);
    };
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        fail(cannotRead(errno));
    // Standard input is mapped only when it is a whole file not yet read from.
    const bool mappable = S_ISREG(st.st_mode) && (!standardInput || ::lseek(fd, 0, SEEK_CUR) == 0);
    if (mappable) {
        m_size = static_cast<std::size_t>(st.st_size);
        if (m_size > 0) {
            void *p = ::mmap(nullptr, m_size, PROT_READ, MAP_PRIVATE, fd, 0);
            if (p == MAP_FAILED)
                fail(cannotRead(errno));
            m_data = static_cast<const char *>(p);
            m_name = name;
            m_guard = guard(m_data, m_size, m_name.c_str());
        }
    } else {
        char buffer[1 << 16];
        for (;;) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0)
                fail(cannotRead(errno));
            if (n == 0)
                break;
            m_read.append(buffer, static_cast<std::size_t>(n));
        }
    }
    if (!standardInput)
        ::close(fd);
}

void MappedFile::release(std::size_t from, std::size_t to) const
{
    if (!m_data || from >= to || to > m_size)
        return;
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(m_data);
    const std::uintptr_t first = (start + from + page - 1) / page * page, last = (start + to) / page * page;
    if (first < last)
        ::madvise(reinterpret_cast<void *>(first), last - first, MADV_DONTNEED);
}

MappedFile::~MappedFile()
{
    unguard(m_guard);
    if (m_data)
        ::munmap(const_cast<char *>(m_data), m_size);
}

} // namespace bf
