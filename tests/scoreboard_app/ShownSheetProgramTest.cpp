// VekScoreboard --shown-sheet as a technician runs it: a saved sheet file in, the sheet window
// the desk shows for it out as JSON, with no display at all.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "sheets/SheetWriter.h"
#include "tools/sheetgen/SampleSheets.h"

#include "tests/support/BuiltProgram.h"
#include "tests/support/LinkTestSupport.h"

namespace vek {
namespace {

using testing::ProgramRun;

// Runs the built program with no display nor Qt platform in its environment, so that a run
// that made a QApplication would fail. `errors`: what the program writes to its error output
// is read with its output.
ProgramRun RunScoreboard(const std::string& args, bool errors = false) {
    return testing::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                               testing::ShellCommandOf("VekScoreboard") + " " + args +
                               (errors ? " 2>&1" : " 2>/dev/null"));
}

// The pool of 4 with three bouts fenced: 1 beat 2 5-3, 4 beat 3 5-2, 3 beat 1 5-4.
ScoreSheetState PoolOfFourWithThreeBouts() {
    ScoreSheetState sheet = SamplePool(4);
    sheet.PoolBouts = {};
    const std::int16_t bouts[][5] = {{1, 2, 5, 3, 1}, {3, 4, 2, 5, 0}, {1, 3, 4, 5, 0}};
    for (std::size_t k = 0; k < std::size(bouts); ++k) {
        const auto& b = bouts[k];
        sheet.PoolBouts[k] = {.FirstFencer = b[0],
                              .SecondFencer = b[1],
                              .FirstScore = b[2],
                              .SecondScore = b[3],
                              .FirstWon = b[4] ? kFlagTrue : std::int16_t{0},
                              .SecondWon = b[4] ? std::int16_t{0} : kFlagTrue};
    }
    return sheet;
}

TEST(ShownSheetProgramTest, ShownSheetWindows) {
    const test::TempFolder dir;
    ScoreSheetState noSheet = SamplePool(8);
    noSheet.SheetHeader.SheetKind = SheetKinds::None;
    ScoreSheetState noFencers = SampleTable(8);
    noFencers.SheetHeader.FencerCount = 0;
    struct Case {
        const char* name;
        ScoreSheetState sheet;
        bool lowResolution;
        nlohmann::json window;
    };
    const Case cases[] = {
        {"pool4", PoolOfFourWithThreeBouts(), false, "frmPool8_720"},
        {"pool12", SamplePool(12), false, "frmPool16_720"},
        {"pool12lorez", SamplePool(12), true, "frmPool16_LoRez"},
        {"table8", SampleTable(8), false, "frmDE8_720"},
        {"table16lorez", SampleTable(16), true, "frmDE16_LoRez"},
        {"team", SampleTeam(MatchTypes::Relay), false, "frmTeam_720"},
        {"teamlorez", SampleTeam(MatchTypes::BestFiveOfNine), true, "frmTeam_LoRez"},
        {"none", noSheet, false, nullptr},
        {"nofencers", noFencers, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = dir.Path() / (std::string(c.name) + ".veks");
        ASSERT_TRUE(WriteScoreSheet(file, c.sheet));
        const ProgramRun run =
            RunScoreboard("--shown-sheet " + file.string() + (c.lowResolution ? " --lorez" : ""));
        ASSERT_EQ(run.ExitCode, 0);
        const nlohmann::json shown = nlohmann::json::parse(run.Out);
        EXPECT_EQ(shown["window"], c.window);
        if (c.window.is_null()) {
            EXPECT_TRUE(shown["elements"].empty());
        }
    }

    // The window's elements as the pool sheet filled them: the names, the places of the
    // results, the bout list of the bouts still to fence, and no live box.
    const std::filesystem::path pool = dir.Path() / "pool4.veks";
    const nlohmann::json shown =
        nlohmann::json::parse(RunScoreboard("--shown-sheet " + pool.string()).Out);
    const nlohmann::json& elements = shown["elements"];
    const std::string places[] = {"2", "4", "3", "1"};
    for (int i = 0; i < 4; ++i) {
        const std::string index = "(" + std::to_string(i) + ")";
        EXPECT_EQ(elements["Pl" + index]["text"], places[i]) << i;
        EXPECT_EQ(elements["FName" + index]["text"],
                  SamplePool(4).FencerList.Entry(i + 1).DisplayName);
    }
    EXPECT_EQ(elements["Vs(1)"]["text"], "0");
    EXPECT_EQ(elements["Ind(2)"]["text"], "-2");
    const nlohmann::json& list = elements["lstBoutList"];
    ASSERT_TRUE(list["items"].is_array());
    EXPECT_EQ(elements["lblNumBouts"]["text"], std::to_string(list["items"].size()));
    EXPECT_TRUE(list.contains("selected"));
    EXPECT_EQ(elements["bout1(0)"]["back"], "#000000");
    EXPECT_FALSE(elements.contains("fraBox"));
}

TEST(ShownSheetProgramTest, ShownSheetUsage) {
    const test::TempFolder dir;
    const ProgramRun missing =
        RunScoreboard("--shown-sheet " + (dir.Path() / "missing.veks").string(), true);
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_NE(missing.Out.find("cannot read"), std::string::npos) << missing.Out;
    for (const char* bad : {"--lorez", "--shown-sheet a --connect"}) {
        EXPECT_EQ(RunScoreboard(bad).ExitCode, 2) << bad;
    }
}

}  // namespace
}  // namespace vek
