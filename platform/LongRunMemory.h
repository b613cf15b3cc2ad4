// How the C library's allocator keeps the memory of a program that runs for a whole day.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace vek {

// Gives every large block (a decoded picture, a score sheet read whole) a mapping of its own,
// handed back to the system when it is freed. By default the GNU C library raises that
// threshold to the largest block freed so far, after which pictures decoded on worker threads
// are carved out of the threads' heaps and leave them fragmented: a repeater grew by
// megabytes every few thousand bouts while the memory in use stayed the same. Called once,
// first thing in main; does nothing with another C library.
void KeepLargeBlocksMapped();

// Hands the whole free pages inside the allocator's heaps back to the system; returns whether
// any went back. The heap keeps the blocks freed in its middle otherwise: a burst of long
// strings or a sheet read in small pieces leaves megabytes resident that are no longer used.
// Does nothing with another C library.
bool ReturnFreeMemory();

// Calls ReturnFreeMemory every `period` on a thread of its own, so that the user-interface
// thread never waits for it (only an allocation made while it walks the same heap does).
// Stops, without a last call, when destroyed.
class FreeMemoryReturner {
public:
    explicit FreeMemoryReturner(std::chrono::milliseconds period = std::chrono::seconds(10));
    ~FreeMemoryReturner();
    FreeMemoryReturner(const FreeMemoryReturner&) = delete;
    FreeMemoryReturner& operator=(const FreeMemoryReturner&) = delete;

    // How many times it has run so far.
    std::uint64_t Rounds() const;

private:
    void Run();

    const std::chrono::milliseconds period_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::uint64_t rounds_ = 0;
    std::thread thread_;  // last: started once the rest is ready
};

}  // namespace vek
