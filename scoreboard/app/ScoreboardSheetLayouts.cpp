// The sheet windows by name: the pool windows; the table and team windows come here.
#include "scoreboard/app/ScoreboardSheetLayouts.h"

#include "form/NameKey.h"
#include "scoreboard/pool/PoolLayouts.h"

namespace vek {

SheetLayoutSource ScoreboardSheetLayouts() {
    return [](std::string_view name) -> std::optional<FormDef> {
        FormDef pool = PoolWindowLayout(name);
        if (!pool.name.empty()) return pool;
        return std::nullopt;
    };
}

}  // namespace vek
