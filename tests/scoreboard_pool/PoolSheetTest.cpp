// The pool sheet on 8- and 16-line pool windows: the grid after clear and fill, the results
// and places, the bout list and upcoming bouts, the highlight of the bout on the strip, and
// sheets whose numbers name lines, cells or entries the window does not have.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "form/Form.h"
#include "scoreboard/pool/PoolSheet.h"
#include "scoreboard/shell/QuitKey.h"
#include "sheets/ScoreSheet.h"
#include "tests/scoreboard_pool/PoolTestWindow.h"
#include "tools/sheetgen/SampleSheets.h"

namespace vek {
namespace {

// One fenced bout for Pool(): the two seat numbers, their scores and who won. firstWon false marks
// the second fencer as winner, so a bout with no winner has to be made by clearing FirstWon
// afterwards, as the no-fenced-bout test does.
struct Bout {
    int first;
    int second;
    int firstScore;
    int secondScore;
    bool firstWon;
};

// A pool of `size` named "Name 1" to "Name <size>", with `bouts` fenced and no bout still to
// fence; `FencerCount` is the pool size.
ScoreSheetState Pool(int size, const std::vector<Bout>& bouts = {}) {
    ScoreSheetState sheet;
    SheetHeader& h = sheet.SheetHeader;
    h.SheetKind = SheetKinds::Pool;
    // FencerCount and PoolSize both take the size here, so a test that changes only one of them
    // shows which one a feature reads.
    h.FencerCount = static_cast<std::int16_t>(size);
    h.PoolSize = static_cast<std::int16_t>(size);
    // Every pair fences once: 4 fencers give 4 * 3 / 2 = 6 bouts, and 16 give 120.
    h.PoolBoutCount = static_cast<std::int16_t>(size * (size - 1) / 2);
    for (int n = 1; n <= size; ++n) {
        // Seats are numbered from 1, the same numbers that Bout and the bout order use.
        sheet.FencerList.Entry(n).DisplayName = "Name " + std::to_string(n);
    }
    // Bouts fill slots 0, 1, 2 and so on in the order given. The remaining slots keep their
    // default contents.
    for (std::size_t k = 0; k < bouts.size(); ++k) {
        const Bout& b = bouts[k];
        sheet.PoolBouts[k] = {.FirstFencer = static_cast<std::int16_t>(b.first),
                              .SecondFencer = static_cast<std::int16_t>(b.second),
                              .FirstScore = static_cast<std::int16_t>(b.firstScore),
                              .SecondScore = static_cast<std::int16_t>(b.secondScore),
                              .FirstWon = b.firstWon ? kFlagTrue : std::int16_t{0},
                              .SecondWon = b.firstWon ? std::int16_t{0} : kFlagTrue};
    }
    return sheet;
}

// Writes each pair into one row of PoolBoutOrder, first seat in column 0 and second in column 1.
// Rows past the given pairs are left untouched, so an empty vector leaves the order as the state
// already had it.
void SetOrder(ScoreSheetState& sheet, const std::vector<std::pair<int, int>>& rows) {
    for (std::size_t k = 0; k < rows.size(); ++k) {
        sheet.PoolBoutOrder.At(static_cast<int>(k), 0) = static_cast<std::int16_t>(rows[k].first);
        sheet.PoolBoutOrder.At(static_cast<int>(k), 1) = static_cast<std::int16_t>(rows[k].second);
    }
}

// One pool window with the loaded sheet and the live box caption, as the loader runs it.
struct Sheet {
    // The window size comes from FencerCount, not PoolSize: fewer than 9 fencers get 8 lines and
    // more get 16, unless lines is nonzero. The initializer reads state after the move, which
    // works because state is declared before window. The caption lambda captures this and reads
    // boxCaption at each call, so a later change to boxCaption shows on the next Load.
    explicit Sheet(ScoreSheetState loaded, int lines = 0)
        : state(std::move(loaded)),
          window(PoolTestWindow(lines != 0 ? lines : (state.SheetHeader.FencerCount < 9 ? 8 : 16))),
          pool(window, state, [this] { return boxCaption; }) {}

    // Runs the three steps in the loader's order: Clear, then Fill, then Update. Tests that need
    // the picture between steps call them one by one instead.
    void Load() {
        pool.ClearPoolSheet();
        pool.FillPoolSheet();
        pool.UpdatePoolSheet();
    }

    // Elements that repeat per line are addressed by name and zero-based index, so ("TS", 2) is
    // the third line.
    std::string Text(const char* name, int index) const {
        return window.Element(name, index).Text();
    }
    std::string Text(const char* name) const { return window.Element(name).Text(); }

    // One row of results: "V TS TR Ind Pl" with "_" for an empty box.
    std::string Results(int index) const {
        // Example: the texts "1", "5", "3", "2" and "" give "1 5 3 2 _".
        std::string row;
        for (const char* name : {"Vs", "TS", "TR", "Ind", "Pl"}) {
            const std::string text = Text(name, index);
            row += (row.empty() ? "" : " ") + (text.empty() ? std::string("_") : text);
        }
        return row;
    }
    std::vector<std::string> AllResults() const {
        std::vector<std::string> rows;
        // Gives one row per position as PoolSheet counts them, so a pool smaller than the window
        // gives fewer rows than the window has lines.
        for (int i = 0; i < pool.Positions(); ++i) rows.push_back(Results(i));
        return rows;
    }

    // The grid as letters, one string per row: W normal (window background, black text,
    // enabled), B black diagonal, S blanked (silver, empty, disabled), G and R the bout on the
    // strip (green and dark red with white text), ? anything else.
    std::vector<std::string> Grid() const {
        std::vector<std::string> rows;
        // Rows run from 1 as seat numbers and columns from 0 as indexes. So Cell(r, c) is seat r's
        // score against seat c + 1, and the diagonal is Cell(r, r - 1).
        for (int r = 1; r <= pool.Lines(); ++r) {
            std::string row;
            for (int c = 0; c < pool.Lines(); ++c) row += Look(pool.Cell(r, c));
            rows.push_back(row);
        }
        return rows;
    }
    // Silver counts as blanked only when the cell is also disabled and empty. Any other disabled
    // cell is '?', so W, B, G and R all need an enabled cell, which lets the out-of-range cases
    // catch a grid left half-done.
    static char Look(const Element& cell) {
        const Colour back = cell.BackColour();
        const Colour fore = cell.ForeColour();
        if (back == PoolColours::kSilver) {
            return !cell.Enabled() && cell.Text().empty() ? 'S' : '?';
        }
        if (!cell.Enabled()) return '?';
        if (back == PoolColours::kWindowBackground && fore == kBlack) return 'W';
        if (back == kBlack) return 'B';
        if (back == PoolColours::kFirstOfBout && fore == kWhite) return 'G';
        if (back == PoolColours::kSecondOfBout && fore == kWhite) return 'R';
        return '?';
    }

    // Items come in the order the list box holds them, each bout written as "first-second", such
    // as "1-4".
    std::vector<std::string> ListItems() const {
        const Element list = window.Element("lstBoutList");
        std::vector<std::string> items;
        for (int k = 0; k < list.ListCount(); ++k) items.push_back(list.List(k));
        return items;
    }

    // Now, Next and Followed By: "left/right" each.
    std::vector<std::string> Upcoming() const {
        // Each pair is joined with "/", so an empty pair reads "/" and a pair with one name
        // missing reads like "/Name 2".
        return {Text("NowLt") + "/" + Text("NowRt"), Text("NextLt") + "/" + Text("NextRt"),
                Text("HoleLt") + "/" + Text("HoleRt")};
    }

    ScoreSheetState state;
    // The strip label is taken from this caption at load time: setting it to "Vek-TV Strip
    // #Finals" shows "Finals".
    std::string boxCaption = "Vek-TV Strip #12";
    // Declared after state and boxCaption, so both already exist when the constructor builds the
    // window.
    Form window;
    // Declared last because it is built from window and state, which must already be constructed.
    PoolSheet pool;
};

// ---- results and places ------------------------------------------------------------------------

struct RankingCase {
    const char* name;
    int size;
    std::vector<Bout> bouts;
    // Optional. It runs on the built state before the window is made, for example to mark a fencer
    // absent or to clear a name.
    std::function<void(ScoreSheetState&)> adjust;
    std::vector<std::string> results;  // "V TS TR Ind Pl" per position
};

// gtest prints a test parameter through this overload, so a failing case shows its name rather
// than raw bytes.
void PrintTo(const RankingCase& c, std::ostream* os) {
    *os << c.name;
}

class Ranking : public testing::TestWithParam<RankingCase> {};

// Each case goes through a full load and checks every position's row. A second Update must give
// the same results and grid, so Update may not pile anything up across calls.
TEST_P(Ranking, ResultsAndPlaces) {
    const RankingCase& c = GetParam();
    ScoreSheetState state = Pool(c.size, c.bouts);
    // Cases with {} leave the pool exactly as Pool() built it.
    if (c.adjust) c.adjust(state);
    Sheet sheet(std::move(state));
    sheet.Load();
    EXPECT_EQ(sheet.AllResults(), c.results);

    // Another activation on the unchanged sheet gives the same picture.
    const auto grid = sheet.Grid();
    sheet.pool.UpdatePoolSheet();
    EXPECT_EQ(sheet.AllResults(), c.results);
    EXPECT_EQ(sheet.Grid(), grid);
}

// Worked example. Seat 1 beats 2 5-3 and loses to 3 4-5: V 1, TS 9, TR 8, Ind 1. Seat 4 beats 3
// 5-2: V 1, Ind 3. Seat 3 wins 5-4 and loses 2-5: V 1, TS 7, TR 9, Ind -2. Among the fencers with
// one victory the indicator orders them 4, 1, 3, giving places 1, 2 and 3. Seat 2 has no victory
// and is 4th.
const RankingCase kRankingCases[] = {
    {"WorkedExample",
     4,
     {{1, 2, 5, 3, true}, {3, 4, 2, 5, false}, {1, 3, 4, 5, false}},
     {},
     {"1 9 8 1 2", "0 3 5 -2 4", "1 7 9 -2 3", "1 5 2 3 1"}},
    {"EqualKeysShareAPlaceAndSkipTheNext",
     4,
     {{1, 2, 5, 1, true}, {1, 3, 5, 1, true}, {2, 4, 5, 0, true}, {3, 4, 5, 0, true}},
     {},
     {"2 10 2 8 1", "1 6 5 1 2", "1 6 5 1 2", "0 0 10 -10 4"}},
    // Equal victories: indicator 1 with 10 touches is above indicator 0 with 61, however many
    // touches the other scored.
    {"IndicatorComesBeforeTouchesScored",
     10,
     {{1, 3, 61, 60, true}, {1, 4, 0, 1, false}, {2, 3, 10, 9, true}},
     {},
     {"1 61 61 0 3", "1 10 9 1 1", "0 69 71 -2 10", "1 1 0 1 2", "0 0 0 0 4", "0 0 0 0 4",
      "0 0 0 0 4", "0 0 0 0 4", "0 0 0 0 4", "0 0 0 0 4"}},
    // One victory more ranks above an indicator 58 points better.
    {"VictoriesComeBeforeIndicator",
     4,
     {{1, 2, 60, 0, true}, {3, 4, 5, 4, true}, {3, 2, 5, 4, true}},
     {},
     {"1 60 0 60 2", "0 4 65 -61 4", "2 10 8 2 1", "0 4 5 -1 3"}},
    // The absent fencer's earlier bout is blanked; it is ranked last with no place.
    {"AbsentFencerHasNoResultsAndNoPlace",
     4,
     {{2, 4, 5, 1, true}, {1, 3, 5, 2, true}},
     [](ScoreSheetState& s) { s.FencerList.Entry(2).Absent = kFlagTrue; },
     {"1 5 2 3 1", "_ _ _ _ _", "0 2 5 -3 3", "0 0 0 0 2"}},
    {"NamelessSeatsShareTheLastPlace",
     4,
     {{1, 2, 5, 3, true}},
     [](ScoreSheetState& s) {
         // The two seats without a name get empty results but still share place 3 after the two
         // named fencers. The absent fencer of the previous case gets no place at all.
         s.FencerList.Entry(3).DisplayName.clear();
         s.FencerList.Entry(4).DisplayName.clear();
     },
     {"1 5 3 2 1", "0 3 5 -2 2", "_ _ _ _ 3", "_ _ _ _ 3"}},
    // Touches scored count named opponents only; touches received count every row.
    {"NamelessOpponentCountsForTouchesReceivedOnly",
     3,
     {{1, 2, 5, 3, true}, {1, 3, 5, 2, true}},
     [](ScoreSheetState& s) { s.FencerList.Entry(3).DisplayName.clear(); },
     {"2 5 5 0 1", "0 3 5 -2 2", "_ _ _ _ 3"}},
    // Places beyond the number of fencers plus one are not shown.
    {"PlacesBeyondTheFencerCountAreNotShown",
     4,
     {{1, 2, 5, 3, true}},
     [](ScoreSheetState& s) { s.SheetHeader.FencerCount = 1; },
     {"1 5 3 2 1", "0 3 5 -2 _", "0 0 0 0 2", "0 0 0 0 2"}},
};

// The case name becomes the gtest test name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(PoolSheet, Ranking, testing::ValuesIn(kRankingCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The ranks are compared field by field: the leading flag first (true above false whatever
// follows), then victories, then indicator, then the last field. The extreme case uses values
// where any difference between fields would overflow, so only a field-by-field comparison passes
// it.
TEST(PoolSheetRank, VictoriesThenIndicatorThenTouchesEachInFull) {
    struct Case {
        PoolRank higher, lower;
    };
    const Case cases[] = {
        {{true, 2, -55, 0}, {true, 1, 0, 0}},
        {{true, 1, 1, 10}, {true, 1, 0, 61}},
        {{true, 1, 1, 11}, {true, 1, 1, 10}},
        {{true, 0, -100, 0}, {false, 0, 0, 0}},
        {{true, 0, INT64_MIN, INT64_MIN}, {false, INT64_MAX, INT64_MAX, INT64_MAX}},
    };
    for (const Case& c : cases) {
        // The message names a failing case by its victories and indicator.
        EXPECT_GT(c.higher, c.lower) << c.higher.victories << " " << c.higher.indicator;
    }
    // Equal ranks must also compare equal, not only be ordered.
    EXPECT_EQ((PoolRank{true, 1, 2, 3}), (PoolRank{true, 1, 2, 3}));
}

TEST(PoolSheetResults, NothingBeforeTheFirstFencedBout) {
    // Scores without a winner are not a fenced bout.
    ScoreSheetState state = Pool(5, {{1, 2, 4, 3, true}});
    // Pool() already left SecondWon at 0 for a bout the first fencer won, so clearing FirstWon
    // leaves neither flag set.
    state.PoolBouts[0].FirstWon = 0;
    // Seats 2 and 5 are named as on the strip, yet the expected grid has no G or R. No highlight
    // appears while no bout counts as fenced.
    state.SheetHeader.PoolValueA = 2;
    state.SheetHeader.PoolValueB = 5;
    state.SheetHeader.CurrentBout = 1;
    state.SheetHeader.BoutSelected = 1;
    // The third row, 5-1, is the one that supplies Followed By.
    SetOrder(state, {{1, 2}, {3, 4}, {5, 1}});
    Sheet sheet(std::move(state));
    sheet.Load();

    EXPECT_EQ(sheet.AllResults(), std::vector<std::string>(5, "_ _ _ _ _"));
    // The unfenced bout's scores are not written, and its empty cell is locked.
    EXPECT_EQ(sheet.Text("bout1", 1), "");
    EXPECT_TRUE(sheet.window.Element("bout1", 1).Locked());
    EXPECT_EQ(sheet.Grid(),
              (std::vector<std::string>{"BWWWWSSS", "WBWWWSSS", "WWBWWSSS", "WWWBWSSS", "WWWWBSSS",
                                        "SSSSSSSS", "SSSSSSSS", "SSSSSSSS"}));
    // lblBoutNumber shows CurrentBout, and lblNumBouts shows the number of list entries, here the
    // three rows of the order.
    EXPECT_EQ(sheet.Text("lblBoutNumber"), "1");
    EXPECT_EQ(sheet.Text("lblNumBouts"), "3");
    EXPECT_EQ(sheet.Upcoming(),
              (std::vector<std::string>{"Name 1/Name 2", "Name 3/Name 4", "Name 5/Name 1"}));
}

// ---- the grid ----------------------------------------------------------------------------------

TEST(PoolSheetGrid, PoolOfFiveOnAnEightLineWindowWithTheBoutOnTheStrip) {
    // Seat 1 beats 3 5-2, and seats 2 and 5 are on the strip.
    ScoreSheetState state = Pool(5, {{1, 3, 5, 2, true}});
    state.SheetHeader.PoolValueA = 2;
    state.SheetHeader.PoolValueB = 5;
    Sheet sheet(std::move(state));
    // Clear and Fill without Update draw the grid but no highlight yet.
    sheet.pool.ClearPoolSheet();
    sheet.pool.FillPoolSheet();
    EXPECT_EQ(sheet.Grid(),
              (std::vector<std::string>{"BWWWWSSS", "WBWWWSSS", "WWBWWSSS", "WWWBWSSS", "WWWWBSSS",
                                        "SSSSSSSS", "SSSSSSSS", "SSSSSSSS"}));
    for (int i = 5; i < 8; ++i) {
        EXPECT_EQ(sheet.Text("PoolNum", i), std::to_string(i + 1));
        EXPECT_EQ(sheet.window.Element("PoolNum", i).BackColour(), PoolColours::kSilver);
        EXPECT_EQ(sheet.Text("FName", i), "");
        EXPECT_FALSE(sheet.window.Element("Vs", i).Enabled());
    }

    // Update adds the highlight. Seat 2's cell against seat 5 (row 2, column index 4) turns green,
    // and seat 5's cell against seat 2 (row 5, column index 1) turns dark red.
    sheet.pool.UpdatePoolSheet();
    EXPECT_EQ(sheet.Grid(),
              (std::vector<std::string>{"BWWWWSSS", "WBWWGSSS", "WWBWWSSS", "WWWBWSSS", "WRWWBSSS",
                                        "SSSSSSSS", "SSSSSSSS", "SSSSSSSS"}));
    // The fenced bout fills both cells: seat 1 against 3 reads 5, and seat 3 against 1 reads 2.
    EXPECT_EQ(sheet.Text("bout1", 2), "5");
    EXPECT_EQ(sheet.Text("bout3", 0), "2");
}

TEST(PoolSheetGrid, AbsentFencerLineIsBlankedAndComesBackToTheBackgroundAfterAnUpdate) {
    // Seat 3 beats 1 5-4 and seat 4 beats 2 5-1, with seat 3 marked absent.
    ScoreSheetState state = Pool(5, {{3, 1, 5, 4, true}, {2, 4, 1, 5, false}});
    state.FencerList.Entry(3).Absent = kFlagTrue;
    Sheet sheet(std::move(state));
    sheet.pool.ClearPoolSheet();
    sheet.pool.FillPoolSheet();
    // The absent fencer's bout was written first and then blanked.
    EXPECT_EQ(sheet.Grid(),
              (std::vector<std::string>{"BWSWWSSS", "WBSWWSSS", "SSSSSSSS", "WWSBWSSS", "WWSWBSSS",
                                        "SSSSSSSS", "SSSSSSSS", "SSSSSSSS"}));
    // The absent fencer's name is cleared and its name box turns silver.
    EXPECT_EQ(sheet.Text("FName", 2), "");
    EXPECT_EQ(sheet.window.Element("FName", 2).BackColour(), PoolColours::kSilver);
    EXPECT_EQ(sheet.Results(2), "_ _ _ _ _");

    sheet.pool.UpdatePoolSheet();
    // Inside the pool the line's cells return to the background, still empty and disabled.
    for (int c : {0, 1, 3, 4}) {
        // For each other seat, two cells are checked: the absent line's cell in that seat's
        // column, and that seat's cell in the absent column.
        for (const Element& cell : {sheet.pool.Cell(3, c), sheet.pool.Cell(c + 1, 2)}) {
            EXPECT_EQ(cell.BackColour(), PoolColours::kWindowBackground);
            EXPECT_EQ(cell.Text(), "");
            EXPECT_FALSE(cell.Enabled());
        }
    }
    // Only the diagonal of the absent line stays silver, together with its name and number boxes.
    EXPECT_EQ(sheet.pool.Cell(3, 2).BackColour(), PoolColours::kSilver);
    EXPECT_EQ(sheet.window.Element("FName", 2).BackColour(), PoolColours::kSilver);
    EXPECT_EQ(sheet.window.Element("PoolNum", 2).BackColour(), PoolColours::kSilver);
    EXPECT_EQ(sheet.Results(2), "_ _ _ _ _");
    // The other bout keeps its scores: seat 2 against 4 reads 1, and seat 4 against 2 reads 5.
    EXPECT_EQ(sheet.Text("bout2", 3), "1");
    EXPECT_EQ(sheet.Text("bout4", 1), "5");
}

// Each case puts one bout into slot 10 of an 8-fencer pool. The first fencer's row gets FirstScore
// in the second fencer's column, and the mirror cell gets SecondScore.
TEST(PoolSheetGrid, FencedBoutsFillBothCells) {
    struct Case {
        const char* name;
        PoolBout bout;
        std::vector<std::pair<std::pair<int, int>, std::string>> cells;  // (row, column), text
    };
    const Case cases[] = {
        {"SecondWon",
         {.FirstFencer = 2,
          .SecondFencer = 7,
          .FirstScore = 5,
          .SecondScore = 3,
          .SecondWon = kFlagTrue},
         {{{2, 6}, "5"}, {{7, 1}, "3"}}},
        {"ZeroScoreShown",
         {.FirstFencer = 4,
          .SecondFencer = 1,
          .FirstScore = 5,
          .SecondScore = 0,
          .FirstWon = kFlagTrue},
         {{{4, 0}, "5"}, {{1, 3}, "0"}}},
        {"NoWinnerNotShown",
         {.FirstFencer = 3, .SecondFencer = 6, .FirstScore = 4, .SecondScore = 2},
         {{{3, 5}, ""}, {{6, 2}, ""}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreSheetState state = Pool(8);
        // Slot 10 lies inside the 28 bouts of a pool of 8, so it is read like any other slot.
        state.PoolBouts[10] = c.bout;
        Sheet sheet(std::move(state));
        sheet.Load();
        for (const auto& [cell, text] : c.cells) {
            const Element element = sheet.pool.Cell(cell.first, cell.second);
            EXPECT_EQ(element.Text(), text);
            // A cell holding a score is unlocked, and an empty one is locked.
            EXPECT_EQ(element.Locked(), text.empty());
        }
    }
}

TEST(PoolSheetGrid, ALoadLeavesNothingOfThePreviousPool) {
    // A pool of 12 with an absent fencer, highlighted and ranked, then a pool of 10.
    ScoreSheetState first = Pool(12, {{1, 2, 5, 3, true}, {9, 10, 2, 5, false}});
    // Seat 4 is absent, which blanks its line in the first pool. The second load must bring that
    // line back.
    first.FencerList.Entry(4).Absent = kFlagTrue;
    first.SheetHeader.PoolValueA = 9;
    first.SheetHeader.PoolValueB = 10;
    Sheet sheet(std::move(first));
    sheet.Load();
    // Grid()[8][9] is row 9, column index 9: seat 9's cell against seat 10, shown green.
    ASSERT_EQ(sheet.Grid()[8][9], 'G');

    // The sheet is replaced in place, and the next Clear, Fill and Update must draw only the pool
    // of 10.
    sheet.state = Pool(10, {{1, 3, 5, 0, true}});
    sheet.pool.ClearPoolSheet();
    // Clear alone paints the diagonal black on all 16 lines, including lines beyond the new pool's
    // size.
    for (int r = 1; r <= 16; ++r) EXPECT_EQ(sheet.pool.Cell(r, r - 1).BackColour(), kBlack) << r;
    sheet.pool.FillPoolSheet();
    sheet.pool.UpdatePoolSheet();
    std::vector<std::string> grid;
    for (int r = 0; r < 16; ++r) {
        std::string row;
        // Expected: 10 positions on 16 lines, with no highlight because the new sheet names no
        // strip seats.
        for (int c = 0; c < 16; ++c) row += r < 10 && c < 10 ? (r == c ? 'B' : 'W') : 'S';
        grid.push_back(row);
    }
    EXPECT_EQ(sheet.Grid(), grid);
    // Seat 4, absent in the first pool, gets its name and background back.
    EXPECT_EQ(sheet.Text("FName", 3), "Name 4");
    EXPECT_EQ(sheet.window.Element("FName", 3).BackColour(), PoolColours::kWindowBackground);
    // The first pool's 5-3 between seats 1 and 2 is gone, and the cell is locked again.
    EXPECT_EQ(sheet.Text("bout1", 1), "");
    EXPECT_TRUE(sheet.pool.Cell(1, 1).Locked());
    // Position 11 lies outside the pool of 10, so its results are empty.
    EXPECT_EQ(sheet.Results(10), "_ _ _ _ _");
    // Seat 1 beat 3 5-0: one victory, indicator 5, place 1.
    EXPECT_EQ(sheet.Results(0), "1 5 0 5 1");
}

TEST(PoolSheetGrid, TypingChangesNothingButXQuits) {
    ScoreSheetState state = Pool(5, {{2, 4, 5, 3, true}});
    state.FencerList.Entry(3).Absent = kFlagTrue;
    Sheet sheet(std::move(state));
    int quits = 0;
    // The quit callback only counts its calls, so the test can tell whether a key reached it and
    // how often.
    InstallQuitKey(sheet.window, [&quits] { ++quits; });
    sheet.Load();
    // A scored cell and an absent fencer's name box are unlocked, and still take nothing.
    ASSERT_FALSE(sheet.window.Element("bout2", 3).Locked());
    ASSERT_FALSE(sheet.window.Element("FName", 2).Locked());
    // Sends each character as a key press to the box named by its name and index in brackets.
    const auto type = [&sheet](const char* box, std::string_view text) {
        for (char key : text) sheet.window.KeyPress(box, key);
    };
    type("bout2(3)", "17");
    type("FName(2)", "Someone");
    type("bout1(2)", "a");
    // Seat 2 beat 4 5-3, and the cell still reads 5 after "17" was typed into it.
    EXPECT_EQ(sheet.Text("bout2", 3), "5");
    EXPECT_EQ(sheet.Text("FName", 2), "");
    EXPECT_EQ(sheet.Text("bout1", 2), "");
    EXPECT_EQ(quits, 0);
    // Only X reaches the quit callback, once, even when typed into a read-only cell.
    sheet.window.KeyPress("bout2(3)", 'X');
    EXPECT_EQ(quits, 1);
}

// ---- bout list, strip, bout number and upcoming bouts ------------------------------------------

TEST(PoolSheetBoutList, OnlyBoutsStillToFenceInFileOrder) {
    ScoreSheetState state = Pool(12);
    // Only the first 6 rows of the order count, so the seventh row, 5-6, is not listed.
    state.SheetHeader.PoolBoutCount = 6;
    // Rows with a zero or negative seat (0-4, -1-2, 12-0) are dropped. 1-4, 3-10 and 11-2 remain,
    // in file order.
    SetOrder(state, {{1, 4}, {0, 4}, {3, 10}, {-1, 2}, {12, 0}, {11, 2}, {5, 6}});
    Sheet sheet(std::move(state));
    sheet.Load();
    EXPECT_EQ(sheet.ListItems(), (std::vector<std::string>{"1-4", "3-10", "11-2"}));
    EXPECT_EQ(sheet.Text("lblNumBouts"), "3");
}

TEST(PoolSheetUpdate, StripLabelTitlesAndBoutNumber) {
    // A pool of 4 has 6 bouts, which bounds the bout number shown below.
    Sheet sheet(Pool(4));
    // A referee name is set, so its title stays visible after the load.
    sheet.window.Element("lblRefName").SetCaption("J. Referee");
    for (const char* title : {"lblRefNameTitle", "lblStartTimeTitle", "lblPoolTabTitle"}) {
        sheet.window.Element(title).Show();
    }
    sheet.boxCaption = "Vek-TV Strip #Finals";
    struct Case {
        int currentBout;
        const char* shown;
    };
    // With 6 bouts, CurrentBout 6 is shown and 7 leaves the number empty. The 1 that follows is
    // shown again, so an out-of-range value leaves nothing behind for a later load.
    for (const Case c : {Case{6, "6"}, Case{7, ""}, Case{1, "1"}}) {
        sheet.state.SheetHeader.CurrentBout = static_cast<std::int16_t>(c.currentBout);
        sheet.Load();
        EXPECT_EQ(sheet.Text("lblBoutNumber"), c.shown) << c.currentBout;
    }
    // The strip label comes from the caption changed above, read through the lambda at load time.
    EXPECT_EQ(sheet.Text("lblStripNum"), "Finals");
    EXPECT_TRUE(sheet.window.Element("lblRefNameTitle").Visible());
    // The start-time and pool-tab titles, shown before the load, are hidden by it.
    EXPECT_FALSE(sheet.window.Element("lblStartTimeTitle").Visible());
    EXPECT_FALSE(sheet.window.Element("lblPoolTabTitle").Visible());
}

struct UpcomingCase {
    const char* name;
    std::vector<std::pair<int, int>> order;
    int boutSelected;
    // The list index stored in the header, which the load tries to select in the list.
    int boutListIndex;
    std::vector<std::string> upcoming;  // Now, Next, Followed By
    int listIndex;                      // the selection left in the list
    // BoutSelected as the header holds it after the load.
    int boutSelectedAfter;
};

void PrintTo(const UpcomingCase& c, std::ostream* os) {
    *os << c.name;
}

class Upcoming : public testing::TestWithParam<UpcomingCase> {};

TEST_P(Upcoming, NamesOfTheNextBouts) {
    const UpcomingCase& c = GetParam();
    ScoreSheetState state = Pool(6);
    SetOrder(state, c.order);
    state.SheetHeader.BoutSelected = static_cast<std::int16_t>(c.boutSelected);
    state.SheetHeader.BoutListIndex = static_cast<std::int16_t>(c.boutListIndex);
    Sheet sheet(std::move(state));
    // Left-overs of an earlier sheet.
    for (const char* box : {"NowLt", "NowRt", "NextLt", "NextRt", "HoleLt", "HoleRt"}) {
        // Old text is put in first, so a case that expects empty boxes shows that the load clears
        // them.
        sheet.window.Element(box).SetText("old");
    }
    sheet.Load();
    EXPECT_EQ(sheet.Upcoming(), c.upcoming);
    EXPECT_EQ(sheet.window.Element("lstBoutList").ListIndex(), c.listIndex);
    EXPECT_EQ(sheet.state.SheetHeader.BoutSelected, c.boutSelectedAfter);
    // lblNumBouts always matches the number of list entries.
    EXPECT_EQ(sheet.Text("lblNumBouts"), std::to_string(sheet.ListItems().size()));
}

// With BoutSelected 0 the list stays unselected (-1) and the first entry is on the strip. Index 7
// or -3 also leaves the list unselected but keeps BoutSelected at 1. An empty list resets
// BoutSelected to 0. Seats 17 and 400 still make list entries, unlike the zero and negative seats
// the bout-list test drops; only their name boxes stay empty.
const UpcomingCase kUpcomingCases[] = {
    {"ThreeBouts",
     {{1, 4}, {2, 5}, {3, 6}},
     1,
     0,
     {"Name 1/Name 4", "Name 2/Name 5", "Name 3/Name 6"},
     0,
     1},
    {"TwoBouts", {{1, 4}, {2, 5}}, 1, 0, {"Name 1/Name 4", "Name 2/Name 5", "/"}, 0, 1},
    {"EmptyList", {}, 1, 0, {"/", "/", "/"}, -1, 0},
    // Next and Followed By are always the second and third entries.
    {"SecondEntrySelected",
     {{1, 4}, {2, 5}, {3, 6}},
     1,
     1,
     {"Name 2/Name 5", "Name 2/Name 5", "Name 3/Name 6"},
     1,
     1},
    // Without a selection the first entry is on the strip.
    {"NoSelection",
     {{1, 4}, {2, 5}, {3, 6}},
     0,
     2,
     {"Name 1/Name 4", "Name 2/Name 5", "Name 3/Name 6"},
     -1,
     0},
    {"IndexBeyondTheList",
     {{1, 4}, {2, 5}, {3, 6}},
     1,
     7,
     {"Name 1/Name 4", "Name 2/Name 5", "Name 3/Name 6"},
     -1,
     1},
    {"NegativeIndex", {{1, 4}, {2, 5}}, 1, -3, {"Name 1/Name 4", "Name 2/Name 5", "/"}, -1, 1},
    // A number outside the sixteen seats leaves its box empty.
    {"SeatOutsideTheList",
     {{17, 2}, {3, 400}, {1, 6}},
     1,
     0,
     {"/Name 2", "Name 3/", "Name 1/Name 6"},
     0,
     1},
};

INSTANTIATE_TEST_SUITE_P(PoolSheet, Upcoming, testing::ValuesIn(kUpcomingCases),
                         [](const auto& param) { return std::string(param.param.name); });

// ---- a pool fenced bout by bout ----------------------------------------------------------------

TEST(PoolSheetSample, EveryPoolSizeFollowsItsBouts) {
    for (int size = 4; size <= 16; ++size) {
        SCOPED_TRACE(size);
        Sheet sheet(SamplePool(size));
        // Pools of up to 8 fencers get the 8-line window and larger pools the 16-line one.
        const int lines = size < 9 ? 8 : 16;
        ASSERT_EQ(sheet.pool.Lines(), lines);
        const auto order = PoolBoutOrderFor(size);
        // One third of the order, rounded down.
        const int fenced = static_cast<int>(order.size()) / 3;
        // Records the bout at index fenced in the order: 3 for its first seat and 5 for its
        // second, as the cell checks below expect. The call must report success.
        ASSERT_TRUE(RecordPoolBout(sheet.state, fenced, 3, 5));
        sheet.Load();

        // Every touch scored is a touch received by someone, and every fenced bout one victory.
        std::int64_t scored = 0, received = 0, victories = 0;
        for (int i = 0; i < size; ++i) {
            scored += std::stoll(sheet.Text("TS", i));
            received += std::stoll(sheet.Text("TR", i));
            victories += std::stoll(sheet.Text("Vs", i));
            EXPECT_EQ(std::stoll(sheet.Text("Ind", i)),
                      std::stoll(sheet.Text("TS", i)) - std::stoll(sheet.Text("TR", i)));
            EXPECT_FALSE(sheet.Text("Pl", i).empty());
        }
        EXPECT_EQ(scored, received);
        // The expected total counts fenced + 1 bouts as fenced.
        EXPECT_EQ(victories, fenced + 1);
        const auto [a, b] = order[static_cast<std::size_t>(fenced)];
        // Seat a's row, in the column of b, holds a's 3. Seat b's row, in the column of a, holds
        // b's 5.
        EXPECT_EQ(sheet.pool.Cell(a, b - 1).Text(), "3");
        EXPECT_EQ(sheet.pool.Cell(b, a - 1).Text(), "5");

        // The next bout to fence is on the strip, named and highlighted.
        const auto [nextA, nextB] = order[static_cast<std::size_t>(fenced + 1)];
        EXPECT_EQ(sheet.Text("NowLt"), sheet.state.FencerList.Entry(nextA).DisplayName);
        EXPECT_EQ(sheet.Text("NowRt"), sheet.state.FencerList.Entry(nextB).DisplayName);
        EXPECT_EQ(sheet.ListItems().front(), std::to_string(nextA) + "-" + std::to_string(nextB));
        EXPECT_EQ(Sheet::Look(sheet.pool.Cell(nextA, nextB - 1)), 'G');
        EXPECT_EQ(Sheet::Look(sheet.pool.Cell(nextB, nextA - 1)), 'R');
        // The bout on the strip is order index fenced + 1, shown one-based as fenced + 2. With a
        // 6-bout order, fenced is 2, index 2 is recorded, index 3 is on the strip and the number
        // reads "4".
        EXPECT_EQ(sheet.Text("lblBoutNumber"), std::to_string(fenced + 2));
    }
}

// ---- numbers the window has no element for -----------------------------------------------------

struct OutOfRangeCase {
    const char* name;
    int lines;
    std::function<void(ScoreSheetState&)> adjust;
    std::function<void(const Sheet&)> check;
};

void PrintTo(const OutOfRangeCase& c, std::ostream* os) {
    *os << c.name;
}

class OutOfRange : public testing::TestWithParam<OutOfRangeCase> {};

TEST_P(OutOfRange, SkipsWhatTheWindowLacks) {
    const OutOfRangeCase& c = GetParam();
    // Seat 1 beats 2 5-3 and seat 4 beats 3 5-1. The order lists 5-6 then 1-3 with the first one
    // selected, and seats 5 and 6 are on the strip.
    ScoreSheetState state = Pool(6, {{1, 2, 5, 3, true}, {3, 4, 1, 5, false}});
    SetOrder(state, {{5, 6}, {1, 3}});
    state.SheetHeader.BoutSelected = 1;
    state.SheetHeader.PoolValueA = 5;
    state.SheetHeader.PoolValueB = 6;
    c.adjust(state);
    // The window size is fixed per case, not taken from the fencer count.
    Sheet sheet(std::move(state), c.lines);
    sheet.Load();
    c.check(sheet);
    // Nothing in the grid is left half-done.
    for (const std::string& row : sheet.Grid()) EXPECT_EQ(row.find('?'), std::string::npos);
}

// Builds an expected grid of lines by lines: B on the diagonal and W inside the first positions
// lines, S elsewhere. A nonzero green.first marks row green.first, column green.second - 1 as G
// and the mirror cell as R. For example, Rows(8, 6, {5, 6}) puts G at [4][5] and R at [5][4].
std::vector<std::string> Rows(int lines, int positions, std::pair<int, int> green = {0, 0}) {
    std::vector<std::string> grid;
    for (int r = 0; r < lines; ++r) {
        std::string row;
        for (int c = 0; c < lines; ++c) {
            row += r < positions && c < positions ? (r == c ? 'B' : 'W') : 'S';
        }
        grid.push_back(row);
    }
    if (green.first > 0) {
        grid[green.first - 1][green.second - 1] = 'G';
        grid[green.second - 1][green.first - 1] = 'R';
    }
    return grid;
}

const OutOfRangeCase kOutOfRangeCases[] = {
    {"PoolSizeAboveTheLines", 8,
     [](ScoreSheetState& s) {
         for (int n = 7; n <= 12; ++n) {
             s.FencerList.Entry(n).DisplayName = "Name " + std::to_string(n);
         }
         // PoolSize 12 on 8 lines: all 8 lines are drawn as positions.
         s.SheetHeader.PoolSize = 12;
         // Seat 8 beats 11 5-0, and seat 11 has no line on this window.
         s.PoolBouts[5] = {
             .FirstFencer = 8, .SecondFencer = 11, .FirstScore = 5, .FirstWon = kFlagTrue};
     },
     [](const Sheet& s) {
         EXPECT_EQ(s.Grid(), Rows(8, 8, {5, 6}));
         EXPECT_EQ(s.Text("FName", 7), "Name 8");
         // Seat 8's victory counts but its 5 touches against seat 11 do not. That gives "1 0 0 0
         // 3", behind seat 4 (indicator 4) and seat 1 (indicator 2).
         EXPECT_EQ(s.Results(7), "1 0 0 0 3");
     }},
    {"NegativePoolSize", 8, [](ScoreSheetState& s) { s.SheetHeader.PoolSize = -3; },
     [](const Sheet& s) {
         // With no positions every cell is silver, yet the list still shows both rows of the
         // order.
         EXPECT_EQ(s.Grid(), Rows(8, 0));
         EXPECT_EQ(s.ListItems(), (std::vector<std::string>{"5-6", "1-3"}));
     }},
    // A small pool on the large window: the lines beyond it are blanked too.
    {"SmallPoolOnTheLargeWindow", 16, [](ScoreSheetState&) {},
     [](const Sheet& s) {
         EXPECT_EQ(s.Grid(), Rows(16, 6, {5, 6}));
         // Seat 1, with indicator 2, is second behind seat 4 with indicator 4.
         EXPECT_EQ(s.Results(0), "1 5 3 2 2");
     }},
    {"FencerNumbersOutsideTheWindow", 8,
     [](ScoreSheetState& s) {
         // Seat 9 has neither a line on the 8-line window nor a seat in the pool of 6.
         s.PoolBouts[5] = {
             .FirstFencer = 2, .SecondFencer = 9, .FirstScore = 5, .FirstWon = kFlagTrue};
         s.PoolBouts[6] = {
             .FirstFencer = 0, .SecondFencer = 3, .FirstScore = 5, .FirstWon = kFlagTrue};
         s.PoolBouts[7] = {
             .FirstFencer = -4, .SecondFencer = 300, .SecondScore = 5, .SecondWon = kFlagTrue};
     },
     [](const Sheet& s) {
         EXPECT_EQ(s.Grid(), Rows(8, 6, {5, 6}));
         // Seat 2 lost to 1 3-5 and won over 9, so V is 1 but the 5 against 9 adds no touches. Its
         // indicator of -2 puts it third after seats 4 and 1.
         EXPECT_EQ(s.Results(1), "1 3 5 -2 3");
         // Seat 3 lost to 4 1-5 and scored 0 against seat 0, and seat 0's 5 is not received: TS 1,
         // TR 5, Ind -4. It is 6th, after seats 5 and 6 who share 4th.
         EXPECT_EQ(s.Results(2), "0 1 5 -4 6");
     }},
    {"BoutCountAboveTheSlots", 16,
     [](ScoreSheetState& s) {
         // The count is far above the slots: the list takes every slot, each one 1-2, and no more.
         s.SheetHeader.PoolBoutCount = 500;
         for (int k = 0; k < kPoolBoutSlots; ++k) {
             s.PoolBoutOrder.At(k, 0) = 1;
             s.PoolBoutOrder.At(k, 1) = 2;
         }
         s.PoolBouts[kPoolBoutSlots - 1] = {
             .FirstFencer = 6, .SecondFencer = 5, .FirstWon = kFlagTrue};
         s.SheetHeader.CurrentBout = 130;
     },
     [](const Sheet& s) {
         EXPECT_EQ(s.ListItems().size(), static_cast<std::size_t>(kPoolBoutSlots));
         EXPECT_EQ(s.Text("lblBoutNumber"), "");
         // The last slot holds no score but counts for victories.
         EXPECT_EQ(s.Results(5), "1 0 0 0 3");
     }},
    {"NegativeBoutCount", 8,
     [](ScoreSheetState& s) {
         s.SheetHeader.PoolBoutCount = -7;
         s.SheetHeader.CurrentBout = 2;
     },
     [](const Sheet& s) {
         EXPECT_TRUE(s.ListItems().empty());
         // With no list entries, the selection of 1 is reset to 0.
         EXPECT_EQ(s.state.SheetHeader.BoutSelected, 0);
         EXPECT_EQ(s.Text("lblBoutNumber"), "");
         // No bout counts as fenced: the scores are in the grid, the results stay empty.
         EXPECT_EQ(s.Text("bout1", 1), "5");
         // The scores are written (bout1(1) reads 5), but no result is computed.
         EXPECT_EQ(s.Results(0), "_ _ _ _ _");
         EXPECT_EQ(s.Grid(), Rows(8, 6));
     }},
    {"HighlightOfAPositionOutsideThePool", 8,
     [](ScoreSheetState& s) { s.SheetHeader.PoolValueB = 7; },
     [](const Sheet& s) { EXPECT_EQ(s.Grid(), Rows(8, 6)); }},
    {"HighlightWithOneNumberMissing", 16, [](ScoreSheetState& s) { s.SheetHeader.PoolValueB = 0; },
     [](const Sheet& s) { EXPECT_EQ(s.Grid(), Rows(16, 6)); }},
    {"HighlightOfOnePositionAgainstItself", 8,
     [](ScoreSheetState& s) { s.SheetHeader.PoolValueB = 5; },
     [](const Sheet& s) { EXPECT_EQ(s.Grid(), Rows(8, 6)); }},
    {"HighestScores", 16,
     [](ScoreSheetState& s) {
         // Seat 1's 5 becomes 32767: TS 32767, TR 3, Ind 32764, which is second behind seat 4.
         s.PoolBouts[0].FirstScore = INT16_MAX;
         s.PoolBouts[1].SecondScore = INT16_MAX;
         // Seat 3's 1 becomes INT16_MIN, so seat 4 receives -32768 touches.
         s.PoolBouts[1].FirstScore = INT16_MIN;
     },
     [](const Sheet& s) {
         EXPECT_EQ(s.Results(0), "1 32767 3 32764 2");
         // Seat 4's indicator is 32767 - (-32768) = 65535, which does not fit in int16, and the
         // row shows it whole. It takes place 1 on the indicator.
         EXPECT_EQ(s.Results(3), "1 32767 -32768 65535 1");
     }},
};

INSTANTIATE_TEST_SUITE_P(PoolSheet, OutOfRange, testing::ValuesIn(kOutOfRangeCases),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace vek
