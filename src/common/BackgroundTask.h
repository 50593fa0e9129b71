// Work that would hold up the window (decoding, encoding or writing a corpus) done on a
// thread of its own while the caller waits in a local event loop, as the process runner
// waits for a program: the window keeps redrawing and its commands stay live.
#pragma once

#include <functional>

// Runs `job` on another thread and returns once it has finished. The job must touch no
// widget and nothing the window may change meanwhile.
void runInBackground(const std::function<void()> &job);
