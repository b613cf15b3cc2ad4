// Worker threads for blocking work, their results handed back through the Qt event loop.
#pragma once

#include <memory>

#include "base/WorkerThreads.h"

namespace vek {

// At most `maxThreads` threads at a time, each started for the work waiting and ended when
// none is left; further work waits its turn in arrival order. A thread held by a stalled
// mount holds only its own place: the others go on. Nothing waits for the threads, neither
// the destructor nor the end of the program, so a mount that never answers cannot hold the
// program; their work keeps alive what it uses (see `BackgroundPictureLoader`).
class QtWorkerThreads final : public WorkerThreads {
public:
    static constexpr int kDefaultMaxThreads = 4;

    explicit QtWorkerThreads(int maxThreads = kDefaultMaxThreads);
    ~QtWorkerThreads() override;
    QtWorkerThreads(const QtWorkerThreads&) = delete;
    QtWorkerThreads& operator=(const QtWorkerThreads&) = delete;

    void Run(std::function<void()> work, std::function<void()> done) override;

    // Threads running now.
    int Threads() const;

private:
    struct Shared;
    std::shared_ptr<Shared> shared_;
};

}  // namespace vek
