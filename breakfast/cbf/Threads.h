// The threads a large text is analysed in.
#pragma once

#include <cstddef>
#include <functional>

namespace bf {

// Runs `work` on the calling thread and on `wanted` - 1 more, and waits for all of them. A
// thread the system cannot start leaves the work to those that did (and standard error says
// so). When one throws, `stop` is called so that the others end early, and the first
// exception is thrown again once all have ended.
void runInThreads(std::size_t wanted, const std::function<void()> &work, const std::function<void()> &stop);

} // namespace bf
