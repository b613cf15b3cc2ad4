// The pool sheet's logic: clearing and filling a pool window from the loaded pool, the results
// of every fencer, the bout list and the upcoming bouts. One implementation serves the four pool
// windows; it addresses their elements by name and index and skips any that a window lacks.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "form/Form.h"
#include "form/FormTypes.h"
#include "scoreboard/pool/PoolLayouts.h"
#include "sheets/ScoreSheet.h"

namespace vek {

// The most lines a pool window has.
inline constexpr int kMaxPoolLines = 16;

// What places a fencer in the pool: victories, then indicator, then touches scored, each
// compared in full, as the rules of the sport rank a pool. A position without a name comes
// behind every named fencer. Equal ranks share a place.
struct PoolRank {
    bool named = false;
    std::int64_t victories = 0;
    std::int64_t indicator = 0;
    std::int64_t touchesScored = 0;

    friend auto operator<=>(const PoolRank&, const PoolRank&) = default;
};

// The pool sheet on one pool window. `window` and `sheet` must outlive it; `liveBoxCaption`
// reads the caption of `fraBox` in the window that holds the live box (which may be another
// window than the pool window).
//
// The window's lines are its `FName` boxes (8 or 16). Values that name lines, cells or list
// entries the window does not have are skipped: a `PoolSize` above the window's lines counts
// as the window's lines, a negative one as 0; `PoolBoutCount` counts as 0 to 121; a fencer
// number outside the window's lines writes no cell.
class PoolSheet {
public:
    using CaptionSource = std::function<std::string()>;

    PoolSheet(Form& window, ScoreSheetState& sheet, CaptionSource liveBoxCaption);

    // Empties names, results and upcoming bouts and puts the grid into its cleared look:
    // cells empty on the window background, locked and enabled, the diagonal black.
    void ClearPoolSheet();
    // Scores of the fenced bouts, the lines beyond the pool and of absent fencers blanked,
    // the bouts still to fence in the bout list, and the names.
    void FillPoolSheet();
    void FillBoutScores();
    // Greys out the line of element index `index` in both directions.
    void BlankFencerLine(int index);
    // Off-diagonal cells of the pool back to the window background with black text.
    void ResetGridColours();

    // Strip label, titles, bout number and bouts remaining, the list selection, the upcoming
    // bouts and, once a bout is fenced, every fencer's results and the bout on the strip
    // highlighted. Sets `BoutSelected` to 0 when the bout list is empty.
    void UpdatePoolSheet();
    void ShowUpcomingBouts();
    // `rows` is 8 or 16: the row set that is summed.
    void SumTouchesScored(int rows);
    void SumTouchesReceived(int rows);
    void RankPool();

    // The number of lines of the window (8 or 16; 0 for a window without name boxes).
    int Lines() const;
    // The number of pool positions in use: `PoolSize` within the window's lines.
    int Positions() const;
    // The number of bouts of the pool: `PoolBoutCount` within the 121 bout slots.
    int Bouts() const;
    // The row count summed by the update: 8 when `FencerCount` is 8 or less, else 16, and
    // never more than the window's lines.
    int SummedRows() const;

    // Grid cell `bout<row>(column)`: row 1-based, column 0-based; missing outside the window.
    Element Cell(int row, int column) const;

private:
    Element Line(const char* name, int index) const;
    bool HasName(int index) const;
    void ShowBoutNames(int entry, const char* left, const char* right);

    Form& window_;
    ScoreSheetState& sheet_;
    CaptionSource liveBoxCaption_;
    int lines_;
};

}  // namespace vek
