// The vek-decode program as a technician runs it: files in, JSON out, exit codes.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "link/WireMessages.h"
#include "sheets/SheetWriter.h"
#include "tools/decode/DecodeJson.h"
#include "tools/sheetgen/SampleSheets.h"

#include "tests/support/BuiltProgram.h"

namespace vek {
namespace {

using testing::ProgramRun;

// `errors`: what the program writes to its error output is read with its output.
ProgramRun RunDecode(const std::string& args, bool errors = false) {
    // Every program of the build, the tests included, lands in one folder.
    const std::filesystem::path program = testing::BuiltProgram("vek-decode");
    if (!std::filesystem::exists(program)) return {};
    return testing::RunCommand(program.string() + " " + args + (errors ? " 2>&1" : " 2>/dev/null"));
}

class DecodeProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("vek-decode-test-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
        if (RunDecode("--help").ExitCode != 0) GTEST_SKIP() << "vek-decode is not built";
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    std::filesystem::path dir_;
};

TEST_F(DecodeProgramTest, StreamAndSheetFiles) {
    ClockMessage clock;
    clock.Minutes = 1;
    const auto stream = EncodeClock(clock);
    const std::filesystem::path streamFile = dir_ / "bout.bin";
    std::ofstream(streamFile, std::ios::binary)
        .write(reinterpret_cast<const char*>(stream.data()), std::streamsize(stream.size()));
    const ProgramRun decoded = RunDecode("stream " + streamFile.string());
    EXPECT_EQ(decoded.ExitCode, 0);
    EXPECT_EQ(decoded.Out, DecodeStreamLines(stream).at(0) + "\n");
    // Arrivals of four bytes cut the clock message: it waits for its rest.
    EXPECT_EQ(RunDecode("stream " + streamFile.string() + " --chunk 4").Out, decoded.Out);

    const std::filesystem::path sheetFile = dir_ / "strip1.veks";
    ASSERT_TRUE(WriteScoreSheet(sheetFile, SamplePool(8)));
    const ProgramRun sheet = RunDecode("sheet " + sheetFile.string());
    EXPECT_EQ(sheet.ExitCode, 0);
    EXPECT_NE(sheet.Out.find("\"Complete\": true"), std::string::npos);
}

TEST_F(DecodeProgramTest, ExitCodes) {
    EXPECT_EQ(RunDecode("stream " + (dir_ / "missing.bin").string()).ExitCode, 1);
    EXPECT_EQ(RunDecode("sheet " + (dir_ / "missing.veks").string()).ExitCode, 1);
    for (const char* bad : {"", "play x", "stream", "stream a b", "stream a --chunk 0",
                            "sheet a --bogus", "live extra", "live --seconds soon"}) {
        EXPECT_EQ(RunDecode(bad).ExitCode, 2) << bad;
    }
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

TEST_F(DecodeProgramTest, ShownSheetWindows) {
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
        const std::filesystem::path file = dir_ / (std::string(c.name) + ".veks");
        ASSERT_TRUE(WriteScoreSheet(file, c.sheet));
        const ProgramRun run =
            RunDecode("sheet " + file.string() + " --shown" + (c.lowResolution ? " --lorez" : ""));
        ASSERT_EQ(run.ExitCode, 0);
        const nlohmann::json shown = nlohmann::json::parse(run.Out);
        EXPECT_EQ(shown["window"], c.window);
        if (c.window.is_null()) {
            EXPECT_TRUE(shown["elements"].empty());
        }
    }

    // The window's elements as the pool sheet filled them: the names, the places of the
    // results, the bout list of the bouts still to fence, and no live box.
    const std::filesystem::path pool = dir_ / "pool4.veks";
    const nlohmann::json shown =
        nlohmann::json::parse(RunDecode("sheet " + pool.string() + " --shown").Out);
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

TEST_F(DecodeProgramTest, ShownSheetUsage) {
    const ProgramRun missing =
        RunDecode("sheet " + (dir_ / "missing.veks").string() + " --shown", true);
    EXPECT_EQ(missing.ExitCode, 1);
    EXPECT_NE(missing.Out.find("cannot read"), std::string::npos) << missing.Out;
    for (const char* bad : {"sheet a --lorez", "stream a --shown"}) {
        EXPECT_EQ(RunDecode(bad).ExitCode, 2) << bad;
    }
}

}  // namespace
}  // namespace vek
