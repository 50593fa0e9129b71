/*
 * Runs one function on several threads, the caller's included, and carries the first exception
 * back to the caller, since one escaping a std::thread would end the process.
 */
#include "Threads.h"

#include "core/Errors.h"

#include <cstdio>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace bf {

void runInThreads(std::size_t wanted, const std::function<void()> &work, const std::function<void()> &stop)
{
    std::mutex failing;
    std::exception_ptr failure;
    auto guarded = [&] {
        try {
            work();
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failing);
            if (!failure)
                failure = std::current_exception();
            stop();
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the caller is a worker too: 4 wanted makes three threads, 0 or 1 none.
    for (std::size_t t = 1; t < wanted; ++t) {
        try {
            pool.emplace_back(guarded);
        } catch (const std::system_error &e) {
            std::fprintf(stderr, "cbf: スレッドを %zu 個のうち %zu 個しか起動できませんでした（%s）。起動できたもので続けます\n",
                         wanted, pool.size() + 1, bf::systemReason(e.code().value()).c_str());
            break;
        }
    }
    guarded();
    for (std::thread &t : pool)
        t.join();
    // Read without the lock, as every thread has been joined.
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace bf
