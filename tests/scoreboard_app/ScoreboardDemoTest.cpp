// The whole scoreboard in-process following the scoring-machine stand-in's demo on loopback,
// played fast: the pool, then the table of 8, then the team relay each come up in their window
// with the live box inside it, following the bout.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <memory>
#include <string>

#include "scoreboard/app/ScoreboardSheetLayouts.h"
#include "tests/scoreboard_app/StandInStrip.h"
#include "tests/scoreboard_app/TestScoreboard.h"
#include "tests/support/WaitUntil.h"
#include "tools/standin/ClientHub.h"
#include "tools/standin/DemoPictures.h"
#include "tools/standin/DemoRunner.h"
#include "tools/standin/DemoScript.h"

namespace vek {
namespace {

using testing::ScoreboardDesktop;
using testing::StandInStrip;
using testing::TestScoreboard;
using testing::WaitUntil;

constexpr const char* kStripText = testing::kStandInStripText;
constexpr int kStrip = testing::kStandInStrip;
// A round of the demo (pool, table, team) takes a few minutes; this plays it in seconds.
constexpr double kSpeed = 40;
constexpr int kStageMs = 15'000;

TEST(ScoreboardDemoTest, ShowsThePoolThenTheTableThenTheTeamWithTheLiveBoxFollowingTheBout) {
    TestApp();
    StandInStrip strip;
    TestScoreboard sb(
        ScoreboardDesktop{.screen = {0, 0, 1920, 1080}, .sheetLayouts = ScoreboardSheetLayouts()},
        strip.Ports());
    sb.Main().Start();
    ASSERT_TRUE(strip.Connect(sb));
    ClientHub& hub = strip.stand.hub;

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    DemoScript script(DemoScriptConfig{10, kStrip, kStripText},
                      DemoFolder(dir.filePath("VekTVdata").toStdString(), false));
    ASSERT_TRUE(WriteDemoPictures(script.Folder(), script.Sheet()).empty());
    DemoRunner runner(script, hub, kSpeed);
    runner.Start();

    const ScoreSheetState table = DemoTable(kStripText, false);
    const ScoreSheetState team = DemoTeam(kStripText);
    struct Stage {
        SheetSlot slot;
        const char* window;
        const char* nameBox;  // the first name the sheet fills, and whose it is
        std::string name;
    };
    const Stage stages[] = {
        {SheetSlot::Pool8, "frmPool8_720", nullptr, {}},
        {SheetSlot::Table8, "frmDE8_720", "Name1", table.FencerList.Entry(1).DisplayName},
        {SheetSlot::Team, "frmTeam_720", "NameA", team.FencerList.Entry(1).DisplayName},
    };
    for (const Stage& stage : stages) {
        SCOPED_TRACE(stage.window);
        Form* window = sb.Main().Sheets().Window(stage.slot);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->Name(), stage.window);
        ASSERT_TRUE(WaitUntil(
            [&] { return window->Visible() && &sb.Main().Box().Window() == window; }, kStageMs));
        if (stage.nameBox != nullptr) {
            EXPECT_EQ(window->Element(stage.nameBox, 0).Text(), stage.name);
        }
        // The box in the window follows the bout: its score moves on.
        const auto scores = [&] {
            return window->Element("lblScore_Left").Caption() + ":" +
                   window->Element("lblScore_Right").Caption();
        };
        const std::string shown = scores();
        ASSERT_TRUE(WaitUntil(
            [&] { return &sb.Main().Box().Window() == window && scores() != shown; }, kStageMs))
            << shown;
        EXPECT_EQ(window->Element("fraBox").Caption(), "Vek-TV Strip # B3 (140)");
    }
    // In the relay the running totals go on into the team window as they are scored.
    Form* teamWindow = sb.Main().Sheets().Window(SheetSlot::Team);
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::string left = teamWindow->Element("lblScore_Left").Caption();
            return left != "0" && teamWindow->Element("txtTeamScoreB").Text() == left;
        },
        kStageMs));
}

}  // namespace
}  // namespace vek
