// The sheet windows with the sheets drawn on them: the five windows of the chosen set, the team
// sheet on the team window and the table sheet on the two table windows, and the team sheet's
// share of a load. The scoreboard and the sheet preview make their windows through it.
#pragma once

#include <functional>
#include <memory>

#include "form/Form.h"
#include "scoreboard/loader/SheetLoader.h"
#include "scoreboard/shell/SheetWindows.h"
#include "scoreboard/table/TableSheet.h"
#include "scoreboard/team/TeamSheet.h"
#include "sheets/ScoreSheet.h"

namespace vek {

class SheetWindowSet {
public:
    // The windows are made as `SheetWindows` makes them; the team sheet (when the team window
    // exists) starts from its reset, and both sheets read the live box through
    // `liveBoxWindow`, wherever the box is at the time.
    SheetWindowSet(bool lowResolutionMode, const SheetLayoutSource& layouts, FormServices services,
                   const std::function<void(Form&)>& made, ScoreSheetState& sheet,
                   std::function<Form&()> liveBoxWindow);

    SheetWindows& Windows() { return windows_; }
    const SheetWindows& Windows() const { return windows_; }
    // Null when the team window does not exist.
    TeamSheet* Team() const { return team_.get(); }
    // Null unless both table windows exist.
    TableSheet* Tables() const { return tables_.get(); }
    // The team sheet's fills for the loader.
    SheetKindFills KindFills();
    // A window of the set that was closed, back as it was made: its elements as designed, and
    // the team window after its reset (which also clears the sheet's relay bouts and wins).
    void MakeAnew(Form& window);

private:
    SheetWindows windows_;
    std::unique_ptr<TeamSheet> team_;
    std::unique_ptr<TableSheet> tables_;
};

}  // namespace vek
