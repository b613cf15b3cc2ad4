// The manual clock: a queue of due calls ordered by time.
#include "base/Scheduler.h"

#include <algorithm>

namespace vek {

Scheduler::Token ManualClock::After(int delayMs, std::function<void()> fire) {
    const Token token = ++lastToken_;
    // A negative delay is clamped to zero, so no call is due before now; the token in the key
    // orders calls with the same due time by arming.
    const std::int64_t due = now_ + std::max(delayMs, 0);
    queue_.emplace(Slot{due, token}, std::move(fire));
    dueOf_.emplace(token, due);
    return token;
}

void ManualClock::Cancel(Token token) {
    const auto found = dueOf_.find(token);
    if (found == dueOf_.end()) return;
    // dueOf_ supplies the due time needed to rebuild the queue key, so the entry is found without
    // a scan.
    queue_.erase(Slot{found->second, token});
    dueOf_.erase(found);
}

void ManualClock::Advance(std::int64_t ms) {
    const std::int64_t target = now_ + std::max<std::int64_t>(ms, 0);
    while (!queue_.empty() && queue_.begin()->first.first <= target) {
        auto first = queue_.begin();
        // Time is set to each call's due time and its entry removed before it fires, so a call it
        // arms with delay d lands at due + d and still fires here when that is within target.
        now_ = first->first.first;
        auto fire = std::move(first->second);
        dueOf_.erase(first->first.second);
        queue_.erase(first);
        fire();
    }
    now_ = target;
}

}  // namespace vek
