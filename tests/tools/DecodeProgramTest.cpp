// The vek-decode program as a technician runs it: files in, JSON out, exit codes.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "link/WireMessages.h"
#include "tools/decode/DecodeJson.h"
#include "tools/sheetgen/SampleSheets.h"
#include "tools/sheetgen/SheetWriter.h"

namespace vek {
namespace {

struct ProgramRun {
    int ExitCode = -1;
    std::string Out;
};

ProgramRun RunDecode(const std::string& args) {
    // Every program of the build, the tests included, lands in one folder.
    const std::filesystem::path program =
        std::filesystem::read_symlink("/proc/self/exe").parent_path() / "vek-decode";
    ProgramRun run;
    if (!std::filesystem::exists(program)) return run;
    FILE* pipe = popen((program.string() + " " + args + " 2>/dev/null").c_str(), "r");
    if (pipe == nullptr) return run;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.Out.append(buffer, n);
    const int status = pclose(pipe);
    run.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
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
    // Arrivals of four bytes cut the clock message after its fourth header byte.
    EXPECT_NE(RunDecode("stream " + streamFile.string() + " --chunk 4")
                  .Out.find(R"("kind":"clock","HeaderBytes":4,)"),
              std::string::npos);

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

}  // namespace
}  // namespace vek
