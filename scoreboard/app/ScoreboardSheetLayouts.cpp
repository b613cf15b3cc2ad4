// The sheet windows by name: none yet; the pool, table and team windows come here.
#include "scoreboard/app/ScoreboardSheetLayouts.h"

namespace vek {

SheetLayoutSource ScoreboardSheetLayouts() {
    return [](std::string_view) -> std::optional<FormDef> { return std::nullopt; };
}

}  // namespace vek
