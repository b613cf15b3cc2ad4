// The sheet windows this build of the scoreboard has, by name.
#pragma once

#include "scoreboard/shell/SheetWindows.h"

namespace vek {

SheetLayoutSource ScoreboardSheetLayouts();

}  // namespace vek
