// The demo bout as a timeline of messages over script time: what the stand-in sends and
// when, with no clock and no socket, so the tests can decode a whole loop at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "scoreboard/sheets/ScoreSheet.h"
#include "tools/scoring-machine/DemoFolder.h"

namespace vek {

// Sound code of a message that asks for no sound: outside the catalogue and not 254.
inline constexpr std::uint8_t kNoSound = 255;

struct DemoStep {
    double AtMs = 0;  // from the start of the loop
    std::vector<std::uint8_t> Message;
    // Set on a score-sheet message: the sheet to write to `SheetPath` before the message goes.
    std::optional<ScoreSheetState> Sheet;
    std::filesystem::path SheetPath;
};

struct DemoLoop {
    std::vector<DemoStep> Steps;
    double LengthMs = 0;  // the next loop starts this long after this one
};

struct DemoScriptConfig {
    double Rate = 10;  // clock messages a second while the clock runs (above 0)
    int StripNumber = 1;
    std::string StripText = "1";
};

// The pool the demo fences: a sample pool of 8, whose names carry accents.
ScoreSheetState DemoPool(const std::string& stripText);

// Each loop fences the pool's next bout in three periods (touches of every lamp kind, cards,
// non-combativity, scoring disarmed, a rest period, a side swap, a priority minute), records
// it on the sheet and announces the sheet, then shows a "Best 2 of 3" match and a team relay
// "Best 5 of 9" with match counters and team rounds. A fresh pool starts once all bouts are
// fenced.
class DemoScript {
public:
    DemoScript(DemoScriptConfig config, DemoFolder folder);

    // The sheet the next loop starts from (pictures are made for its fencers).
    const ScoreSheetState& Sheet() const { return sheet_; }
    const DemoFolder& Folder() const { return folder_; }
    int LoopsDone() const { return loops_; }

    DemoLoop NextLoop();

private:
    DemoScriptConfig config_;
    DemoFolder folder_;
    ScoreSheetState sheet_;
    int loops_ = 0;
};

}  // namespace vek
