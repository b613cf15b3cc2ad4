// Work that may block (a file on a network mount, a picture to decode) run off the
// user-interface thread, its end handed back to that thread.
#pragma once

#include <functional>

namespace vek {

class WorkerThreads {
public:
    virtual ~WorkerThreads() = default;
    // Runs `work` on a worker thread, then `done` on the thread that made this object, from its
    // event loop (never inside `Run`). `work` must touch nothing of the user-interface thread.
    // Once this object is gone, no `done` runs.
    virtual void Run(std::function<void()> work, std::function<void()> done) = 0;
};

}  // namespace vek
