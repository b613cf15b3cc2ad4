// Stores each decoded message in the bout state and hands it on to the listeners.
#include "link/BoutStateDispatcher.h"

#include <algorithm>

namespace vek {

void BoutStateDispatcher::AddListener(BoutListener& listener) {
    if (std::find(listeners_.begin(), listeners_.end(), &listener) != listeners_.end()) return;
    listeners_.push_back(&listener);
}

template <typename Call>
void BoutStateDispatcher::HandOn(Call call) {
    // By index over the count at the start: a listener may add another one (the identity
    // applier can even run the decoder again), which would move the vector's storage.
    const std::size_t count = listeners_.size();
    for (std::size_t i = 0; i < count; ++i) call(*listeners_[i]);
}

void BoutStateDispatcher::OnIdentity(const IdentityMessage& m) {
    StoreIdentity(state_, m);
    HandOn([&m](BoutListener& l) { l.OnIdentity(m); });
}

void BoutStateDispatcher::OnStatus(const StatusMessage& m) {
    StoreStatus(state_, m);
    HandOn([&m](BoutListener& l) { l.OnStatus(m); });
}

void BoutStateDispatcher::OnTouch(const TouchMessage& m) {
    StoreTouch(state_, m);
    HandOn([&m](BoutListener& l) { l.OnTouch(m); });
}

void BoutStateDispatcher::OnClock(const ClockMessage& m) {
    StoreClock(state_, m);
    HandOn([&m](BoutListener& l) { l.OnClock(m); });
}

void BoutStateDispatcher::OnScoreSheet(const ScoreSheetMessage& m) {
    HandOn([&m](BoutListener& l) { l.OnScoreSheet(m); });
}

void BoutStateDispatcher::OnRestPeriod(const RestPeriodMessage& m) {
    HandOn([&m](BoutListener& l) { l.OnRestPeriod(m); });
}

void BoutStateDispatcher::OnDiscard(std::uint8_t kind, std::size_t bytes) {
    HandOn([kind, bytes](BoutListener& l) { l.OnDiscard(kind, bytes); });
}

}  // namespace vek
