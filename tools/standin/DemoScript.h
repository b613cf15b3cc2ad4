// The demo bout as a timeline of messages over script time: what the stand-in sends and
// when, with no clock and no socket, so the tests can decode a whole loop at once.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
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
    // The sheet the loop fences on: counted from 1 since the start (a loop with the number of
    // the loop before fences on the same sheet), and what it is ("pool of 16").
    int SheetNumber = 0;
    std::string SheetName;
};

struct DemoScriptConfig {
    double Rate = 10;  // clock messages a second while the clock runs (above 0)
    int StripNumber = 1;
    std::string StripText = "1";
    bool Day = false;        // a day at the desk (`kDemoDay`) rather than the demo's round
    bool LongNames = false;  // every fencer with the longest names a desk meets
};

// The kinds of sheet the demo goes through.
enum class DemoStage : std::uint8_t { Pool, Table, Team };

// Bouts fenced on each fresh pool before the demo moves on to the table, so that every kind
// of sheet comes round within a few minutes.
inline constexpr int kDemoPoolBouts = 1;

// A sheet of a round, and the bouts fenced on it before the script moves on to the next.
struct DemoRoundSheet {
    DemoStage Stage = DemoStage::Pool;
    int Size = 8;   // a pool's fencers; a table's size, 8 or 16; nothing for the team
    int Bouts = 0;  // 0: until it has none left to fence
};

// The demo's round: a bout of a fresh pool of 8, the semi-finals and final of a table of 8,
// the nine bouts of a team relay.
inline constexpr std::array<DemoRoundSheet, 3> kDemoRound{{
    {DemoStage::Pool, 8, kDemoPoolBouts},
    {DemoStage::Table, 8, 0},
    {DemoStage::Team, 0, 0},
}};

// A day at the desk of one strip, each sheet a few bouts: a pool of 8, a pool of 16, a table of
// 16, the semi-finals and final of a table of 8 and a team relay, then round again from a
// fresh pool of 8. The table of 8 is "Best 2 of 3" the first time round and plain the next, as
// in the demo's round.
inline constexpr std::array<DemoRoundSheet, 5> kDemoDay{{
    {DemoStage::Pool, 8, 2},
    {DemoStage::Pool, 16, 2},
    {DemoStage::Table, 16, 2},
    {DemoStage::Table, 8, 0},
    {DemoStage::Team, 0, 3},
}};

// What a sheet is, as the stand-in names it: "pool of 8", "table of 8, Best 2 of 3", "team
// relay".
std::string DemoSheetName(const ScoreSheetState& sheet);

// The pool the demo fences: a sample pool of `size` (8 unless said), whose names carry accents.
ScoreSheetState DemoPool(const std::string& stripText, int size = 8);
// The fencer of the pool at `seat` with the pictures the demo draws for the pool's seats.
SideIdentity DemoFencerSide(const ScoreSheetState& sheet, int seat, const DemoFolder& folder);
// The table of 8 fenced after the pool, its quarter-finals done: "Best 2 of 3", or with
// `plain` one bout to fifteen a match.
ScoreSheetState DemoTable(const std::string& stripText, bool plain);
// The table of 16 of the day, three of its first matches done (a bye among them), one bout to
// fifteen a match.
ScoreSheetState DemoTableOf16(const std::string& stripText);
// The team match fenced after the table: a relay of nine bouts, none fenced yet.
ScoreSheetState DemoTeam(const std::string& stripText);

// Each loop fences one bout and announces the sheet as the bout starts and once the bout is
// recorded on it, going through the sheets of its round (`kDemoRound`, or `kDemoDay`). A pool
// bout is fenced in three periods (touches of every lamp kind, cards, non-combativity, scoring
// disarmed, a rest period, a side swap, a priority minute); a table match one a loop ("Best 2
// of 3" with match counters, or one bout to fifteen); a relay bout one a loop (the team round
// and the running scores).
class DemoScript {
public:
    DemoScript(DemoScriptConfig config, DemoFolder folder);

    // The sheet the next loop fences on (pictures are made for the pool's fencers).
    const ScoreSheetState& Sheet() const { return sheet_; }
    DemoStage Stage() const { return Round()[sheetIndex_].Stage; }
    const DemoFolder& Folder() const { return folder_; }
    int LoopsDone() const { return loops_; }
    // Times the demo has gone through its round.
    int RoundsDone() const { return rounds_; }
    // The sheets of a round, in their order.
    std::span<const DemoRoundSheet> Round() const;
    // The largest pool of the round, whose seats the pictures are drawn for (`WriteDemoPictures`).
    ScoreSheetState PicturedPool() const;

    DemoLoop NextLoop();

private:
    ScoreSheetState MakeSheet(const DemoRoundSheet& kind) const;
    void MoveOn(bool fenced);

    DemoScriptConfig config_;
    DemoFolder folder_;
    std::size_t sheetIndex_ = 0;  // in `Round()`
    int rounds_ = 0;
    int sheetNumber_ = 1;
    int loops_ = 0;
    int poolBouts_ = 0;      // fenced since the start
    int boutsHere_ = 0;      // fenced on the sheet in use
    ScoreSheetState sheet_;  // made from the above
};

}  // namespace vek
