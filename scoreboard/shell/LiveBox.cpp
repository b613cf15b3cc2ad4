// The live bout box: appliers, side swap and reset.
#include "scoreboard/shell/LiveBox.h"

#include <string>
#include <utility>

#include "scoreboard/shell/LiveBoxLayout.h"

namespace vek {
namespace {

using namespace LiveBoxColours;

constexpr const char* kClockLabels[] = {"lblMins", "lblColon", "lblSecs"};

bool ShowsMatchCounters(std::int16_t matchType) {
    return matchType == 5 || matchType == 7;
}

bool CopiesTeamScores(std::int16_t matchType) {
    return matchType == 5 || matchType == 6;
}

// Exchanges the captions of two elements through a third place, as the toolkit needs.
void ExchangeCaption(Element a, Element b) {
    const std::string scratch = a.Caption();
    a.SetCaption(b.Caption());
    b.SetCaption(scratch);
}

}  // namespace

LiveBoxPictures StockLiveBoxPictures(const PictureAssets& assets) {
    return {.LitLeft = assets.Find(LiveBoxAssets::kLitLeft),
            .LitRight = assets.Find(LiveBoxAssets::kLitRight),
            .UnlitLeft = assets.Find(LiveBoxAssets::kUnlitLeft),
            .UnlitRight = assets.Find(LiveBoxAssets::kUnlitRight),
            .LitOffTarget = assets.Find(LiveBoxAssets::kLitOffTarget),
            .UnlitOffTarget = assets.Find(LiveBoxAssets::kUnlitOffTarget)};
}

LiveBox::LiveBox(Form& window, BoutState& state, LiveBoxPictures pictures, TeamRoundListener* team,
                 LiveBoxResetListener* windows)
    : window_(&window),
      state_(state),
      pictures_(std::move(pictures)),
      team_(team),
      windows_(windows) {}

void LiveBox::MoveTo(Form& window) {
    Form& from = *window_;
    window_ = &window;
    if (&from == &window) return;
    window.Element("fraBox").SetCaption(from.Element("fraBox").Caption());
    for (const ElementDef& def : LiveBoxFrame(0, 0).children) {
        const Element source = from.Element(def.name);
        Element target = window.Element(def.name);
        if (!source.Exists() || !target.Exists()) continue;
        target.SetCaption(source.Caption());
        target.SetForeColour(source.ForeColour());
        target.SetBackColour(source.BackColour());
        target.SetBorderColour(source.BorderColour());
        target.SetFillColour(source.FillColour());
        target.SetVisible(source.Visible());
        target.SetPicture(source.Picture());
    }
}

void LiveBox::ApplyLiveIdentity(const IdentityMessage& m) {
    StoreIdentity(state_, m);
    const IdentityGroup& identity = state_.Identity;
    E("lblMatchLeft").SetVisible(ShowsMatchCounters(identity.MatchType));
    E("lblMatchRight").SetVisible(ShowsMatchCounters(identity.MatchType));
    E("lblLeftName").SetCaption(identity.Left.Name);
    E("lblRightName").SetCaption(identity.Right.Name);
}

void LiveBox::ApplyLiveStatus(const StatusMessage& m) {
    StoreStatus(state_, m);
    const StatusGroup& s = state_.Status;

    for (const char* name : kClockLabels) E(name).SetForeColour(s.ClockWhite ? kWhite : kYellow);

    // The message names its sides as the scoring machine shows them: the box is turned first
    // so that the values below land on the sides they name.
    if (s.SidesSwapped != state_.DisplaySwapped) SwapLiveBoxSides();

    E("lblPriority_Left").SetForeColour(s.PriorityLeft ? kCyan : kOff);
    E("lblPriority_Right").SetForeColour(s.PriorityRight ? kCyan : kOff);

    cardLeft_ = s.CardLeft;
    ShowCard("shpCard_Left", cardLeft_);
    cardRight_ = s.CardRight;
    ShowCard("shpCard_Right", cardRight_);

    if (team_) team_->ShowTeamRound(s.TeamRound);

    Element scoreLeft = E("lblScore_Left");
    Element scoreRight = E("lblScore_Right");
    scoreLeft.SetCaption(std::to_string(s.ScoreLeft));
    scoreRight.SetCaption(std::to_string(s.ScoreRight));
    E("lblMatchLeft").SetCaption(std::to_string(s.MatchLeft));
    E("lblMatchRight").SetCaption(std::to_string(s.MatchRight));

    if (team_ && CopiesTeamScores(state_.Identity.MatchType)) {
        team_->ShowTeamScores(scoreLeft.Caption(), scoreRight.Caption());
    }
}

void LiveBox::ApplyLiveLamps(std::uint8_t lamps) {
    state_.Touch.TouchLamps = lamps;
    state_.Touch.Lamps = UnpackLamps(lamps);
    const LampState& l = state_.Touch.Lamps;
    Element left = E("imgTouchLeft");
    Element right = E("imgTouchRight");
    Element leftName = E("lblLeftName");
    Element rightName = E("lblRightName");

    // Off-target first, so that a valid touch arriving with it leaves its own picture showing.
    if (l.LeftOffTarget) {
        left.SetPicture(pictures_.LitOffTarget);
        leftName.SetForeColour(kLitName);
    }
    if (l.RightOffTarget) {
        right.SetPicture(pictures_.LitOffTarget);
        rightName.SetForeColour(kLitName);
    }
    if (l.LeftValid) {
        left.SetPicture(pictures_.LitLeft);
        leftName.SetForeColour(kLitName);
    }
    if (l.RightValid) {
        right.SetPicture(pictures_.LitRight);
        rightName.SetForeColour(kLitName);
    }
    if (!l.LeftValid && !l.LeftOffTarget) {
        left.SetPicture(pictures_.UnlitLeft);
        leftName.SetForeColour(kIdleName);
    }
    if (!l.RightValid && !l.RightOffTarget) {
        right.SetPicture(pictures_.UnlitRight);
        rightName.SetForeColour(kIdleName);
    }

    E("shpLeft_Blocking").SetFillColour(l.LeftBlocking ? kYellow : kBlockingOff);
    E("shpRight_Blocking").SetFillColour(l.RightBlocking ? kYellow : kBlockingOff);
    E("shpLeftSBC").SetFillColour(l.LeftSBC ? kWhite : kOff);
    E("shpRightSBC").SetFillColour(l.RightSBC ? kWhite : kOff);
}

void LiveBox::ApplyLiveClock(const ClockMessage& m) {
    StoreClock(state_, m);
    ClockGroup& c = state_.Clock;

    // The model notifies only real changes, so unchanged digits are not redrawn.
    const ClockText text = MakeClockText(ClockVariant::Scoreboard, c.Minutes, c.Seconds,
                                         c.Hundredths, state_.Status.ClockWhite);
    c.Hundredths = text.Hundredths;
    E("lblMins").SetCaption(text.Mins);
    E("lblColon").SetCaption(text.Colon);
    E("lblSecs").SetCaption(text.Secs);

    E("lblScoringDisarmed").SetVisible(c.ScoringDisarmed);

    if (m.Has(ClockMessage::kNonCombatOffset)) {
        if (const auto nonCombat = NonCombatOf(m.NonCombat)) ShowCard("shpNonCombat", *nonCombat);
    }
}

void LiveBox::SwapLiveBoxSides() {
    state_.DisplaySwapped = !state_.DisplaySwapped;

    ExchangeCaption(E("lblScore_Left"), E("lblScore_Right"));
    ExchangeCaption(E("lblMatchLeft"), E("lblMatchRight"));

    // The status message that turned the box writes the priorities again right after.
    std::swap(cardLeft_, cardRight_);
    E("lblPriority_Left").SetForeColour(kOff);
    E("lblPriority_Right").SetForeColour(kOff);
    ShowCard("shpCard_Right", cardRight_);
    ShowCard("shpCard_Left", cardLeft_);

    ExchangeCaption(E("lblLeftName"), E("lblRightName"));
}

void LiveBox::ResetLiveBox() {
    StatusGroup& s = state_.Status;
    ClockGroup& c = state_.Clock;

    E("lblMatchLeft").Hide();
    E("lblMatchRight").Hide();

    s.ClockWhite = true;
    for (const char* name : kClockLabels) E(name).SetForeColour(kWhite);

    s.PriorityLeft = s.PriorityRight = false;
    E("lblPriority_Left").SetForeColour(kOff);
    E("lblPriority_Right").SetForeColour(kOff);

    s.CardLeft = s.CardRight = CardState::None;
    cardLeft_ = cardRight_ = CardState::None;
    ShowCard("shpCard_Left", cardLeft_);
    ShowCard("shpCard_Right", cardRight_);

    s.FormatPeriods = 1;
    for (const char* name : {"lblLeftName", "lblRightName"}) {
        E(name).SetForeColour(kIdleName);
        E(name).SetCaption("");
    }

    s.SidesSwapped = false;
    if (state_.DisplaySwapped) SwapLiveBoxSides();

    s.ByteBBit7 = false;
    s.ScoreLeft = s.ScoreRight = s.MatchLeft = s.MatchRight = 0;
    for (const char* name : {"lblScore_Left", "lblScore_Right", "lblMatchLeft", "lblMatchRight"}) {
        E(name).SetCaption("0");
    }

    state_.Touch.TouchLamps = 0;
    state_.Touch.Lamps = LampState{};
    E("imgTouchLeft").SetPicture(pictures_.UnlitLeft);
    E("imgTouchRight").SetPicture(pictures_.UnlitRight);
    E("shpLeft_Blocking").SetFillColour(kBlockingOff);
    E("shpRight_Blocking").SetFillColour(kBlockingOff);
    E("shpLeftSBC").SetFillColour(kOff);
    E("shpRightSBC").SetFillColour(kOff);

    c.Minutes = 3;
    c.Seconds = 0;
    c.Hundredths = 0;
    c.Period = 1;
    c.ScoringDisarmed = false;
    E("lblMins").SetCaption("3");
    E("lblSecs").SetCaption("00");
    E("lblColon").SetCaption(":");
    E("lblScoringDisarmed").Hide();

    state_.PicturePathDecided = false;
    c.NonCombat = CardState::None;
    ShowCard("shpNonCombat", CardState::None);

    if (windows_) {
        windows_->HideSheetWindow();
        windows_->HideRestPeriodWindow();
    }
}

void LiveBox::ShowCard(std::string_view shape, CardState card) {
    switch (card) {
        case CardState::None:
            E(shape).SetBorderColour(kOff);
            return;
        case CardState::Yellow:
            E(shape).SetBorderColour(kYellow);
            return;
        case CardState::Red:
            E(shape).SetBorderColour(kRed);
            return;
    }
    // Any other value leaves the border as it was.
}

}  // namespace vek
