// A day at the desk of one strip: the whole scoreboard in-process, started on yesterday's saved
// pool of 16 and then connected, follows the scoring-machine stand-in's day on loopback (a pool
// of 8, a pool of 16, a table of 16, a table of 8 "Best 2 of 3", a team relay, round again with
// the table of 8 plain, and a pool of 8 once more), on a large screen and on a small one. After
// each change of sheet only that sheet's window is on the screen, the live box with it, and
// nothing an earlier sheet left in the window is still shown.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <string>
#include <vector>

#include "scoreboard/app/ScoreboardSheetLayouts.h"
#include "sheets/SheetWriter.h"
#include "tests/scoreboard_app/StandInStrip.h"
#include "tests/scoreboard_app/TestScoreboard.h"
#include "tests/support/HeadlessSheetWindows.h"
#include "tests/support/WaitUntil.h"
#include "tools/standin/DemoPictures.h"
#include "tools/standin/DemoScript.h"

namespace vek {
namespace {

using testing::ScoreboardDesktop;
using testing::ShownDifferently;
using testing::ShownSheetWindows;
using testing::StandInStrip;
using testing::TestScoreboard;
using testing::WaitUntil;

constexpr const char* kStripText = testing::kStandInStripText;
constexpr int kStrip = testing::kStandInStrip;
// Two rounds of the day's five sheets, and the pool of 8 that starts the third.
constexpr int kDaySheets = 2 * static_cast<int>(kDemoDay.size()) + 1;

// The window the desk shows a sheet in.
SheetSlot WindowOf(const ScoreSheetState& sheet) {
    const SheetHeader& h = sheet.SheetHeader;
    switch (h.SheetKind) {
        case SheetKinds::Pool:
            return h.FencerCount < 9 ? SheetSlot::Pool8 : SheetSlot::Pool16;
        case SheetKinds::Table:
            return h.TableSize == 16 ? SheetSlot::Table16 : SheetSlot::Table8;
        default:
            return SheetSlot::Team;
    }
}

// The round of a table as its window names it: "T16"; in the table of 8 "T8" for the
// quarter-finals, "T4" for the semi-finals and "T2" for the final, by the match fenced next.
std::string RoundOf(const ScoreSheetState& table) {
    if (table.SheetHeader.TableSize == 16) return "T16";
    const int next = table.SheetHeader.NextMatch8;
    return next <= 4 ? "T8" : next <= 6 ? "T4" : "T2";
}

// The match text boxes ("Match1"...) a table window shows: in "Best 2 of 3", those of the
// matches fenced; in a plain table, none.
std::vector<std::string> MatchTextsOf(const ScoreSheetState& table) {
    std::vector<std::string> shown;
    const SheetHeader& h = table.SheetHeader;
    if (h.MatchType != MatchTypes::BestTwoOfThree || h.TableSize == 16) return shown;
    for (int m = 1; m < h.NextMatch8 && m <= 7; ++m) {
        const TableMatch& match = table.TableOf8[static_cast<std::size_t>(m)];
        if (match.FirstTotal != 0 || match.SecondTotal != 0) {
            shown.push_back("Match" + std::to_string(m));
        }
    }
    return shown;
}

std::vector<std::string> MatchTextsShown(const Form& window) {
    std::vector<std::string> shown;
    for (int m = 1; m <= 8; ++m) {
        const std::string name = "Match" + std::to_string(m);
        if (window.Element(name).Exists() && window.Element(name).Visible()) shown.push_back(name);
    }
    return shown;
}

// Whether the desk has read `sent`: its kind, format, fencers and bout time are the desk's
// sheet's. Each sheet of the day has other fencers than the one before it, and each
// announcement of a sheet another bout time than the one before it (the bout's time as it
// begins, then what was left of it once it is recorded).
bool HasRead(ScoreboardMain& main, const ScoreSheetState& sent) {
    const SheetHeader& read = main.Sheet().SheetHeader;
    return !main.Loader().Busy() && read.SheetKind == sent.SheetHeader.SheetKind &&
           read.MatchType == sent.SheetHeader.MatchType &&
           read.ClockMs == sent.SheetHeader.ClockMs && main.Sheet().FencerList == sent.FencerList;
}

// What the desk shows once it has read the first announcement of a sheet of the day.
void CheckTheDesk(TestScoreboard& sb, const ScoreSheetState& sheet, bool large) {
    ScoreboardMain& main = sb.Main();
    const SheetSlot slot = WindowOf(sheet);
    Form& window = *main.Sheets().Window(slot);
    // Only the sheet's window, and the live box: inside it on a large screen, in its own
    // window beside it on a small one.
    EXPECT_EQ(ShownSheetWindows(main), std::vector<std::string>{window.Name()});
    if (large) {
        EXPECT_EQ(&main.Box().Window(), &window);
        EXPECT_TRUE(window.Element("fraBox").Visible()) << "the live box frame in the window";
        EXPECT_FALSE(main.LoRezLiveBoxWindow().Visible());
    } else {
        EXPECT_EQ(&main.Box().Window(), &main.LoRezLiveBoxWindow());
        EXPECT_TRUE(main.LoRezLiveBoxWindow().Visible()) << "the live box window";
    }
    if (sheet.SheetHeader.SheetKind == SheetKinds::Table) {
        EXPECT_EQ(window.Element("lblPoolTab").Caption(), RoundOf(sheet)) << "the round label";
        EXPECT_EQ(MatchTextsShown(window), MatchTextsOf(sheet)) << "the match texts";
    }
    // Nothing of an earlier sheet, and nothing missing: the window shows what the window of a
    // desk that never showed another sheet shows once it is up (the sheet loaded, the window
    // activated), given the same sheet on the same strip.
    test::HeadlessSheetWindows fresh(!large);
    fresh.loRez.Element("fraBox").SetCaption(main.Box().Window().Element("fraBox").Caption());
    fresh.Load(EncodeScoreSheet(sheet));
    fresh.RefreshShownWindows();
    EXPECT_EQ(ShownDifferently(window, fresh.Window(slot)), std::vector<std::string>{});
}

TEST(DeskDayTest, EachChangeOfSheetShowsItsWindowAloneWithTheLiveBoxAndNothingOfTheSheetsBefore) {
    for (const bool large : {true, false}) {
        SCOPED_TRACE(large ? "1920 x 1080" : "1280 x 1024");
        TestApp();
        StandInStrip strip;
        TestScoreboard sb(
            ScoreboardDesktop{.screen = large ? QRect(0, 0, 1920, 1080) : QRect(0, 0, 1280, 1024),
                              .sheetLayouts = ScoreboardSheetLayouts()},
            strip.Ports());
        ScoreboardMain& main = sb.Main();
        main.Start();

        // The desk opens yesterday's last sheet of the strip, a pool of 16, then connects.
        const ScoreSheetState yesterday = DemoPool(kStripText, 16);
        const std::string saved = sb.Folder() + "/yesterday.veks";
        ASSERT_TRUE(WriteScoreSheet(saved, yesterday));
        sb.Files().answer = saved;
        sb.Control().Click("cmdLoad");
        ASSERT_TRUE(WaitUntil([&] { return HasRead(main, yesterday); }));
        EXPECT_EQ(ShownSheetWindows(main),
                  std::vector<std::string>{std::string(main.Sheets().NameOf(SheetSlot::Pool16))});
        ASSERT_TRUE(strip.Connect(sb));

        // The day, its messages sent as fast as the desk reads them, each announcement of a
        // sheet once the desk has read the one before; at each change of sheet the test looks
        // at what the desk shows.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        DemoScript script(
            DemoScriptConfig{
                .Rate = 2, .StripNumber = kStrip, .StripText = kStripText, .Day = true},
            DemoFolder(dir.filePath("VekTVdata").toStdString(), false));
        ASSERT_TRUE(WriteDemoPictures(script.Folder(), script.PicturedPool()).empty());
        int shown = 0;
        for (DemoLoop loop = script.NextLoop(); loop.SheetNumber <= kDaySheets;
             loop = script.NextLoop()) {
            for (const DemoStep& step : loop.Steps) {
                if (step.Sheet) {
                    ASSERT_TRUE(WriteScoreSheet(step.SheetPath, *step.Sheet));
                }
                strip.stand.hub.SendToAll(step.Message);
                if (!step.Sheet) continue;
                const std::string sheet =
                    "sheet " + std::to_string(loop.SheetNumber) + ": " + loop.SheetName;
                ASSERT_TRUE(WaitUntil([&] { return HasRead(main, *step.Sheet); })) << sheet;
                if (loop.SheetNumber == shown) continue;
                shown = loop.SheetNumber;
                SCOPED_TRACE(sheet);
                CheckTheDesk(sb, *step.Sheet, large);
            }
        }
        EXPECT_EQ(shown, kDaySheets);
    }
}

}  // namespace
}  // namespace vek
