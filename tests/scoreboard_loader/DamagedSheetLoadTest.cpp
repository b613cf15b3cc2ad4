// Damaged sheet files through the whole loader and the sheet windows of both layout sets: files
// cut short in the header, the fencer list and the blocks of their kind, and files whose counts
// and fencer numbers name nothing that exists. Each loads, and the windows show what was read.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sheets/SheetEncoding.h"
#include "sheets/SheetFields.h"
#include "sheets/SheetWriter.h"
#include "tests/support/HeadlessSheetWindows.h"
#include "tools/sheetgen/SampleSheets.h"

namespace vek {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::HeadlessSheetWindows;

// Where the parts of a sheet's file begin, from the same writer that wrote it.
struct FileParts {
    std::size_t header = 0;  // bytes of the header alone
    std::size_t fencers = 0;
    std::size_t entry[17] = {};  // where fencer entry n begins, n = 1 to 16; [0] unused
};

FileParts PartsOf(const ScoreSheetState& sheet) {
    FileParts parts;
    Bytes bytes;
    SheetOutArchive out(bytes);
    VisitSheetHeader(out, sheet.SheetHeader);
    parts.header = bytes.size();
    out.Zeros(kLongTableBytes);
    parts.fencers = bytes.size();
    for (int n = 1; n <= FencerList::kSeats; ++n) {
        parts.entry[n] = bytes.size();
        VisitFencerEntry(out, sheet.FencerList.Entry(n));
    }
    return parts;
}

// Where the kind's blocks begin: just after the sixteenth fencer entry.
std::size_t BlocksOf(const ScoreSheetState& sheet) {
    ScoreSheetState noBlocks = sheet;
    noBlocks.SheetHeader.SheetKind = SheetKinds::None;
    return EncodeScoreSheet(noBlocks).size();
}

Bytes Cut(const ScoreSheetState& sheet, std::size_t size) {
    Bytes bytes = EncodeScoreSheet(sheet);
    EXPECT_LT(size, bytes.size());
    bytes.resize(size);
    return bytes;
}

std::string Name(const ScoreSheetState& sheet, int seat) {
    return sheet.FencerList.Entry(seat).DisplayName;
}

// Whether any element of array `name` shows `text`.
bool Shows(Form& window, std::string_view name, const std::string& text) {
    for (const Element& e : window.Array(name)) {
        if (e.Text() == text) return true;
    }
    return false;
}

struct Case {
    const char* what;
    std::function<Bytes()> file;
    std::function<void(HeadlessSheetWindows&)> check;
    // A file loaded first, whose values stay where the damaged one is not read.
    std::function<Bytes()> before = {};
};

void RunInBothSets(const std::vector<Case>& cases) {
    for (const bool lowResolution : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (lowResolution ? " (LoRez)" : " (720)"));
            HeadlessSheetWindows rig(lowResolution);
            if (c.before) rig.Load(c.before());
            rig.resets = 0;
            rig.Load(c.file());
            rig.RefreshShownWindows();
            c.check(rig);
        }
    }
}

TEST(DamagedSheetLoad, FilesCutShortShowWhatWasRead) {
    const ScoreSheetState pool = SamplePool(16);
    const ScoreSheetState table = SampleTable(16);
    const ScoreSheetState team = SampleTeam(MatchTypes::BestFiveOfNine);
    const FileParts poolParts = PartsOf(pool);
    const FileParts tableParts = PartsOf(table);
    const FileParts teamParts = PartsOf(team);
    constexpr std::size_t kPoolBoutBytes = 14;
    constexpr std::size_t kTableMatchBytes = 36;

    // The intact pool's grid, to compare the bouts read with.
    HeadlessSheetWindows intactPool(true);
    intactPool.Load(EncodeScoreSheet(pool));
    auto gridOf = [](Form& window) {
        std::vector<std::string> cells;
        for (int row = 1; row <= 16; ++row) {
            for (const Element& e : window.Array("bout" + std::to_string(row))) {
                cells.push_back(e.Text());
            }
        }
        return cells;
    };
    const std::vector<std::string> intactGrid = gridOf(intactPool.Window(SheetSlot::Pool16));
    ASSERT_FALSE(intactGrid.empty());

    auto File = [](const ScoreSheetState& sheet) {
        return [sheet] { return EncodeScoreSheet(sheet); };
    };
    const std::vector<Case> cases{
        {"pool cut before its fencer count", [&] { return Cut(pool, 10); },
         [](HeadlessSheetWindows& rig) {
             // Nothing says there is a sheet: none is shown.
             EXPECT_EQ(rig.resets, 1);
             EXPECT_EQ(rig.controlShown, 1);
             EXPECT_FALSE(rig.Window(SheetSlot::Pool8).Visible());
             EXPECT_FALSE(rig.Window(SheetSlot::Pool16).Visible());
         }},
        {"pool cut before its fencer count, over a pool", [&] { return Cut(pool, 10); },
         [&](HeadlessSheetWindows& rig) {
             // The count of the pool before stands; the names were emptied.
             Form& window = rig.Window(SheetSlot::Pool16);
             EXPECT_TRUE(window.Visible());
             EXPECT_EQ(window.Element("FName", 0).Text(), "");
             EXPECT_EQ(rig.resets, 0);
             EXPECT_EQ(rig.stripText, "");
         },
         File(pool)},
        {"pool cut at the end of the header", [&] { return Cut(pool, poolParts.header - 3); },
         [&](HeadlessSheetWindows& rig) {
             Form& window = rig.Window(SheetSlot::Pool16);
             EXPECT_TRUE(window.Visible());
             EXPECT_EQ(window.Element("FName", 0).Text(), "");
             EXPECT_EQ(rig.sheet.SheetHeader.FencerCount, 16);
         },
         File(SamplePool(12))},
        {"pool cut in the ninth fencer", [&] { return Cut(pool, poolParts.entry[9] + 3); },
         [&](HeadlessSheetWindows& rig) {
             Form& window = rig.Window(SheetSlot::Pool16);
             EXPECT_TRUE(window.Visible());
             EXPECT_EQ(window.Element("FName", 0).Text(), Name(pool, 1));
             EXPECT_EQ(window.Element("FName", 7).Text(), Name(pool, 8));
             EXPECT_EQ(window.Element("FName", 8).Text(), "");
             EXPECT_EQ(window.Element("FName", 15).Text(), "");
         },
         File(SamplePool(12))},
        {"pool cut in its bout order",
         [&] { return Cut(pool, BlocksOf(pool) + 121 * kPoolBoutBytes + 40); },
         [&](HeadlessSheetWindows& rig) {
             Form& window = rig.Window(SheetSlot::Pool16);
             EXPECT_TRUE(window.Visible());
             EXPECT_EQ(window.Element("FName", 15).Text(), Name(pool, 16));
             // Every bout was read: the grid is the intact file's.
             EXPECT_EQ(gridOf(window), intactGrid);
         },
         File(SamplePool(12))},
        {"pool cut in its bouts",
         [&] { return Cut(pool, BlocksOf(pool) + 7 * kPoolBoutBytes + 5); },
         [&](HeadlessSheetWindows& rig) {
             EXPECT_TRUE(rig.Window(SheetSlot::Pool16).Visible());
             EXPECT_EQ(rig.Window(SheetSlot::Pool16).Element("FName", 15).Text(), Name(pool, 16));
             EXPECT_NE(gridOf(rig.Window(SheetSlot::Pool16)), intactGrid);
         },
         File(SamplePool(12))},
        {"table cut at the end of the header", [&] { return Cut(table, tableParts.header - 3); },
         [&](HeadlessSheetWindows& rig) {
             EXPECT_TRUE(rig.Window(SheetSlot::Table16).Visible());
             EXPECT_FALSE(Shows(rig.Window(SheetSlot::Table16), "Name1", Name(table, 1)));
         },
         File(table)},
        {"table cut in the fifth fencer", [&] { return Cut(table, tableParts.entry[5] + 5); },
         [&](HeadlessSheetWindows& rig) {
             Form& window = rig.Window(SheetSlot::Table16);
             EXPECT_TRUE(window.Visible());
             EXPECT_TRUE(Shows(window, "Name1", Name(table, 1)));
             EXPECT_TRUE(Shows(window, "Name1", Name(table, 4)));
             EXPECT_FALSE(Shows(window, "Name1", Name(table, 5)));
         },
         File(table)},
        {"table cut in the table of 16",
         [&] { return Cut(table, BlocksOf(table) + 11 * kTableMatchBytes + 3); },
         [&](HeadlessSheetWindows& rig) {
             Form& window = rig.Window(SheetSlot::Table16);
             EXPECT_TRUE(window.Visible());
             EXPECT_TRUE(Shows(window, "Name1", Name(table, 1)));
             EXPECT_TRUE(Shows(window, "Name1", Name(table, 13)));
             EXPECT_FALSE(rig.Window(SheetSlot::Table8).Visible());
         },
         File(table)},
        {"team cut at the end of the header", [&] { return Cut(team, teamParts.header - 3); },
         [&](HeadlessSheetWindows& rig) {
             Form& window = rig.Window(SheetSlot::Team);
             EXPECT_TRUE(window.Visible());
             EXPECT_EQ(window.Element("NameA", 0).Text(), "");
         },
         File(team)},
        {"team cut in the fourth fencer", [&] { return Cut(team, teamParts.entry[4] + 2); },
         [&](HeadlessSheetWindows& rig) {
             Form& window = rig.Window(SheetSlot::Team);
             EXPECT_TRUE(window.Visible());
             EXPECT_EQ(window.Element("NameA", 0).Text(), Name(team, 1));
             EXPECT_EQ(window.Element("NameA", 2).Text(), Name(team, 3));
             EXPECT_EQ(window.Element("NameB", 0).Text(), "");
         },
         File(team)},
        {"team cut in its relay order",
         [&] {
             const Bytes whole = EncodeScoreSheet(team);
             // The last four order lines are missing but for one byte of the sixth's count.
             std::size_t size = whole.size();
             for (int line = 8; line >= 5; --line) {
                 size -=
                     2 + Utf8ToWindows1252(team.TeamOrder[static_cast<std::size_t>(line)]).size();
             }
             return Cut(team, size + 1);
         },
         [&](HeadlessSheetWindows& rig) {
             Form& window = rig.Window(SheetSlot::Team);
             EXPECT_TRUE(window.Visible());
             EXPECT_EQ(window.Element("NameB", 3).Text(), Name(team, 8));
             const Element order = window.Element("lstOrderTeamBouts");
             ASSERT_EQ(order.ListCount(), 9);
             EXPECT_EQ(order.List(0), team.TeamOrder[0]);
             EXPECT_EQ(order.List(4), team.TeamOrder[4]);
             EXPECT_EQ(order.List(5), "");
             EXPECT_EQ(order.List(8), "");
         },
         File(team)},
    };
    RunInBothSets(cases);
}

TEST(DamagedSheetLoad, ValuesOutOfRangeNameNothing) {
    auto pool = [](const std::function<void(ScoreSheetState&)>& change) {
        return [change] {
            ScoreSheetState s = SamplePool(16);
            change(s);
            return EncodeScoreSheet(s);
        };
    };
    auto table = [](int size, const std::function<void(ScoreSheetState&)>& change) {
        return [size, change] {
            ScoreSheetState s = SampleTable(size);
            change(s);
            return EncodeScoreSheet(s);
        };
    };
    auto team = [](const std::function<void(ScoreSheetState&)>& change) {
        return [change] {
            ScoreSheetState s = SampleTeam(MatchTypes::BestFiveOfNine);
            change(s);
            return EncodeScoreSheet(s);
        };
    };
    const ScoreSheetState samplePool = SamplePool(16);
    const ScoreSheetState sampleTeam = SampleTeam(MatchTypes::BestFiveOfNine);
    auto poolShown = [&](HeadlessSheetWindows& rig) {
        Form& window = rig.Window(SheetSlot::Pool16);
        EXPECT_TRUE(window.Visible());
        EXPECT_EQ(window.Element("FName", 0).Text(), Name(samplePool, 1));
        EXPECT_EQ(window.Element("FName", 15).Text(), Name(samplePool, 16));
    };
    auto teamShown = [&](HeadlessSheetWindows& rig) {
        Form& window = rig.Window(SheetSlot::Team);
        EXPECT_TRUE(window.Visible());
        EXPECT_EQ(window.Element("NameA", 0).Text(), Name(sampleTeam, 1));
        EXPECT_EQ(window.Element("NameB", 3).Text(), Name(sampleTeam, 8));
    };

    const std::vector<Case> cases{
        {"PoolSize 40", pool([](ScoreSheetState& s) { s.SheetHeader.PoolSize = 40; }), poolShown},
        {"PoolSize and PoolBoutCount negative", pool([](ScoreSheetState& s) {
             s.SheetHeader.PoolSize = -3;
             s.SheetHeader.PoolBoutCount = -7;
         }),
         [](HeadlessSheetWindows& rig) { EXPECT_TRUE(rig.Window(SheetSlot::Pool16).Visible()); }},
        {"fencer numbers -1, 17 and 300 in the bouts and the bout order",
         pool([](ScoreSheetState& s) {
             const std::int16_t wrong[] = {-1, 17, 300};
             for (int i = 0; i < 3; ++i) {
                 s.PoolBouts[static_cast<std::size_t>(i)].FirstFencer = wrong[i];
                 s.PoolBouts[static_cast<std::size_t>(i + 3)].SecondFencer = wrong[i];
                 s.PoolBouts[static_cast<std::size_t>(i)].FirstWon = kFlagTrue;
                 s.PoolBoutOrder.At(50 + i, 0) = wrong[i];
                 s.PoolBoutOrder.At(60 + i, 1) = wrong[i];
             }
             s.SheetHeader.PoolValueA = 300;
             s.SheetHeader.PoolValueB = -1;
         }),
         poolShown},
        {"BoutListIndex 500 and CurrentBout -9", pool([](ScoreSheetState& s) {
             s.SheetHeader.BoutListIndex = 500;
             s.SheetHeader.CurrentBout = -9;
             s.SheetHeader.BoutSelected = 1;
         }),
         poolShown},
        {"FencerCount -5", pool([](ScoreSheetState& s) { s.SheetHeader.FencerCount = -5; }),
         [&](HeadlessSheetWindows& rig) {
             // Fewer than nine: the pool of 8, with the first eight of the list.
             Form& window = rig.Window(SheetSlot::Pool8);
             EXPECT_TRUE(window.Visible());
             EXPECT_FALSE(rig.Window(SheetSlot::Pool16).Visible());
             EXPECT_EQ(window.Element("FName", 0).Text(), Name(samplePool, 1));
         }},
        {"TableSize 3", table(16, [](ScoreSheetState& s) { s.SheetHeader.TableSize = 3; }),
         [](HeadlessSheetWindows& rig) {
             EXPECT_TRUE(rig.Window(SheetSlot::Table16).Visible());
             EXPECT_EQ(rig.sheet.SheetHeader.TableSize, 16);
         }},
        {"NextMatch8 99 in Best 2 of 3",
         table(8,
               [](ScoreSheetState& s) {
                   s.SheetHeader.NextMatch8 = 99;
                   s.SheetHeader.NextMatch16 = -4;
                   s.SheetHeader.MatchType = MatchTypes::BestTwoOfThree;
               }),
         [](HeadlessSheetWindows& rig) {
             Form& window = rig.Window(SheetSlot::Table8);
             EXPECT_TRUE(window.Visible());
             // Matches 2 to 4 were fenced (1 is a bye); the later ones, not yet.
             EXPECT_TRUE(window.Element("Match2").Visible());
             EXPECT_NE(window.Element("Match2").Text(), "");
             EXPECT_TRUE(window.Element("Match4").Visible());
             EXPECT_FALSE(window.Element("Match5").Visible());
         }},
        {"table matches naming positions -7 and 40",
         table(16,
               [](ScoreSheetState& s) {
                   s.TableOf16[1].FirstFencer = -7;
                   s.TableOf16[2].SecondFencer = 40;
                   s.TableOf8[1].FirstFencer = 40;
                   s.TableOf8[1].Bout1Winner = -7;
               }),
         [](HeadlessSheetWindows& rig) { EXPECT_TRUE(rig.Window(SheetSlot::Table16).Visible()); }},
        {"relay order lines of garbage", team([](ScoreSheetState& s) {
             const char* garbage[] = {
                 "",    "x", "9-9", "0-0", "-", "1-", "\xC3\xA9-\xC3\xA9", "12345678901234567890",
                 "7--8"};
             for (std::size_t i = 0; i < 9; ++i) s.TeamOrder[i] = garbage[i];
         }),
         [&](HeadlessSheetWindows& rig) {
             teamShown(rig);
             const Element order = rig.Window(SheetSlot::Team).Element("lstOrderTeamBouts");
             ASSERT_EQ(order.ListCount(), 9);
             EXPECT_EQ(order.List(2), "9-9");
             EXPECT_EQ(order.List(8), "7--8");
         }},
        {"TeamRound 50 and BoutListIndex -2", team([](ScoreSheetState& s) {
             s.SheetHeader.TeamRound = 50;
             s.SheetHeader.PreviousTeamRound = -3;
             s.SheetHeader.BoutListIndex = -2;
         }),
         [&](HeadlessSheetWindows& rig) {
             teamShown(rig);
             EXPECT_EQ(rig.state.Status.TeamRound, 50);
         }},
    };
    RunInBothSets(cases);
}

}  // namespace
}  // namespace vek
