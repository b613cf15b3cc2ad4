// One bout on a window: how the bout state sets the elements every bout window has (lamps and
// bars, clock, scores, match counters, priorities, cards, names), the side swap and the reset.
// The repeater's board and the desk's live box each own one and add what only they show.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "boutview/BoutColours.h"
#include "form/Form.h"
#include "form/Picture.h"
#include "link/BoutState.h"
#include "link/WireMessages.h"

namespace vek {

// The lamp pictures a view shows for each side.
struct BoutLampPictures {
    Picture LitLeft;
    Picture LitRight;
    Picture UnlitLeft;
    Picture UnlitRight;
    Picture OffTarget;
};

// The colours of the names over their lamps: unlit, and lit (dark on the bright lamp).
struct BoutNameColours {
    Colour idle = BoutColours::kIdleName;
    Colour lit = BoutColours::kLitName;
};

class BoutView {
public:
    // What the owner exchanges besides, at the end of every side swap.
    using SwapMore = std::function<void()>;

    // The view keeps `state` up to date with every message it applies.
    BoutView(Form& window, BoutState& state, ClockVariant clock, SwapMore swapMore = {},
             BoutNameColours names = {});

    // The desk moves its box between windows; elements a window lacks are skipped.
    void SetWindow(Form& window) { window_ = &window; }
    Form& Window() const { return *window_; }
    const BoutNameColours& NameColours() const { return names_; }

    // The match counters show in a team relay (match types 5 and 7).
    void ShowMatchCounters(std::int16_t matchType);
    // Keeps the message, then: the clock's colour, the sides turned as the scoring machine
    // names them (so the values land on the sides they name), priorities, cards, scores and
    // match counters.
    void ApplyStatus(const StatusMessage& m);
    // Keeps the lamp byte, then lights the lamps, bars and names. Off-target first, so that a
    // valid touch arriving with it leaves its own picture showing.
    void ApplyLamps(std::uint8_t lamps, const BoutLampPictures& pictures);
    // Keeps the message, then the clock text (the kept hundredths follow it), the disarmed mark
    // and the non-combat card when the message carries one.
    void ApplyClock(const ClockMessage& m);

    // Exchanges scores, match counters, cards and names' captions, and inverts the displayed
    // swap state; then the owner's `SwapMore`. Lamps, bars and the names' colours stay.
    void SwapSides();
    // Back to the idle look, the display swapped back, and the state to its reset values
    // (`ResetBoutState`), the lamps showing `unlitLeft` and `unlitRight`. The names' captions are
    // the owner's.
    void Reset(const Picture& unlitLeft, const Picture& unlitRight);

    // The view's own card states, which follow the side swap.
    CardState CardLeft() const { return cardLeft_; }
    CardState CardRight() const { return cardRight_; }

private:
    Element E(std::string_view name) const { return window_->Element(name); }
    void ShowCard(std::string_view shape, CardState card);

    Form* window_;
    BoutState& state_;
    ClockVariant clock_;
    SwapMore swapMore_;
    BoutNameColours names_;
    CardState cardLeft_ = CardState::None;
    CardState cardRight_ = CardState::None;
};

// Exchanges one property of two elements through a third place, as the toolkit needs.
void ExchangeCaption(Element a, Element b);
void ExchangeVisible(Element a, Element b);
void ExchangePicture(Element a, Element b);

}  // namespace vek
