// The direct-elimination sheet on the real table windows of both layout sets: seeding, the
// columns shown for few fencers, a table of 8 that goes on from a table of 16, results, byes,
// defaults and the match being fenced, the round label, the match texts, and sheets whose
// numbers name fencers, matches or rows the table does not have.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "form/Form.h"
#include "scoreboard/table/TableLayouts.h"
#include "scoreboard/table/TableSheet.h"
#include "sheets/ScoreSheet.h"
#include "tools/sheetgen/SampleSheets.h"

namespace vek {
namespace {

// Sheet fields are 16-bit; the cast narrows values, including the out-of-range ones used below,
// without checking them.
std::int16_t I16(int value) {
    return static_cast<std::int16_t>(value);
}

// Seats 1 to `fencers` named "Seed 1" and so on; every other seat empty.
ScoreSheetState Sheet(int fencers) {
    // Counts above FencerList::kSeats set the header but name only the seats that exist.
    ScoreSheetState sheet;
    sheet.SheetHeader.FencerCount = I16(fencers);
    sheet.SheetHeader.SheetKind = SheetKinds::Table;
    for (int n = 1; n <= fencers && n <= FencerList::kSeats; ++n) {
        sheet.FencerList.Entry(n).DisplayName = "Seed " + std::to_string(n);
    }
    return sheet;
}

// A match between zero-based positions; the flags as given.
TableMatch Match(int first, int second, int firstTotal = 0, int secondTotal = 0) {
    // Positions are zero-based seats, so Match(7, 0) pits seat 8 against seat 1. Every won and
    // defaulted flag starts clear.
    TableMatch m;
    m.FirstFencer = I16(first);
    m.SecondFencer = I16(second);
    m.FirstTotal = I16(firstTotal);
    m.SecondTotal = I16(secondTotal);
    return m;
}

// Owns both windows, the sheet and the TableSheet that works on them. TableSheet is declared last,
// so it is constructed after everything it is handed.
struct Tables {
    explicit Tables(bool large, ScoreSheetState initial = {})
        : table8(TableWindowLayout(large ? TableWindows::k8Large : TableWindows::k8LoRez)),
          table16(TableWindowLayout(large ? TableWindows::k16Large : TableWindows::k16LoRez)),
          sheet(std::move(initial)),
          tables(table8, table16, sheet, [this] { return caption; }) {}
    // Copying is deleted because the lambda captures this: a copy would still read the original's
    // caption.
    Tables(const Tables&) = delete;
    Tables& operator=(const Tables&) = delete;

    // Text of each array member in index order.
    std::vector<std::string> Texts(Form& window, const char* array) const {
        std::vector<std::string> texts;
        for (const Element& e : window.Array(array)) texts.push_back(e.Text());
        return texts;
    }

    Form table8;
    Form table16;
    ScoreSheetState sheet;
    std::string caption = "Vek-TV Strip #7";
    TableSheet tables;
};

// Both layout sets run the same logic on differently placed windows.
class TableSheetTest : public ::testing::TestWithParam<bool> {};

TEST_P(TableSheetTest, NineFencersGiveTheTableOfSixteenWithByesBelowTheNinth) {
    Tables t(GetParam(), Sheet(9));
    // A stale size of 8 and a LastSeat of 42; seeding must replace the first but keep the second.
    t.sheet.SheetHeader.TableSize = 8;
    t.sheet.SheetHeader.LastSeat = 42;
    t.sheet.FencerList.Entry(6).Absent = kFlagTrue;  // withdrew
    t.table16.Element("Name2", 3).SetText("left over");
    t.tables.SeedTables();

    // Nine fencers exceed a table of 8, so the size becomes 16 and the table-of-16 window is the
    // one in use.
    EXPECT_EQ(t.sheet.SheetHeader.TableSize, 16);
    EXPECT_EQ(t.sheet.SheetHeader.LastSeat, 42);  // only the table of 8 sets it
    EXPECT_EQ(&t.tables.TableWindow(), &t.table16);
    // The bracket order 1, 16, 9, 8, 5, 12, 13, 4, 3, 14, 11, 6, 7, 10, 15, 2 has seeds above 9
    // become byes. The withdrawn seed 6 at row 11 becomes a bye as well.
    const std::vector<std::string> expected = {
        "Seed 1", "- Bye", "Seed 9", "Seed 8", "Seed 5", "- Bye", "- Bye", "Seed 4",
        "Seed 3", "- Bye", "- Bye",  "- Bye",  "Seed 7", "- Bye", "- Bye", "Seed 2"};
    EXPECT_EQ(t.Texts(t.table16, "Name1"), expected);  // seed 6 withdrew
    EXPECT_EQ(t.table16.Element("Name2", 3).Text(), "");
    // Every first-round score box is locked after seeding.
    for (const Element& score : t.table16.Array("Score1")) EXPECT_TRUE(score.Locked());
}

TEST_P(TableSheetTest, FewFencersShowOnlyTheRoundsTheyFence) {
    struct Case {
        int fencers;
        bool first;   // Seed1, Name1, Score1, Line1, Line2
        bool second;  // Name2, Score2, Line3, Line4
        bool seeds2;
        bool seeds3;
    };
    // 2 fencers (or 0) show only the final round with its Seed3 labels. 3 or 4 start at the
    // semi-finals with Seed2 labels. 5 to 8 show the whole table. The final's names, scores and
    // Line5, and Name4, always show.
    const Case cases[] = {
        {2, false, false, false, true}, {3, false, true, true, false},
        {4, false, true, true, false},  {5, true, true, false, false},
        {8, true, true, false, false},  {0, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fencers);
        Tables t(GetParam(), Sheet(c.fencers));
        t.tables.SeedTables();
        const auto all = [&](std::initializer_list<const char*> arrays, bool shown) {
            for (const char* name : arrays) {
                for (const Element& e : t.table8.Array(name)) {
                    EXPECT_EQ(e.Visible(), shown) << name << "(" << e.Index() << ")";
                }
            }
        };
        all({"Seed1", "Name1", "Score1", "Line1", "Line2"}, c.first);
        all({"Name2", "Score2", "Line3", "Line4"}, c.second);
        all({"Seed2"}, c.seeds2);
        all({"Seed3"}, c.seeds3);
        all({"Name3", "Score3", "Line5"}, true);
        EXPECT_TRUE(t.table8.Element("Name4").Visible());
        EXPECT_EQ(t.sheet.SheetHeader.TableSize, 8);
        EXPECT_EQ(t.sheet.SheetHeader.SheetKind, SheetKinds::Table);
        // LastSeat is one less than the fencer count, so 0 fencers give -1.
        EXPECT_EQ(t.sheet.SheetHeader.LastSeat, c.fencers - 1);
    }
}

// With six fencers the bracket order 1, 8, 5, 4, 3, 6, 7, 2 leaves rows 1 and 6 (seeds 8 and 7) as
// byes. Seeding also rewrites seed captions, clears later rounds and locks score boxes again.
TEST_P(TableSheetTest, TableOfEightSeedsItsRowsAndByes) {
    Tables t(GetParam(), Sheet(6));
    t.table8.Element("Seed1", 1).SetCaption("99");  // a stale caption is written again
    t.table8.Element("Name3", 0).SetText("old");
    t.table8.Element("Score2", 1).SetLocked(false);
    t.tables.SeedTables();
    EXPECT_EQ(t.Texts(t.table8, "Name1"),
              (std::vector<std::string>{"Seed 1", "- Bye", "Seed 5", "Seed 4", "Seed 3", "Seed 6",
                                        "- Bye", "Seed 2"}));
    EXPECT_EQ(t.table8.Element("Seed1", 1).Caption(), "8");
    EXPECT_EQ(t.table8.Element("Name3", 0).Text(), "");
    EXPECT_TRUE(t.table8.Element("Score2", 1).Locked());
}

// A StartCount of 16 makes the table of 8 take its rows from the table-of-16 results, with match
// m's winner in row m - 1. Match numbers 1 to 8 index TableOf16 directly.
TEST_P(TableSheetTest, TableOfEightAfterSixteenTakesTheWinnersInMatchOrder) {
    ScoreSheetState sheet = Sheet(8);
    sheet.SheetHeader.StartCount = 16;
    for (int n = 9; n <= 16; ++n)
        sheet.FencerList.Entry(n).DisplayName = "Seed " + std::to_string(n);
    sheet.FencerList.Entry(12).Absent = kFlagTrue;
    const auto won = [&](int match, int first, int second, bool firstWon, bool secondWon) {
        TableMatch& m = sheet.TableOf16[static_cast<std::size_t>(match)];
        m = Match(first, second);
        m.FirstWon = firstWon ? kFlagTrue : I16(0);
        m.SecondWon = secondWon ? kFlagTrue : I16(0);
    };
    // Row 0: the second fencer, position 0, seed 1.
    won(1, 15, 0, false, true);   // seed 1 over seed 16
    won(2, 7, 8, true, false);    // seed 8 over seed 9
    // Row 2: the winner, position 11 (seed 12), withdrew, so the row shows a bye.
    won(3, 11, 4, true, false);   // seed 12 won, then withdrew
    // Row 3: with both flags set, the second fencer wins, position 12, seed 13.
    won(4, 3, 12, true, true);    // both flags: the second fencer
    // Rows 4 and 7 (no winner, and a position past the seats) become byes, overwriting the stale
    // text set below.
    won(5, 13, 2, false, false);  // no winner yet
    won(6, 5, 10, false, true);   // seed 11
    won(7, 6, 40, true, false);   // seed 7
    won(8, 1, 99, false, true);   // a position beyond the seats
    Tables t(GetParam(), std::move(sheet));
    t.table8.Element("Name1", 4).SetText("stale");
    t.tables.SeedTables();
    EXPECT_EQ(t.Texts(t.table8, "Name1"),
              (std::vector<std::string>{"Seed 1", "Seed 8", "- Bye", "Seed 13", "- Bye", "Seed 11",
                                        "Seed 7", "- Bye"}));
}

// Seeding gives rows 0 to 7 the seeds 1, 8, 5, 4, 3, 6, 7, 2.
TEST_P(TableSheetTest, ResultsGoToTheirBoxesAndWinnersMoveOn) {
    // Zero-based positions 0 to 7 are "Seed 1" to "Seed 8".
    Tables t(GetParam(), Sheet(8));
    t.tables.SeedTables();
    TableOf8& table = t.sheet.TableOf8;
    table[1] = Match(7, 0, 12, 15);  // seed 1 (upper) beats seed 8
    table[1].SecondWon = kFlagTrue;
    table[2] = Match(3, 4, 15, 14);  // seed 4 (lower) beats seed 5
    table[2].FirstWon = kFlagTrue;
    table[3] = Match(5, 2);  // seed 6 defaults: seed 3 goes on
    table[3].FirstDefaulted = kFlagTrue;
    table[4] = Match(1, 6);  // seed 7 defaults: seed 2 goes on
    table[4].SecondDefaulted = kFlagTrue;
    table[5] = Match(3, 0, 10, 15);
    table[5].SecondWon = kFlagTrue;
    table[7] = Match(1, 0, 9, 15);  // the final, already written
    table[7].SecondWon = kFlagTrue;
    t.sheet.SheetHeader.NextMatch8 = 6;
    t.tables.FillTableOf8();

    // Scores follow the row, not the first or second slot. Match 1 puts seed 1's 15 in row 0 and
    // seed 8's 12 in row 1. Match 2 puts seed 5's 14 in row 2 and seed 4's 15 in row 3. The
    // defaulted matches 3 and 4 write no scores.
    EXPECT_EQ(t.Texts(t.table8, "Score1"),
              (std::vector<std::string>{"15", "12", "14", "15", "", "", "", ""}));
    // Rows 5 and 6 hold seeds 6 and 7, who defaulted.
    EXPECT_EQ(t.Texts(t.table8, "Name1")[5], std::string(kDefaultedName));
    EXPECT_EQ(t.Texts(t.table8, "Name1")[6], std::string(kDefaultedName));
    EXPECT_EQ(t.Texts(t.table8, "Name2"),
              (std::vector<std::string>{"Seed 1", "Seed 4", "Seed 3", "Seed 2"}));
    // Match 5 is seed 1 (second, 15) against seed 4 (first, 10), in place order.
    EXPECT_EQ(t.Texts(t.table8, "Score2"), (std::vector<std::string>{"15", "10", "", ""}));
    EXPECT_EQ(t.Texts(t.table8, "Name3")[0], "Seed 1");
    // The final's winner, position 0, fills Name4.
    EXPECT_EQ(t.table8.Element("Name4").Text(), "Seed 1");
    // Fenced matches without a bye can be corrected; defaulted ones and the rest cannot; the
    // final always can.
    const auto locked = [&](const char* array, int index) {
        return t.table8.Element(array, index).Locked();
    };
    // NextMatch8 is 6: matches 1, 2 and 5 were fenced and stay open, defaulted matches 3 and 4 are
    // locked, and match 6, still to come, is locked.
    EXPECT_FALSE(locked("Score1", 0));
    EXPECT_FALSE(locked("Score1", 3));
    EXPECT_TRUE(locked("Score1", 4));
    EXPECT_TRUE(locked("Score1", 7));
    EXPECT_FALSE(locked("Score2", 1));
    EXPECT_TRUE(locked("Score2", 2));
    EXPECT_FALSE(locked("Score3", 0));
    EXPECT_FALSE(locked("Score3", 1));
    // The strip number is taken from the caption "Vek-TV Strip #7".
    EXPECT_EQ(t.table8.Element("lblStripNum").Caption(), "7");
}

TEST_P(TableSheetTest, AByeWinsIntoAnEmptyPlaceAndLocksItsScores) {
    Tables t(GetParam(), Sheet(7));
    t.tables.SeedTables();  // seed 8 is a bye
    TableMatch& bye = t.sheet.TableOf8[1];
    bye = Match(7, 0);
    bye.SecondWon = kFlagTrue;
    // Seat 1's name is emptied, so the winning place has no name to copy and shows the bye text.
    t.sheet.FencerList.Entry(1).DisplayName = "";  // nothing to write into the place
    t.sheet.SheetHeader.NextMatch8 = 2;
    t.tables.FillTableOf8();
    EXPECT_EQ(t.table8.Element("Name2", 0).Text(), kByeName);
    EXPECT_TRUE(t.table8.Element("Score1", 0).Locked());
    EXPECT_TRUE(t.table8.Element("Score1", 1).Locked());

    // A match not yet behind `NextMatch8` leaves its empty place empty.
    t.tables.ResetTableOf8();
    // NextMatch8 of 1 means match 1 has not been passed (2 > 1 but 1 is not), so its empty place
    // stays empty.
    t.sheet.SheetHeader.NextMatch8 = 1;
    t.tables.FillTableOf8();
    EXPECT_EQ(t.table8.Element("Name2", 0).Text(), "");
}

TEST_P(TableSheetTest, TheMatchBeingFencedIsHighlightedAndItsTextHidden) {
    struct Case {
        int next;
        const char* upper;  // array and index of the highlighted rows
        int upperIndex;
        int lowerIndex;
        const char* round;
    };
    // Matches 1 to 4 highlight Name1 rows 2(m - 1) and 2m - 1, so match 4 gives rows 6 and 7.
    // Matches 5 and 6 use Name2, with labels T8, T4 and T2 for the three rounds.
    const Case cases[] = {
        {1, "Name1", 0, 1, "T8"}, {4, "Name1", 6, 7, "T8"}, {5, "Name2", 0, 1, "T4"},
        {6, "Name2", 2, 3, "T4"}, {7, "Name3", 0, 1, "T2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        // Zero-based positions 0 to 7 are "Seed 1" to "Seed 8".
        Tables t(GetParam(), Sheet(8));
        t.tables.SeedTables();
        t.sheet.SheetHeader.NextMatch8 = I16(c.next);
        Element text = t.table8.Element("Match" + std::to_string(c.next));
        text.SetText("5-3, 5-2");
        text.Show();
        // A highlight left from an earlier match. Activation must clear it, leaving exactly two
        // highlighted boxes.
        t.table8.Element("Name1", 2).SetBackColour(TableColours::kUpperRow);  // an earlier one
        t.tables.ActivateTableOf8();
        EXPECT_EQ(t.table8.Element("lblPoolTab").Caption(), c.round);
        EXPECT_EQ(t.table8.Element(c.upper, c.upperIndex).BackColour(), TableColours::kUpperRow);
        EXPECT_EQ(t.table8.Element(c.upper, c.lowerIndex).BackColour(), TableColours::kLowerRow);
        // The text of the match being fenced is emptied and hidden, even though it was filled and
        // shown just before.
        EXPECT_EQ(text.Text(), "");
        EXPECT_FALSE(text.Visible());
        int highlighted = 0;
        for (const char* array : {"Name1", "Name2", "Name3"}) {
            for (const Element& e : t.table8.Array(array)) {
                highlighted += e.BackColour() != TableColours::kBox ? 1 : 0;
            }
        }
        EXPECT_EQ(highlighted, 2);
    }
}

TEST_P(TableSheetTest, TableOfSixteenFillsItsEightMatches) {
    ScoreSheetState sheet = Sheet(16);
    for (int m = 1; m <= 8; ++m) {
        // Match m pits position 16 - m against m - 1, with totals 5 and 15. Match 8 is position 8
        // against 7, so its second-won flag puts seed 8 in place 7 and fills rows 14 and 15.
        sheet.TableOf16[static_cast<std::size_t>(m)] = Match(16 - m, m - 1, 5, 15);
    }
    sheet.TableOf16[8].SecondWon = kFlagTrue;  // seed 8 over seed 9, the last match
    sheet.TableOf16[2].FirstWon = kFlagTrue;
    // A winner with position -1 cannot be named, so place 1 shows the bye text.
    sheet.TableOf16[2].FirstFencer = -1;  // a winner nobody can name
    // NextMatch16 of 3 highlights rows 4 and 5 and sets the label T16.
    sheet.SheetHeader.NextMatch16 = 3;
    Tables t(GetParam(), std::move(sheet));
    t.tables.SeedTables();
    t.tables.ActivateTableOf16();
    EXPECT_EQ(t.table16.Element("Name2", 7).Text(), "Seed 8");
    EXPECT_EQ(t.table16.Element("Score1", 14).Text(), "15");
    EXPECT_EQ(t.table16.Element("Score1", 15).Text(), "5");
    EXPECT_EQ(t.table16.Element("Name2", 1).Text(), kByeName);
    EXPECT_EQ(t.table16.Element("Name1", 4).BackColour(), TableColours::kUpperRow);
    EXPECT_EQ(t.table16.Element("Name1", 5).BackColour(), TableColours::kLowerRow);
    EXPECT_EQ(t.table16.Element("lblPoolTab").Caption(), "T16");
    // A round label from the file stays.
    t.table16.Element("lblPoolTab").SetCaption("Table of 16");
    // Activate accepts only a window it was built with: it returns true for table16 and false for
    // a separate window with the same layout.
    EXPECT_TRUE(t.tables.Activate(t.table16));
    EXPECT_EQ(t.table16.Element("lblPoolTab").Caption(), "Table of 16");
    Form other{TableWindowLayout(TableWindows::k8LoRez)};
    EXPECT_FALSE(t.tables.Activate(other));
}

TEST_P(TableSheetTest, TitlesShowWithTheirValues) {
    // Zero-based positions 0 to 7 are "Seed 1" to "Seed 8".
    Tables t(GetParam(), Sheet(8));
    t.tables.SeedTables();
    t.table8.Element("lblRefName").SetCaption("DUPONT Claire");
    t.table8.Element("cmdDone").SetEnabled(false);
    t.tables.ActivateTableOf8();
    // A title shows when its value is present. The referee is set and the round label is written,
    // but start time and format stay empty, so their titles stay hidden. Activation also
    // re-enables Done.
    EXPECT_TRUE(t.table8.Element("lblRefNameTitle").Visible());
    EXPECT_TRUE(t.table8.Element("lblPoolTabTitle").Visible());  // the round label
    EXPECT_FALSE(t.table8.Element("lblStartTimeTitle").Visible());
    EXPECT_FALSE(t.table8.Element("lblFormatTitle").Visible());
    EXPECT_TRUE(t.table8.Element("cmdDone").Enabled());
    t.caption = "Vek-TV";  // too short to hold a strip
    t.tables.FillTableOf8();
    // A caption too short to hold a strip leaves the strip number empty.
    EXPECT_EQ(t.table8.Element("lblStripNum").Caption(), "");
}

// Values no table has: nothing is written out of place and nothing breaks.
TEST_P(TableSheetTest, OutOfRangeValuesFromTheFileAreSkipped) {
    // Both 16-bit limits, -1 and 0, and numbers just past the tables' sizes. Each goes into every
    // count, next-match number, position, total and bout winner, with every flag set.
    const int limits[] = {std::numeric_limits<std::int16_t>::min(), -1, 0, 8, 9, 17,
                          std::numeric_limits<std::int16_t>::max()};
    for (const int v : limits) {
        SCOPED_TRACE(v);
        ScoreSheetState sheet = Sheet(8);
        sheet.SheetHeader.FencerCount = I16(v);
        sheet.SheetHeader.StartCount = I16(v);
        sheet.SheetHeader.NextMatch8 = I16(v);
        sheet.SheetHeader.NextMatch16 = I16(v);
        sheet.SheetHeader.MatchType = MatchTypes::BestTwoOfThree;
        for (TableMatch& m : sheet.TableOf8) {
            m = Match(v, v, v, v);
            m.FirstWon = m.SecondWon = m.FirstDefaulted = m.SecondDefaulted = kFlagTrue;
            m.Bout1Winner = I16(v);
        }
        sheet.TableOf16 = {};
        for (TableMatch& m : sheet.TableOf16) m = sheet.TableOf8[0];
        Tables t(GetParam(), std::move(sheet));
        t.tables.SeedTables();
        t.tables.ShowMatchTexts();
        t.tables.ActivateTableOf8();
        t.tables.ActivateTableOf16();
        // Table numbers 8, 16 and v, and match numbers -1, 0, 9 and v, each leave MatchScores all
        // zero.
        for (int table : {8, 16, v}) {
            for (int m : {-1, 0, 9, v}) {
                t.tables.BuildMatchScores(table, m);
                EXPECT_EQ(t.sheet.MatchScores, MatchScores{});
            }
        }
        // Every name box shows a fencer, a bye, "- Defaulted -" or nothing.
        for (Form* window : {&t.table8, &t.table16}) {
            for (const char* array : {"Name1", "Name2", "Name3"}) {
                for (const Element& e : window->Array(array)) {
                    const std::string& text = e.Text();
                    EXPECT_TRUE(text.empty() || text == kByeName || text == kDefaultedName ||
                                text.rfind("Seed ", 0) == 0)
                        << array << "(" << e.Index() << "): " << text;
                }
            }
        }
    }
}

// Each test runs on both layout sets, named after them.
INSTANTIATE_TEST_SUITE_P(LayoutSets, TableSheetTest, ::testing::Values(false, true),
                         [](const auto& param) { return param.param ? "Large" : "LoRez"; });

// ---- match texts -------------------------------------------------------------------------------

MatchScores Scores(std::vector<int> values) {
    // Values fill MatchScores from the front; extras are dropped and missing ones stay 0.
    MatchScores s{};
    for (std::size_t i = 0; i < values.size() && i < s.size(); ++i) s[i] = I16(values[i]);
    return s;
}

TEST(MatchText, WritesEachBoutFromTheMatchWinnersSide) {
    struct Case {
        std::vector<int> scores;  // first of bouts 1-3, second of bouts 1-3, marks
        bool secondWon;
        const char* text;
    };
    // Mark -1 gives the first fencer priority and 1 the second, and the "p" stays with that fencer
    // when the pairs are flipped for a second-fencer win. The third bout is written when it has a
    // score or a mark. So {5, 2, 4, 3, 5, 4, 0, 0, -1} reads 5-3, 2-5 and 4p-4 from the first
    // fencer's side.
    const Case cases[] = {
        {{5, 2, 4, 3, 5, 4, 0, 0, -1}, false, "5-3, 2-5, 4p-4"},
        {{5, 2, 4, 3, 5, 4, 0, 0, 1}, true, "3-5, 5-2, 4p-4"},
        {{5, 2, 4, 3, 5, 4, 0, 0, 1}, false, "5-3, 2-5, 4-4p"},
        {{5, 2, 4, 3, 5, 4, 0, 0, -1}, true, "3-5, 5-2, 4-4p"},
        {{5, 5, 0, 3, 2, 0, 0, 0, 0}, false, "5-3, 5-2"},
        {{2, 2, 0, 5, 5, 0, 0, 0, 0}, true, "5-2, 5-2"},
        {{3, 5, 0, 3, 4, 0, -1, 0, 0}, false, "3p-3, 5-4"},
        {{0, 0, 0, 0, 0, 0, 0, 0, 1}, true, "0-0, 0-0, 0p-0"},  // a mark alone shows bout 3
        {{0, 0, 0, 0, 0, 0, 0, 0, 0}, false, "0-0, 0-0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MatchTextFor(Scores(c.scores), c.secondWon), c.text);
    }
}

TEST(MatchText, BuildsTheWorkValuesOfEitherTable) {
    Tables t(false, Sheet(16));
    TableMatch m = Match(4, 11);
    m.Bout1First = 5;
    m.Bout1Second = 3;
    m.Bout1Winner = 4;
    m.Bout2First = 4;
    m.Bout2Second = 4;
    m.Bout2Winner = 11;  // the second fencer on priority
    m.Bout3First = 4;
    m.Bout3Second = 4;
    m.Bout3Winner = 4;  // the first fencer on priority
    t.sheet.TableOf8[6] = m;
    t.tables.BuildMatchScores(8, 6);
    // Firsts, then seconds, then marks. Bout 1 at 5-3 gets no mark although its winner is named.
    // The level bout 2, won by the second fencer, gets 1. The level bout 3, won by the first
    // fencer, gets -1.
    EXPECT_EQ(t.sheet.MatchScores, Scores({5, 4, 4, 3, 4, 4, 0, 1, -1}));
    // Written from the first fencer's side, as MatchText(false) asks.
    EXPECT_EQ(t.tables.MatchText(false), "5-3, 4-4p, 4p-4");

    t.sheet.TableOf16[8] = m;
    t.sheet.TableOf16[8].Bout3Winner = 9;  // names neither fencer: no mark
    t.tables.BuildMatchScores(16, 8);
    EXPECT_EQ(t.sheet.MatchScores, Scores({5, 4, 4, 3, 4, 4, 0, 1, 0}));

    // A third bout never fenced is 0-0 with winner 0, the position of seed 1: still not a
    // bout to write.
    TableMatch two = Match(3, 0);
    two.Bout1First = 5;
    two.Bout1Second = 2;
    two.Bout2First = 5;
    two.Bout2Second = 1;
    // Bout 3 is 0-0 with winner 0, and position 0 is this match's second fencer, yet no third bout
    // is written.
    t.sheet.TableOf8[2] = two;
    t.tables.BuildMatchScores(8, 2);
    EXPECT_EQ(t.tables.MatchText(false), "5-2, 5-1");
}

TEST(MatchText, FinishedMatchesOfBestTwoOfThreeShowTheirText) {
    struct Case {
        std::int16_t matchType;
        int next;
        std::vector<bool> shown;  // Match1 to Match7
    };
    // In best of two of three, the texts show for matches before NextMatch8 that have a result.
    // Match 2, a bye with 0-0 totals, never shows. Next 4 shows matches 1 and 3; next 99 shows all
    // but 2. Three periods, and a next match of 1, show none.
    const Case cases[] = {
        {MatchTypes::BestTwoOfThree, 1, {false, false, false, false, false, false, false}},
        {MatchTypes::BestTwoOfThree, 4, {true, false, true, false, false, false, false}},
        {MatchTypes::BestTwoOfThree, 99, {true, false, true, true, true, true, true}},
        {MatchTypes::ThreePeriods, 8, {false, false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        Tables t(false, Sheet(8));
        t.sheet.SheetHeader.MatchType = c.matchType;
        t.sheet.SheetHeader.NextMatch8 = I16(c.next);
        for (int m = 1; m <= 7; ++m) {
            TableMatch& match = t.sheet.TableOf8[static_cast<std::size_t>(m)];
            // The other matches have 2-1 totals, so each counts as having a result.
            match = Match(1, 0, m == 2 ? 0 : 2, m == 2 ? 0 : 1);  // match 2 a bye
            match.Bout1First = 5;
            match.Bout1Second = 1;
            match.Bout2First = 5;
            match.Bout2Second = 2;
            match.FirstWon = kFlagTrue;
        }
        // Shown by an earlier load; hidden again once evaluated, as it has no result.
        if (c.matchType == MatchTypes::BestTwoOfThree && c.next > 2) {
            t.table8.Element("Match2").Show();
        }
        t.tables.SeedTables();
        t.tables.ShowMatchTexts();
        for (int m = 1; m <= 7; ++m) {
            const Element text = t.table8.Element("Match" + std::to_string(m));
            EXPECT_EQ(text.Visible(), c.shown[static_cast<std::size_t>(m - 1)]) << m;
            if (text.Visible()) {
                EXPECT_EQ(text.Text(), "5-1, 5-2") << m;
            }
        }
    }
}

// The sample table the scoring-machine stand-in serves, loaded the way the loader does.
TEST(SampleTable, QuarterFinalsOfTheSampleLeadIntoTheSemiFinals) {
    Tables t(true, SampleTable(8));
    t.tables.SeedTables();
    t.tables.ShowMatchTexts();
    t.tables.ActivateTableOf8();
    const FencerList& f = t.sheet.FencerList;
    // The semi-final places hold the winners of seats 1, 4, 3 and 7. By the highlight mapping
    // tested above, label T4 with Name2(0) highlighted puts the next match at 5.
    EXPECT_EQ(t.Texts(t.table8, "Name2"),
              (std::vector<std::string>{f.Entry(1).DisplayName, f.Entry(4).DisplayName,
                                        f.Entry(3).DisplayName, f.Entry(7).DisplayName}));
    EXPECT_EQ(t.table8.Element("Name1", 1).Text(), kByeName);
    EXPECT_FALSE(t.table8.Element("Match1").Visible());  // the bye
    EXPECT_TRUE(t.table8.Element("Match2").Visible());
    EXPECT_EQ(t.table8.Element("lblPoolTab").Caption(), "T4");
    EXPECT_EQ(t.table8.Element("Name2", 0).BackColour(), TableColours::kUpperRow);
}

}  // namespace
}  // namespace vek
