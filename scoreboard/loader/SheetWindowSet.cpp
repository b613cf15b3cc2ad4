// The sheet windows and the team and table sheets on them.
#include "scoreboard/loader/SheetWindowSet.h"
#include "scoreboard/shell/LiveBoxLayout.h"

#include <utility>

namespace vek {

SheetWindowSet::SheetWindowSet(bool lowResolutionMode, const SheetLayoutSource& layouts,
                               FormServices services, const std::function<void(Form&)>& made,
                               ScoreSheetState& sheet, std::function<Form&()> liveBoxWindow)
    : windows_(lowResolutionMode, layouts, services, made) {
    if (Form* team = windows_.Window(SheetSlot::Team)) {
        team_ = std::make_unique<TeamSheet>(*team, sheet, liveBoxWindow);
        team_->ResetTeamSheet();
    }
    Form* table8 = windows_.Window(SheetSlot::Table8);
    Form* table16 = windows_.Window(SheetSlot::Table16);
    if (table8 && table16) {
        tables_ = std::make_unique<TableSheet>(
            *table8, *table16, sheet, [box = std::move(liveBoxWindow)] {
                return box().Element(LiveBoxElement::fraBox).Caption();
            });
    }
}

void SheetWindowSet::MakeAnew(Form& window) {
    window.ResetToDesign();
    if (team_ && &window == windows_.Window(SheetSlot::Team)) team_->ResetTeamSheet();
}

SheetKindFills SheetWindowSet::KindFills() {
    SheetKindFills fills;
    fills.ShowTeam = [this] {
        if (!team_) return;
        team_->FillTeamNames();
        team_->FillTeamSheet();
    };
    fills.RefreshTeam = [this](Form&) {
        if (team_) team_->RefreshTeamWindow();
    };
    return fills;
}

}  // namespace vek
