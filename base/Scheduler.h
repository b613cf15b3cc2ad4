// The clock behind timers and tick counts: one seam, a manual clock for tests.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <unordered_map>
#include <utility>

namespace vek {

class Scheduler {
public:
    using Token = std::uint64_t;

    virtual ~Scheduler() = default;

    // Milliseconds since an arbitrary start, never going back.
    virtual std::int64_t NowMs() const = 0;
    // Calls `fire` once, `delayMs` from now, on the user-interface thread. Tokens are never 0.
    virtual Token After(int delayMs, std::function<void()> fire) = 0;
    // Forgets a call that has not fired yet; unknown tokens are ignored.
    virtual void Cancel(Token token) = 0;
};

// Time moves only when a test says so; due calls fire in time order (then in arming order).
class ManualClock : public Scheduler {
public:
    std::int64_t NowMs() const override { return now_; }
    Token After(int delayMs, std::function<void()> fire) override;
    void Cancel(Token token) override;

    // Moves time on by `ms`, firing every call that falls due on the way, including those
    // armed by the calls themselves.
    void Advance(std::int64_t ms);
    std::size_t Pending() const { return queue_.size(); }

private:
    using Slot = std::pair<std::int64_t, Token>;  // due time, arming order
    std::int64_t now_ = 0;
    Token lastToken_ = 0;
    std::map<Slot, std::function<void()>> queue_;
    std::unordered_map<Token, std::int64_t> dueOf_;
};

}  // namespace vek
