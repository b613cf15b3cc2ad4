// A score sheet as one JSON document, with the field names the programs use; the decode tool
// prints it and the venue hub publishes it.
#pragma once

#include <string>

#include "sheets/ScoreSheet.h"
#include "sheets/SheetReader.h"

namespace vek {

// A sheet as read by the scoreboard's reader: "Opened", "Complete", "BytesRead", the
// "SheetHeader" fields by name, the 16 entries of "FencerList", and the block of its
// `SheetKind`: "PoolBouts" and "PoolBoutOrder" rows up to `PoolBoutCount`; "TableOf8",
// "TableOf16" and "MatchScores"; or "TeamBouts" and "TeamOrder". Indented by `indent` (-1:
// one line).
std::string SheetJson(const ScoreSheetState& sheet, const SheetReadResult& read, int indent = 2);

}  // namespace vek
