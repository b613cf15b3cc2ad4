// Every installed program answers --help and --version without a display: the manual pages
// are made from these answers at build time, on a machine that may have no screen.
#include <gtest/gtest.h>

#include <string>

#include "base/Version.h"
#include "tests/support/BuiltProgram.h"

namespace vek {
namespace {

// Runs `program` with `option` and no display nor Qt platform in its environment.
testing::ProgramRun Ask(const std::string& program, const std::string& option) {
    return testing::RunCommand("env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " +
                               testing::ShellCommandOf(program) + " " + option + " 2>/dev/null");
}

TEST(ProgramInfoTest, EveryProgramTellsItsVersionAndUsageWithoutADisplay) {
    for (const char* program : {"VekRepeater", "VekScoreboard", "vek-hub", "vek-scoring-machine",
                                "vek-decode", "vek-lampbox-emulator"}) {
        SCOPED_TRACE(program);
        const testing::ProgramRun version = Ask(program, "--version");
        EXPECT_EQ(version.ExitCode, 0);
        EXPECT_EQ(version.Out, std::string(program) + " " + std::string(kVekVersion) + "\n");

        const testing::ProgramRun help = Ask(program, "--help");
        EXPECT_EQ(help.ExitCode, 0);
        EXPECT_NE(help.Out.find(program), std::string::npos) << help.Out;
        EXPECT_NE(help.Out.find("--version"), std::string::npos) << help.Out;
    }
}

}  // namespace
}  // namespace vek
