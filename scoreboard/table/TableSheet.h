// The direct-elimination sheet's logic on the table of 8 and the table of 16: seeding the
// names, the results, winners, byes, defaults and the match being fenced, the round label, and
// the one-line summary of a "Best 2 of 3" match. It addresses the windows' elements by name
// and index and skips any that a window lacks.
#pragma once

#include <functional>
#include <string>

#include "form/Form.h"
#include "sheets/ScoreSheet.h"

namespace vek {

// What a name box shows for a seat without a fencer.
inline constexpr std::string_view kByeName = "- Bye";
// What the row of a fencer who defaulted shows.
inline constexpr std::string_view kDefaultedName = "- Defaulted -";

// The summary of one "Best 2 of 3" match from its work values `scores` (first fencer's touches
// of bouts 1 to 3, the second fencer's, then each bout's priority mark): every bout as the
// leading fencer's touches first, the second fencer leading when `secondWon`. A tie won on
// priority reads "4p-4" when the leading fencer won it and "4-4p" otherwise. The third bout is
// written only when one of its values is not 0.
std::string MatchTextFor(const MatchScores& scores, bool secondWon);

// The direct-elimination sheet on its two windows. `table8`, `table16` and `sheet` must outlive
// it; `liveBoxCaption` reads the caption of `fraBox` in the window that holds the live box.
//
// Fencer positions of a match outside 0 to 15 name nobody: no name is written for them, so a
// winner place left empty behind a fenced match reads "- Bye". Match numbers and `NextMatch8`/
// `NextMatch16` outside the table's matches highlight, build and show nothing. A seed caption
// that is not a seat number names nobody.
class TableSheet {
public:
    using CaptionSource = std::function<std::string()>;

    TableSheet(Form& table8, Form& table16, ScoreSheetState& sheet, CaptionSource liveBoxCaption);

    // The window of a table: 16 gives the table of 16, any other size the table of 8.
    Form& Window(int tableSize) const;
    // The window of the table in use (`TableSize`).
    Form& TableWindow() const { return Window(sheet_.SheetHeader.TableSize); }

    // Empties the bracket, enables the name boxes and makes every score box read-only; the
    // table of 8 also writes the seeds of its first column.
    void ResetTableOf8();
    void ResetTableOf16();

    // Picks the table by `FencerCount` (9 or more: the table of 16), resets it and writes the
    // starting names; sets `TableSize`. The table of 8 also sets `SheetKind` and `LastSeat`
    // and shows the columns the number of fencers needs.
    void SeedTables();

    // Results, winners, byes, defaults and the match being fenced on the window of that size.
    void FillTableOf8();
    void FillTableOf16();

    // `MatchScores` from match `match` of the table of `tableSize` (16, or 8 for any other
    // size); all zero for a match the table does not have.
    void BuildMatchScores(int tableSize, int match);
    // The summary of the match whose values `BuildMatchScores` just wrote.
    std::string MatchText(bool secondWon) const;

    // In "Best 2 of 3", the match text box of every match already fenced on the window of the
    // table in use: shown when either total is not 0, hidden otherwise, and its summary. Every
    // other match text box of both windows is hidden, so none stays from a table before.
    void ShowMatchTexts();

    // The round label and "Done" enabled. The table of 8's label follows the match to fence
    // ("T8", then "T4" and "T2"), whatever it showed before; the table of 16's shows "T16"
    // when it shows nothing else.
    void ShowRoundOf8();
    void ShowRoundOf16();

    // What the window does each time it is activated: its round label, then its fill.
    void ActivateTableOf8();
    void ActivateTableOf16();
    // The same for whichever table window `window` is; false for another window.
    bool Activate(const Form& window);

private:
    struct Places;
    void FillTable(Form& window, int tableSize);
    void ApplyMatch(Form& window, int tableSize, int match, const TableMatch& m);
    void ShowCurrentMatch(Form& window, int tableSize, int current);
    void ShowTitles(Form& window);
    void ShowColumnsOf8(int fencerCount);
    // The `DisplayName` of zero-based position `position`; null when it names no seat.
    const FencerEntry* Fencer(int position) const;
    std::string SeatName(int seat) const;

    Form& table8_;
    Form& table16_;
    ScoreSheetState& sheet_;
    CaptionSource liveBoxCaption_;
};

}  // namespace vek
