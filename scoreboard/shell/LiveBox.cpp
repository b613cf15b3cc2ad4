// The live bout box: what the desk shows besides the bout view, and the box's moves.
#include "scoreboard/shell/LiveBox.h"

#include <string>
#include <utility>

#include "boutview/BoutColours.h"
#include "boutview/BoutElements.h"
#include "scoreboard/shell/LiveBoxLayout.h"

namespace vek {
namespace {

namespace El = BoutElement;

bool CopiesTeamScores(std::int16_t matchType) {
    return matchType == 5 || matchType == 6;
}

BoutLampPictures LampsOf(const LiveBoxPictures& p) {
    return {.LitLeft = p.LitLeft,
            .LitRight = p.LitRight,
            .UnlitLeft = p.UnlitLeft,
            .UnlitRight = p.UnlitRight,
            .OffTarget = p.LitOffTarget};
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
    : state_(state),
      view_(window, state, ClockVariant::Scoreboard, {},
            {.idle = LiveBoxColours::kIdleBoxName, .lit = LiveBoxColours::kLitName}),
      lamps_(LampsOf(pictures)),
      team_(team),
      windows_(windows) {}

void LiveBox::MoveTo(Form& window) {
    Form& from = view_.Window();
    view_.SetWindow(window);
    if (&from == &window) return;
    window.Element(LiveBoxElement::fraBox)
        .SetCaption(from.Element(LiveBoxElement::fraBox).Caption());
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
    view_.ShowMatchCounters(identity.MatchType);
    E(El::lblLeftName).SetCaption(identity.Left.Name);
    E(El::lblRightName).SetCaption(identity.Right.Name);
}

void LiveBox::ApplyLiveStatus(const StatusMessage& m) {
    view_.ApplyStatus(m);
    if (!team_) return;
    team_->ShowTeamRound(state_.Status.TeamRound);
    if (CopiesTeamScores(state_.Identity.MatchType)) {
        team_->ShowTeamScores(E(El::lblScore_Left).Caption(), E(El::lblScore_Right).Caption());
    }
}

void LiveBox::ApplyLiveLamps(std::uint8_t lamps) {
    view_.ApplyLamps(lamps, lamps_);
}

void LiveBox::ApplyLiveClock(const ClockMessage& m) {
    view_.ApplyClock(m);
}

void LiveBox::SwapLiveBoxSides() {
    view_.SwapSides();
}

void LiveBox::ResetLiveBox() {
    // The bout's kind outlives the box's reset: the team sheet's scores still follow it.
    const std::int16_t matchType = state_.Identity.MatchType;
    view_.Reset(lamps_.UnlitLeft, lamps_.UnlitRight);
    state_.Identity.MatchType = matchType;
    for (const char* name : {El::lblLeftName, El::lblRightName}) {
        E(name).SetForeColour(view_.NameColours().idle);
        E(name).SetCaption("");
    }
    if (windows_) {
        windows_->HideSheetWindow();
        windows_->HideRestPeriodWindow();
    }
}

}  // namespace vek
