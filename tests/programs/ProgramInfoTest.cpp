// Every installed program answers --help and --version without a display: the manual pages
// are made from these answers at build time, on a machine that may have no screen.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <cstdio>
#include <string>

#include "link/Version.h"
#include "tests/form/BuiltProgram.h"

namespace vek {
namespace {

struct Answer {
    int exitCode = -1;
    std::string out;
};

// Runs `program` with `option` and no display nor Qt platform in its environment.
Answer Ask(const std::string& program, const std::string& option) {
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '" +
                                testing::BuiltProgram(program).string() + "' " + option +
                                " 2>/dev/null";
    Answer answer;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return answer;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) answer.out.append(buffer, n);
    const int status = pclose(pipe);
    answer.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return answer;
}

TEST(ProgramInfoTest, EveryProgramTellsItsVersionAndUsageWithoutADisplay) {
    for (const char* program : {"VekRepeater", "VekScoreboard", "vek-hub", "vek-scoring-machine",
                                "vek-decode", "vek-lampbox-emulator"}) {
        SCOPED_TRACE(program);
        const Answer version = Ask(program, "--version");
        EXPECT_EQ(version.exitCode, 0);
        EXPECT_EQ(version.out, std::string(program) + " " + std::string(kVekVersion) + "\n");

        const Answer help = Ask(program, "--help");
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_NE(help.out.find(program), std::string::npos) << help.out;
        EXPECT_NE(help.out.find("--version"), std::string::npos) << help.out;
    }
}

}  // namespace
}  // namespace vek
