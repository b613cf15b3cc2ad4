// The vek-decode program as a technician runs it: files in, JSON out, exit codes.
#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>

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
    return testing::RunCommand(testing::ShellCommandOf("vek-decode") + " " + args +
                               (errors ? " 2>&1" : " 2>/dev/null"));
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
    for (const char* bad :
         {"", "play x", "stream", "stream a b", "stream a --chunk 0", "sheet a --bogus",
          "sheet a --shown", "live extra", "live --seconds soon"}) {
        EXPECT_EQ(RunDecode(bad).ExitCode, 2) << bad;
    }
}

}  // namespace
}  // namespace vek
