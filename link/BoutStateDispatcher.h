// Keeps each decoded message in the program's bout state and then hands it to several
// listeners in turn (the scoreboard's live box, control window and sheet loader).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "link/BoutDecoder.h"
#include "link/BoutState.h"
#include "link/WireMessages.h"

namespace vek {

// A listener sees a message after the state holds it; it implements the kinds it needs.
using BoutListener = BoutAppliers;

// The appliers the decoder calls. Messages of kind 1 to 4 are stored first (a header cut
// short stores the fields that arrived); score-sheet, rest-period and discarded messages have
// no place in the state and are only passed on. Listeners run in the order they were added.
// The repeater's board does not go through here yet: it stores in its own appliers. The live
// box also stores in its appliers; storing a message twice leaves the same state.
class BoutStateDispatcher final : public BoutAppliers {
public:
    explicit BoutStateDispatcher(BoutState& state) : state_(state) {}

    // A listener already added stays where it is and still runs once per message. One added
    // while a message is being handed on sees the messages after it.
    void AddListener(BoutListener& listener);
    std::size_t ListenerCount() const { return listeners_.size(); }

    const BoutState& State() const { return state_; }

    void OnIdentity(const IdentityMessage& m) override;
    void OnStatus(const StatusMessage& m) override;
    void OnTouch(const TouchMessage& m) override;
    void OnClock(const ClockMessage& m) override;
    void OnScoreSheet(const ScoreSheetMessage& m) override;
    void OnRestPeriod(const RestPeriodMessage& m) override;
    void OnDiscard(std::uint8_t kind, std::size_t bytes) override;

private:
    template <typename Call>
    void HandOn(Call call);

    BoutState& state_;
    std::vector<BoutListener*> listeners_;
};

}  // namespace vek
