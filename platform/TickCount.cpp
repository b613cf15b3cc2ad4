// The tick count fold over a monotonic clock.
#include "platform/TickCount.h"

#include <chrono>

namespace vek {

std::int32_t FoldTickCount(std::int32_t tick) {
    const std::int64_t t = tick;
    return static_cast<std::int32_t>(t < 0 ? t + 2147483647 - 1073741823 : t - 1073741823);
}

MonotonicTickCount::MonotonicTickCount(Clock milliseconds)
    : milliseconds_(std::move(milliseconds)) {
    if (!milliseconds_) {
        milliseconds_ = [] {
            return std::chrono::duration_cast<std::chrono::milliseconds>(
                       std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
    }
}

std::int32_t MonotonicTickCount::Now() const {
    // The low 32 bits, read as signed, as the platform tick is.
    const auto low = static_cast<std::uint32_t>(static_cast<std::uint64_t>(milliseconds_()));
    return FoldTickCount(static_cast<std::int32_t>(low));
}

}  // namespace vek
