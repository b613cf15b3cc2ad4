// The bout view's appliers, side swap and reset.
#include "boutview/BoutView.h"

#include <string>
#include <utility>

#include "boutview/BoutColours.h"
#include "boutview/BoutElements.h"

namespace vek {
namespace {

using namespace BoutColours;
namespace El = BoutElement;

Colour CardColour(CardState card) {
    switch (card) {
        case CardState::Yellow:
            return kYellow;
        case CardState::Red:
            return kRed;
        case CardState::None:
            break;
    }
    return kOff;
}

template <typename Get, typename Set>
void Exchange(Element a, Element b, Get get, Set set) {
    auto scratch = (a.*get)();
    set(a, (b.*get)());
    set(b, scratch);
}

}  // namespace

void ExchangeCaption(Element a, Element b) {
    Exchange(a, b, &Element::Caption,
             [](Element e, const std::string& caption) { e.SetCaption(caption); });
}

void ExchangeVisible(Element a, Element b) {
    Exchange(a, b, &Element::Visible, [](Element e, bool visible) { e.SetVisible(visible); });
}

void ExchangePicture(Element a, Element b) {
    Exchange(a, b, &Element::Picture, [](Element e, const Picture& p) { e.SetPicture(p); });
}

BoutView::BoutView(Form& window, BoutState& state, ClockVariant clock, SwapMore swapMore,
                   BoutNameColours names)
    : window_(&window),
      state_(state),
      clock_(clock),
      swapMore_(std::move(swapMore)),
      names_(names) {}

void BoutView::ShowMatchCounters(std::int16_t matchType) {
    const bool counters = matchType == 5 || matchType == 7;
    E(El::lblMatchLeft).SetVisible(counters);
    E(El::lblMatchRight).SetVisible(counters);
}

void BoutView::ApplyStatus(const StatusMessage& m) {
    StoreStatus(state_, m);
    const StatusGroup& s = state_.Status;

    for (const char* name : El::kClockLabels) {
        E(name).SetForeColour(s.ClockWhite ? kWhite : kYellow);
    }

    if (s.SidesSwapped != state_.DisplaySwapped) SwapSides();

    E(El::lblPriority_Left).SetForeColour(s.PriorityLeft ? kCyan : kOff);
    E(El::lblPriority_Right).SetForeColour(s.PriorityRight ? kCyan : kOff);

    cardLeft_ = s.CardLeft;
    ShowCard(El::shpCard_Left, cardLeft_);
    cardRight_ = s.CardRight;
    ShowCard(El::shpCard_Right, cardRight_);

    E(El::lblScore_Left).SetCaption(std::to_string(s.ScoreLeft));
    E(El::lblScore_Right).SetCaption(std::to_string(s.ScoreRight));
    E(El::lblMatchLeft).SetCaption(std::to_string(s.MatchLeft));
    E(El::lblMatchRight).SetCaption(std::to_string(s.MatchRight));
}

void BoutView::ApplyLamps(std::uint8_t lamps, const BoutLampPictures& pictures) {
    state_.Touch.TouchLamps = lamps;
    state_.Touch.Lamps = UnpackLamps(lamps);
    const LampState& l = state_.Touch.Lamps;
    Element left = E(El::imgTouchLeft);
    Element right = E(El::imgTouchRight);
    Element leftName = E(El::lblLeftName);
    Element rightName = E(El::lblRightName);

    if (l.LeftOffTarget) {
        left.SetPicture(pictures.OffTarget);
        leftName.SetForeColour(names_.lit);
    }
    if (l.RightOffTarget) {
        right.SetPicture(pictures.OffTarget);
        rightName.SetForeColour(names_.lit);
    }
    if (l.LeftValid) {
        left.SetPicture(pictures.LitLeft);
        leftName.SetForeColour(names_.lit);
    }
    if (l.RightValid) {
        right.SetPicture(pictures.LitRight);
        rightName.SetForeColour(names_.lit);
    }
    if (!l.LeftValid && !l.LeftOffTarget) {
        left.SetPicture(pictures.UnlitLeft);
        leftName.SetForeColour(names_.idle);
    }
    if (!l.RightValid && !l.RightOffTarget) {
        right.SetPicture(pictures.UnlitRight);
        rightName.SetForeColour(names_.idle);
    }

    E(El::shpLeft_Blocking).SetFillColour(l.LeftBlocking ? kYellow : kBlockingOff);
    E(El::shpRight_Blocking).SetFillColour(l.RightBlocking ? kYellow : kBlockingOff);
    E(El::shpLeftSBC).SetFillColour(l.LeftSBC ? kWhite : kOff);
    E(El::shpRightSBC).SetFillColour(l.RightSBC ? kWhite : kOff);
}

void BoutView::ApplyClock(const ClockMessage& m) {
    StoreClock(state_, m);
    ClockGroup& c = state_.Clock;

    // The model notifies only real changes, so unchanged digits are not redrawn.
    const ClockText text =
        MakeClockText(clock_, c.Minutes, c.Seconds, c.Hundredths, state_.Status.ClockWhite);
    c.Hundredths = text.Hundredths;
    E(El::lblMins).SetCaption(text.Mins);
    E(El::lblColon).SetCaption(text.Colon);
    E(El::lblSecs).SetCaption(text.Secs);

    E(El::lblScoringDisarmed).SetVisible(c.ScoringDisarmed);

    if (m.Has(ClockMessage::kNonCombatOffset)) {
        if (const auto nonCombat = NonCombatOf(m.NonCombat)) {
            ShowCard(El::shpNonCombat, *nonCombat);
        }
    }
}

void BoutView::SwapSides() {
    state_.DisplaySwapped = !state_.DisplaySwapped;

    ExchangeCaption(E(El::lblScore_Left), E(El::lblScore_Right));
    ExchangeCaption(E(El::lblMatchLeft), E(El::lblMatchRight));

    // The status message that turned the view writes the priorities again right after.
    std::swap(cardLeft_, cardRight_);
    E(El::lblPriority_Left).SetForeColour(kOff);
    E(El::lblPriority_Right).SetForeColour(kOff);
    ShowCard(El::shpCard_Right, cardRight_);
    ShowCard(El::shpCard_Left, cardLeft_);

    ExchangeCaption(E(El::lblLeftName), E(El::lblRightName));

    if (swapMore_) swapMore_();
}

void BoutView::Reset(const Picture& unlitLeft, const Picture& unlitRight) {
    E(El::lblMatchLeft).Hide();
    E(El::lblMatchRight).Hide();

    for (const char* name : El::kClockLabels) E(name).SetForeColour(kWhite);
    E(El::lblPriority_Left).SetForeColour(kOff);
    E(El::lblPriority_Right).SetForeColour(kOff);

    cardLeft_ = cardRight_ = CardState::None;
    ShowCard(El::shpCard_Left, cardLeft_);
    ShowCard(El::shpCard_Right, cardRight_);

    if (state_.DisplaySwapped) SwapSides();
    // The kept values take their reset values once the display is swapped back, before the
    // owner's own reset reads them.
    ResetBoutState(state_);

    for (const char* name :
         {El::lblScore_Left, El::lblScore_Right, El::lblMatchLeft, El::lblMatchRight}) {
        E(name).SetCaption("0");
    }

    E(El::imgTouchLeft).SetPicture(unlitLeft);
    E(El::imgTouchRight).SetPicture(unlitRight);
    E(El::shpLeft_Blocking).SetFillColour(kBlockingOff);
    E(El::shpRight_Blocking).SetFillColour(kBlockingOff);
    E(El::shpLeftSBC).SetFillColour(kOff);
    E(El::shpRightSBC).SetFillColour(kOff);

    E(El::lblMins).SetCaption("3");
    E(El::lblSecs).SetCaption("00");
    E(El::lblColon).SetCaption(":");
    E(El::lblScoringDisarmed).Hide();
    ShowCard(El::shpNonCombat, CardState::None);
}

void BoutView::ShowCard(std::string_view shape, CardState card) {
    E(shape).SetBorderColour(CardColour(card));
}

}  // namespace vek
