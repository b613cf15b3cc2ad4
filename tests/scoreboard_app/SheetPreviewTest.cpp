// The headless sheet preview against the program: a saved file shows the same window, with the
// same elements, in the preview as in the scoreboard that opens it.
#include <gtest/gtest.h>

#include "scoreboard/app/ScoreboardSheetLayouts.h"
#include "scoreboard/loader/SheetPreview.h"
#include "scoreboard/loader/ShownSheetJson.h"
#include "sheets/SheetWriter.h"
#include "tests/scoreboard_app/TestScoreboard.h"
#include "tests/support/WaitUntil.h"
#include "tools/sheetgen/SampleSheets.h"

namespace vek {
namespace {

using testing::ScoreboardDesktop;
using testing::TestScoreboard;

const Form* ShownSheetWindow(const SheetWindows& windows) {
    for (SheetSlot slot : {SheetSlot::Pool8, SheetSlot::Pool16, SheetSlot::Table8,
                           SheetSlot::Table16, SheetSlot::Team}) {
        const Form* window = windows.Window(slot);
        if (window && window->Visible()) return window;
    }
    return nullptr;
}

TEST(SheetPreviewTest, ShowsWhatTheScoreboardShowsForASavedFile) {
    ScoreSheetState noSheet = SamplePool(8);
    noSheet.SheetHeader.SheetKind = SheetKinds::None;
    ScoreSheetState played = SamplePool(7);
    for (int bout = 0; bout < 20; ++bout) RecordPoolBout(played, bout, 5, bout % 5);
    const ScoreSheetState sheets[] = {
        SamplePool(5),
        played,
        SamplePool(14),
        SampleTable(8),
        SampleTable(16),
        SampleTeam(MatchTypes::Relay),
        SampleTeam(MatchTypes::BestFiveOfNine),
        noSheet,
    };
    for (const bool lowResolution : {false, true}) {
        for (const ScoreSheetState& sheet : sheets) {
            TestScoreboard scoreboard(
                ScoreboardDesktop{.screen = {0, 0, lowResolution ? 1280 : 1920, 1080},
                                  .sheetLayouts = ScoreboardSheetLayouts()});
            ScoreboardMain& main = scoreboard.Main();
            main.Start();
            const std::string file = scoreboard.Folder() + "/sheet.veks";
            ASSERT_TRUE(WriteScoreSheet(file, sheet));
            main.OpenSavedFile(file);
            ASSERT_TRUE(testing::WaitUntil([&] { return !main.Loader().Busy(); }));

            SheetPreview preview(lowResolution, ScoreboardSheetLayouts());
            preview.Load(EncodeScoreSheet(sheet));
            EXPECT_EQ(ShownSheetJson(preview.ShownWindow()),
                      ShownSheetJson(ShownSheetWindow(main.Sheets())))
                << lowResolution << " kind " << sheet.SheetHeader.SheetKind << " fencers "
                << sheet.SheetHeader.FencerCount;
        }
    }
}

}  // namespace
}  // namespace vek
