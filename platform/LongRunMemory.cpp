// The allocator's threshold for blocks of their own, fixed; free pages handed back.
#include "platform/LongRunMemory.h"

#include <cstdlib>  // tells which C library this is

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vek {

void KeepLargeBlocksMapped() {
#if defined(__GLIBC__)
    // Setting it at all keeps glibc from moving it afterwards; 128 KB is its starting value.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

bool ReturnFreeMemory() {
#if defined(__GLIBC__)
    return malloc_trim(0) != 0;
#else
    return false;
#endif
}

FreeMemoryReturner::FreeMemoryReturner(std::chrono::milliseconds period)
    : period_(period), thread_([this] { Run(); }) {}

FreeMemoryReturner::~FreeMemoryReturner() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

std::uint64_t FreeMemoryReturner::Rounds() const {
    const std::lock_guard lock(mutex_);
    return rounds_;
}

void FreeMemoryReturner::Run() {
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, period_, [this] { return stopping_; })) {
        lock.unlock();
        ReturnFreeMemory();
        lock.lock();
        ++rounds_;
    }
}

}  // namespace vek
