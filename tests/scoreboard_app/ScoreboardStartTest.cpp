// The scoreboard's start-up, its control window's commands, the sheet windows' shared commands
// as the program wires them, and the quit.
#include <gtest/gtest.h>

#include <QUdpSocket>
#include <string>
#include <vector>

#include "base/Twips.h"
#include "base/Version.h"
#include "scoreboard/app/ScoreboardOptions.h"
#include "scoreboard/app/ScoreboardSheetLayouts.h"
#include "scoreboard/shell/LiveBoxLayout.h"
#include "scoreboard/shell/SheetWindowCommands.h"
#include "sheets/SheetWriter.h"
#include "tests/scoreboard_app/TestScoreboard.h"
#include "tests/support/WaitUntil.h"
#include "tools/sheetgen/SampleSheets.h"

namespace vek {
namespace {

using testing::ScoreboardDesktop;
using testing::ShownDifferently;
using testing::TestScoreboard;

constexpr int kEnterKey = 13;

// A sheet window of the set with the shared buttons and the live box, for the program's
// wiring of the commands; the sheet windows themselves have their own tests.
SheetLayoutSource OnePoolWindow() {
    return [](std::string_view name) -> std::optional<FormDef> {
        if (name != "frmPool8_LoRez" && name != "frmPool8_720") return std::nullopt;
        return FormDef{.name = std::string(name),
                       .caption = "Pool Score Sheet",
                       .width = 9000,
                       .height = 9000,
                       .keyPreview = true,
                       .elements = {
                           {.name = "cmdDone", .kind = ElementKind::Button, .caption = "Done"},
                           {.name = "cmdShowControls", .kind = ElementKind::Button},
                           LiveBoxFrame(60, 4000),
                       }};
    };
}

TEST(ScoreboardStartTest, ChoosesTheSmallWindowsBelow1360PixelsOrWithShift) {
    struct Case {
        int width, height;
        bool shift, lowResolution;
    };
    const Case cases[] = {
        {1280, 1024, false, true},  {1359, 768, false, true}, {1360, 768, false, false},
        {1920, 1080, false, false}, {1920, 1080, true, true},
    };
    for (const Case& c : cases) {
        TestScoreboard scoreboard(
            ScoreboardDesktop{.screen = {0, 0, c.width, c.height}, .shiftHeld = c.shift});
        ScoreboardMain& main = scoreboard.Main();
        EXPECT_EQ(main.LowResolution(), c.lowResolution) << c.width << " shift " << c.shift;
        EXPECT_EQ(main.Sheets().NameOf(SheetSlot::Pool8),
                  c.lowResolution ? "frmPool8_LoRez" : "frmPool8_720");
        EXPECT_EQ(main.Screen().WidthPixels(), c.width);
        EXPECT_EQ(main.Screen().widthTwips, c.width * 15);
    }
}

// Every sheet window and the small windows' live box window stand where the desk's placement
// puts them, each in the twips of its own scale; the rest window is drawn at the scale of the
// window that shows the box.
TEST(ScoreboardStartTest, TheWindowsStandWhereThePlacementPutsThem) {
    for (const bool lowResolution : {true, false}) {
        SCOPED_TRACE(lowResolution ? "small windows" : "large windows");
        TestScoreboard scoreboard(ScoreboardDesktop{
            .screen = {0, 0, lowResolution ? 1280 : 1920, lowResolution ? 1024 : 1080},
            .sheetLayouts = ScoreboardSheetLayouts()});
        ScoreboardMain& main = scoreboard.Main();
        const DeskPlacement& placement = main.Placement();
        const auto expectAt = [](const Form& window, const WindowPlace& place) {
            EXPECT_EQ(TwipsToPixels(window.Left(), place.scale), place.left) << window.Name();
            EXPECT_EQ(TwipsToPixels(window.Top(), place.scale), place.top) << window.Name();
        };
        for (SheetSlot slot : kSheetSlots) {
            const Form* window = main.Sheets().Window(slot);
            ASSERT_NE(window, nullptr);
            expectAt(*window, placement.sheets[static_cast<std::size_t>(slot)]);
            // Below the control window.
            EXPECT_GT(placement.sheets[static_cast<std::size_t>(slot)].top, 0);
        }
        if (lowResolution) {
            expectAt(main.LoRezLiveBoxWindow(), placement.liveBox);
            EXPECT_EQ(placement.BoxScale(), placement.liveBox.scale);
        } else {
            EXPECT_EQ(placement.BoxScale(), placement.sheets[0].scale);
        }
    }
}

TEST(ScoreboardStartTest, StartsWithTheStripListTheTaskbarAndTheControlWindow) {
    TestScoreboard scoreboard(ScoreboardDesktop{.stripNames = {"Finals", "Blue"}});
    scoreboard.Main().Start();

    const Element strips = scoreboard.Control().Element("cboStripNum");
    ASSERT_EQ(strips.ListCount(), 127 + 104 + 2);
    EXPECT_EQ(strips.List(0), "1");
    EXPECT_EQ(strips.List(126), "127");
    EXPECT_EQ(strips.List(127), "A1");
    EXPECT_EQ(strips.List(230), "Z4");
    EXPECT_EQ(strips.List(231), "Finals");
    EXPECT_EQ(strips.List(232), "Blue");
    EXPECT_EQ(strips.ListIndex(), 0);
    EXPECT_EQ(strips.Text(), "1");

    EXPECT_EQ(scoreboard.Log(), testing::Journal{"taskbar shown"});
    EXPECT_TRUE(scoreboard.Control().Visible());
    EXPECT_TRUE(scoreboard.Control().TopMost());
    EXPECT_EQ(scoreboard.Control().Caption(), "Scoreboard Release F");
    // Nothing is listened for before the operator connects; the box shows its reset look.
    EXPECT_FALSE(scoreboard.Main().Link().Listening());
    EXPECT_EQ(scoreboard.ConnectCaption(), "Connect to Selected Strip");
    EXPECT_FALSE(scoreboard.Main().LoRezLiveBoxWindow().Visible());
    EXPECT_EQ(scoreboard.BoxCaption(), "Remote Vek-TV");
    EXPECT_EQ(scoreboard.Box("lblLeftName").ForeColour(), LiveBoxColours::kIdleBoxName);
    EXPECT_EQ(scoreboard.Main().State().Status.FormatPeriods, 1);
}

TEST(ScoreboardStartTest, ACancelledLoadClosesTheLinkAndBringsTheControlWindowBack) {
    TestScoreboard scoreboard;
    scoreboard.Main().Start();
    scoreboard.Control().Click("cmdNetConnect");
    ASSERT_TRUE(scoreboard.Main().Link().Listening());
    ASSERT_TRUE(scoreboard.Main().LoRezLiveBoxWindow().Visible());
    scoreboard.Control().SetWindowState(WindowState::Minimised);

    scoreboard.Control().Click("cmdLoad");

    EXPECT_EQ(scoreboard.Files().folders, std::vector<std::string>{scoreboard.DataRoot()});
    EXPECT_EQ(scoreboard.Files().filters, std::vector<std::string>{"VekTV Scoresheet data|*.veks"});
    EXPECT_FALSE(scoreboard.Main().Link().Listening());
    EXPECT_EQ(scoreboard.ConnectCaption(), "Connect to Selected Strip");
    EXPECT_EQ(scoreboard.BoxCaption(), "Vek-TV Strip #??");
    EXPECT_TRUE(scoreboard.Control().Visible());
    EXPECT_EQ(scoreboard.Control().WindowState(), WindowState::Normal);
    // The steps that need a file did not run: live mode stays as it was.
    EXPECT_TRUE(scoreboard.Main().LiveBoxWanted());
}

TEST(ScoreboardStartTest, ALoadedFileEndsLiveModeAndIsRead) {
    TestScoreboard scoreboard;
    scoreboard.Main().Start();
    scoreboard.Control().Click("cmdNetConnect");
    const std::string file = scoreboard.Folder() + "/pool.veks";
    ASSERT_TRUE(WriteScoreSheet(file, SamplePool(6)));
    scoreboard.Files().answer = file;

    scoreboard.Control().Click("cmdLoad");
    // The file is read off the user-interface thread.
    ASSERT_TRUE(testing::WaitUntil([&] { return !scoreboard.Main().Loader().Busy(); }));

    EXPECT_FALSE(scoreboard.Main().LiveBoxWanted());
    EXPECT_FALSE(scoreboard.Main().LoRezLiveBoxWindow().Visible());
    EXPECT_EQ(scoreboard.Main().Sheet().SheetHeader.FencerCount, 6);
    EXPECT_EQ(scoreboard.Control().LastZOrderRequest(), ZOrderRequest::BringToFront);

    // The next connect shows the box again.
    scoreboard.Control().Click("cmdNetConnect");
    EXPECT_TRUE(scoreboard.Main().LiveBoxWanted());
    EXPECT_TRUE(scoreboard.Main().LoRezLiveBoxWindow().Visible());
}

TEST(ScoreboardStartTest, ASavedSheetOpensInTheWindowOfItsKindAndSize) {
    struct Case {
        ScoreSheetState sheet;
        SheetSlot window;
    };
    const Case cases[] = {
        {SamplePool(6), SheetSlot::Pool8},
        {SamplePool(12), SheetSlot::Pool16},
        {SampleTable(8), SheetSlot::Table8},
        {SampleTable(16), SheetSlot::Table16},
        {SampleTeam(MatchTypes::Relay), SheetSlot::Team},
    };
    for (const bool lowResolution : {true, false}) {
        TestScoreboard scoreboard(
            ScoreboardDesktop{.screen = {0, 0, lowResolution ? 1280 : 1920, 1080},
                              .sheetLayouts = ScoreboardSheetLayouts()});
        ScoreboardMain& main = scoreboard.Main();
        main.Start();
        for (const Case& c : cases) {
            const std::string file = scoreboard.Folder() + "/sheet.veks";
            ASSERT_TRUE(WriteScoreSheet(file, c.sheet));
            main.OpenSavedFile(file);
            ASSERT_TRUE(testing::WaitUntil([&] { return !main.Loader().Busy(); }));
            Form* window = main.Sheets().Window(c.window);
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->Visible()) << window->Name();
            EXPECT_EQ(&main.Box().Window(), lowResolution ? &main.LoRezLiveBoxWindow() : window);
            // Not live: the box is not shown with the sheet.
            EXPECT_FALSE(main.LoRezLiveBoxWindow().Visible());
            if (!lowResolution) {
                EXPECT_FALSE(window->Element("fraBox").Visible()) << window->Name();
            }
        }
    }
}

TEST(ScoreboardStartTest, DoneClosesTheLinkAndShowControlsTurnsTheControlWindowOver) {
    for (const bool lowResolution : {true, false}) {
        TestScoreboard scoreboard(ScoreboardDesktop{
            .screen = {0, 0, lowResolution ? 1280 : 1920, 1080}, .sheetLayouts = OnePoolWindow()});
        ScoreboardMain& main = scoreboard.Main();
        main.Start();
        Form* pool = main.Sheets().Window(SheetSlot::Pool8);
        ASSERT_NE(pool, nullptr);
        EXPECT_FALSE(pool->Visible());

        scoreboard.Control().Click("cmdNetConnect");
        ASSERT_TRUE(main.Link().Listening());
        // The large-screen windows carry the box that live mode shows.
        EXPECT_TRUE(pool->Element("fraBox").Visible());
        pool->Show();
        pool->Click("cmdShowControls");
        EXPECT_EQ(scoreboard.Control().WindowState(), WindowState::Minimised);
        pool->Click("cmdShowControls");
        EXPECT_EQ(scoreboard.Control().WindowState(), WindowState::Normal);
        pool->Click("cmdShowControls");

        pool->Click("cmdDone");
        EXPECT_FALSE(main.Link().Listening());
        EXPECT_EQ(scoreboard.ConnectCaption(), "Connect to Selected Strip");
        EXPECT_EQ(main.Box().Window().Element("fraBox").Caption(), "Vek-TV Strip #??");
        EXPECT_FALSE(pool->Visible());
        EXPECT_TRUE(scoreboard.Control().Visible());
        EXPECT_EQ(scoreboard.Control().WindowState(), WindowState::Normal);
        EXPECT_EQ(scoreboard.Control().LastZOrderRequest(), ZOrderRequest::BringToFront);

        // Closing the window does the same; "x" in it ends the program.
        scoreboard.Control().Click("cmdNetConnect");
        pool->Show();
        EXPECT_TRUE(pool->Close());
        EXPECT_FALSE(main.Link().Listening());
        pool->KeyPress('q');
        EXPECT_EQ(scoreboard.Ends(), 0);
        pool->KeyPress('X');
        EXPECT_EQ(scoreboard.Ends(), 1);
    }
}

// A sheet window closed with its close box comes back on its next use as a newly made one:
// what the sheet before left in it (a team's "Winners" mark and relay boxes, a table's round
// label and match texts) is gone, and the next sheet shows as in a window never used.
TEST(ScoreboardStartTest, AClosedSheetWindowComesBackAsNewOnItsNextUse) {
    // All nine relay bouts fenced: the winning team is marked.
    ScoreSheetState teamWon = SampleTeam(MatchTypes::BestFiveOfNine);
    teamWon.SheetHeader.AllNineBouts = 1;
    for (int bout = 5; bout <= 9; ++bout) ASSERT_TRUE(RecordTeamBout(teamWon, 5, 2));
    // The next match, not begun: no round is filled in.
    ScoreSheetState teamNew = SampleTeam(MatchTypes::Relay);
    teamNew.SheetHeader.TeamRound = 0;
    teamNew.SheetHeader.TeamScoreText1 = "0";
    teamNew.SheetHeader.TeamScoreText2 = "0";
    ScoreSheetState tableOn = SampleTable(8);  // "Best 2 of 3", semi-finals next: "T4"
    ScoreSheetState tableNew = SampleTable(8);
    tableNew.SheetHeader.MatchType = MatchTypes::ThreePeriods;
    tableNew.SheetHeader.NextMatch8 = 1;
    struct Case {
        const char* what;
        ScoreSheetState before;
        ScoreSheetState after;
        SheetSlot window;
    };
    const Case cases[] = {
        {"team", teamWon, teamNew, SheetSlot::Team},
        {"table", tableOn, tableNew, SheetSlot::Table8},
    };
    // The file loaded and the window activated, as showing it does on the screen.
    const auto open = [](TestScoreboard& scoreboard, const ScoreSheetState& sheet,
                         SheetSlot slot) -> Form& {
        ScoreboardMain& main = scoreboard.Main();
        const std::string file = scoreboard.Folder() + "/sheet.veks";
        EXPECT_TRUE(WriteScoreSheet(file, sheet));
        main.OpenSavedFile(file);
        EXPECT_TRUE(testing::WaitUntil([&] { return !main.Loader().Busy(); }));
        Form& window = *main.Sheets().Window(slot);
        EXPECT_TRUE(window.Visible()) << window.Name();
        window.Activate();
        return window;
    };
    for (const bool lowResolution : {true, false}) {
        const ScoreboardDesktop desktop{.screen = {0, 0, lowResolution ? 1280 : 1920, 1080},
                                        .sheetLayouts = ScoreboardSheetLayouts()};
        for (const Case& c : cases) {
            TestScoreboard used(desktop);
            used.Main().Start();
            Form& window = open(used, c.before, c.window);
            ASSERT_TRUE(window.Close());
            open(used, c.after, c.window);

            TestScoreboard fresh(desktop);
            fresh.Main().Start();
            const Form& unused = open(fresh, c.after, c.window);
            EXPECT_EQ(ShownDifferently(window, unused), std::vector<std::string>{})
                << c.what << (lowResolution ? " small" : " large");
        }
    }
}

TEST(ScoreboardStartTest, TheLiveBoxWindowQuitsOnXAndWhenClosed) {
    {
        TestScoreboard scoreboard;
        scoreboard.Main().Start();
        Form& box = scoreboard.Main().LoRezLiveBoxWindow();
        for (const int key : {int{'a'}, int{'Q'}, kEnterKey, int{' '}}) box.KeyPress(key);
        EXPECT_EQ(scoreboard.Ends(), 0);
        box.KeyPress('x');
        box.KeyPress('x');
        EXPECT_EQ(scoreboard.Ends(), 1);
        EXPECT_EQ(scoreboard.Log(), (testing::Journal{"taskbar shown", "taskbar shown", "end"}));
    }
    {
        TestScoreboard scoreboard;
        scoreboard.Main().Start();
        scoreboard.Main().LoRezLiveBoxWindow().Close();
        EXPECT_EQ(scoreboard.Ends(), 1);
    }
    {
        // The control window ignores keys; its Quit button and its closing end the program.
        TestScoreboard scoreboard;
        scoreboard.Main().Start();
        scoreboard.Control().KeyPress('x');
        EXPECT_EQ(scoreboard.Ends(), 0);
        scoreboard.Control().Close();
        EXPECT_EQ(scoreboard.Ends(), 1);
    }
}

TEST(ScoreboardStartTest, TheBlackBackgroundGoesBehindTheOtherWindows) {
    TestScoreboard scoreboard;
    scoreboard.Main().Start();
    Form& background = scoreboard.Main().Background().Window();
    EXPECT_FALSE(background.Visible());
    scoreboard.Control().Click("chkBlackBackground");
    EXPECT_TRUE(background.Visible());
    EXPECT_EQ(background.LastZOrderRequest(), ZOrderRequest::SendToBack);
    EXPECT_EQ(background.Width(), 1280 * 15);
    scoreboard.Control().Click("chkBlackBackground");
    EXPECT_FALSE(background.Visible());
}

TEST(ScoreboardOptionsTest, TheDeskPcsOptionsAndTheirErrors) {
    const auto parse = [](std::vector<std::string> args) { return ParseScoreboardOptions(args); };
    const ScoreboardOptions none = std::get<ScoreboardOptions>(parse({}));
    EXPECT_FALSE(none.Strip || none.Open || none.Connect || none.Help);

    const ScoreboardOptions all = std::get<ScoreboardOptions>(
        parse({"--strip", "B3", "--connect", "--open", "/data/strip12.veks", "--link-log",
               "link.log", "--record", "box"}));
    EXPECT_EQ(all.Strip, "B3");
    EXPECT_TRUE(all.Connect);
    EXPECT_EQ(all.Open, "/data/strip12.veks");
    EXPECT_EQ(all.LinkLog, "link.log");
    EXPECT_EQ(all.Record, "box");
    const ScoreboardOptions shown =
        std::get<ScoreboardOptions>(parse({"--shown-sheet", "strip12.veks", "--lorez"}));
    EXPECT_EQ(shown.ShownSheet, "strip12.veks");
    EXPECT_TRUE(shown.LowResolution);
    EXPECT_TRUE(std::get<ScoreboardOptions>(parse({"--help"})).Help);
    EXPECT_TRUE(std::get<ScoreboardOptions>(parse({"--strip", "3", "--version"})).Version);
    EXPECT_EQ(ScoreboardVersion(), "VekScoreboard " + std::string(kVekVersion) + "\n");

    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--strip"},
                                               {"--open"},
                                               {"--strip", ""},
                                               {"--link-log"},
                                               {"--record"},
                                               {"--bogus"},
                                               {"12"},
                                               {"--shown-sheet"},
                                               {"--lorez"},
                                               {"--shown-sheet", "a", "--strip", "3"}}) {
        EXPECT_TRUE(std::holds_alternative<ScoreboardOptionsError>(parse(bad))) << bad[0];
    }
    EXPECT_NE(ScoreboardUsage().find("--connect"), std::string::npos);
}

TEST(ScoreboardStartTest, TheCommandLineSelectsTheStripAndConnects) {
    TestScoreboard scoreboard(ScoreboardDesktop{}, testing::FreeStripPortMap({140}));
    ScoreboardMain& main = scoreboard.Main();
    main.Start();
    main.SelectStrip("b3");  // an entry of the list, letter case aside
    EXPECT_EQ(scoreboard.Control().Element("cboStripNum").Text(), "B3");
    main.PressConnect();
    EXPECT_TRUE(main.Link().Listening());
    EXPECT_EQ(main.Link().CurrentStripText(), "140");
    EXPECT_EQ(scoreboard.ConnectCaption(), "connecting...");
}

}  // namespace
}  // namespace vek
