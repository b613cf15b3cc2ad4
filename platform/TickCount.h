// `TickCount`: a millisecond tick count with the fold the lamp-box timing compares.
#pragma once

#include <cstdint>
#include <functional>

namespace vek {

// The platform's tick t (milliseconds, read as a signed 32-bit value) folded to
// t + 2147483647 - 1073741823 when t is negative and t - 1073741823 otherwise.
std::int32_t FoldTickCount(std::int32_t tick);

class TickCount {
public:
    virtual ~TickCount() = default;
    virtual std::int32_t Now() const = 0;
};

// Over a monotonic millisecond clock, wrapping at 32 bits as the platform tick does.
class MonotonicTickCount final : public TickCount {
public:
    using Clock = std::function<std::int64_t()>;

    // Without a clock: the system's monotonic clock.
    explicit MonotonicTickCount(Clock milliseconds = {});

    std::int32_t Now() const override;

private:
    Clock milliseconds_;
};

}  // namespace vek
