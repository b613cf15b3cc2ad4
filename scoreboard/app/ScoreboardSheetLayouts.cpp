// The sheet windows by name: pool, table and team windows.
#include "scoreboard/app/ScoreboardSheetLayouts.h"

#include "form/NameKey.h"
#include "scoreboard/pool/PoolLayouts.h"
#include "scoreboard/table/TableLayouts.h"
#include "scoreboard/team/TeamLayouts.h"

namespace vek {

SheetLayoutSource ScoreboardSheetLayouts() {
    return [](std::string_view name) -> std::optional<FormDef> {
        FormDef pool = PoolWindowLayout(name);
        if (!pool.name.empty()) return pool;
        FormDef table = TableWindowLayout(name);
        if (!table.name.empty()) return table;
        if (IsTeamWindow(name)) return TeamWindowLayout(name);
        return std::nullopt;
    };
}

}  // namespace vek
