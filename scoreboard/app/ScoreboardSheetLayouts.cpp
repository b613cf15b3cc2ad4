// The sheet windows by name: the pool and team windows; the table windows come here.
#include "scoreboard/app/ScoreboardSheetLayouts.h"

#include "form/NameKey.h"
#include "scoreboard/pool/PoolLayouts.h"
#include "scoreboard/team/TeamLayouts.h"

namespace vek {

SheetLayoutSource ScoreboardSheetLayouts() {
    return [](std::string_view name) -> std::optional<FormDef> {
        FormDef pool = PoolWindowLayout(name);
        if (!pool.name.empty()) return pool;
        if (IsTeamWindow(name)) return TeamWindowLayout(name);
        return std::nullopt;
    };
}

}  // namespace vek
