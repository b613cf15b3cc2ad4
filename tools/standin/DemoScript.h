// The demo bout as a timeline of messages over script time: what the stand-in sends and
// when, with no clock and no socket, so the tests can decode a whole loop at once.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "link/WireMessages.h"
#include "sheets/ScoreSheet.h"
#include "tools/standin/DemoFolder.h"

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

// The kinds of sheet the demo goes through, in this order, before it starts over.
enum class DemoStage : std::uint8_t { Pool, Table, Team };

// Bouts fenced on each fresh pool before the demo moves on to the table, so that every kind
// of sheet comes round within a few minutes.
inline constexpr int kDemoPoolBouts = 1;

// The pool the demo fences: a sample pool of 8, whose names carry accents.
ScoreSheetState DemoPool(const std::string& stripText);
// The fencer of the pool at `seat` with the pictures the demo draws for the pool's seats.
SideIdentity DemoFencerSide(const ScoreSheetState& sheet, int seat, const DemoFolder& folder);
// The table of 8 fenced after the pool, its quarter-finals done: "Best 2 of 3", or with
// `plain` one bout to fifteen a match.
ScoreSheetState DemoTable(const std::string& stripText, bool plain);
// The team match fenced after the table: a relay of nine bouts, none fenced yet.
ScoreSheetState DemoTeam(const std::string& stripText);

// Each loop fences one bout and announces the sheet as the bout starts and once the bout is
// recorded on it. First a bout of a fresh pool in three periods (touches of every lamp kind,
// cards, non-combativity, scoring disarmed, a rest period, a side swap, a priority minute),
// then the matches of a table of 8 one a loop ("Best 2 of 3" with match counters, every
// other time plain), then the nine bouts of a team relay one a loop (the team round and the
// running scores), then a fresh pool again.
class DemoScript {
public:
    DemoScript(DemoScriptConfig config, DemoFolder folder);

    // The sheet the next loop fences on (pictures are made for the pool's fencers).
    const ScoreSheetState& Sheet() const { return sheet_; }
    DemoStage Stage() const { return stage_; }
    const DemoFolder& Folder() const { return folder_; }
    int LoopsDone() const { return loops_; }
    // Times the demo has gone through pool, table and team.
    int RoundsDone() const { return rounds_; }

    DemoLoop NextLoop();

private:
    void MoveOn(bool fenced);

    DemoScriptConfig config_;
    DemoFolder folder_;
    ScoreSheetState sheet_;
    DemoStage stage_ = DemoStage::Pool;
    int loops_ = 0;
    int rounds_ = 0;
    int poolBouts_ = 0;      // fenced since the start
    int poolBoutsHere_ = 0;  // fenced on the pool in use
};

}  // namespace vek
