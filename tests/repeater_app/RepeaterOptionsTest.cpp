// The repeater's command line: the link log and named lamp ports, and nothing it does not know.
#include <gtest/gtest.h>

#include "base/Version.h"
#include "repeater/app/RepeaterOptions.h"

namespace vek {
namespace {

TEST(RepeaterOptionsTest, TheLinkLogAndTheErrors) {
    // The lambda takes the vector by value, so each call can be written with a braced list of
    // arguments.
    const auto parse = [](std::vector<std::string> args) { return ParseRepeaterOptions(args); };
    // With no arguments there are defaults: no link log and no help.
    const RepeaterOptions none = std::get<RepeaterOptions>(parse({}));
    EXPECT_FALSE(none.LinkLog || none.Help);
    EXPECT_EQ(std::get<RepeaterOptions>(parse({"--link-log", "link.log"})).LinkLog, "link.log");
    // Options may come in any order and combine; the value after each one is taken as its own.
    const RepeaterOptions recording =
        std::get<RepeaterOptions>(parse({"--record", "box", "--link-log", "l"}));
    EXPECT_EQ(recording.Record, "box");
    EXPECT_EQ(recording.LinkLog, "l");
    EXPECT_TRUE(std::get<RepeaterOptions>(parse({"--help"})).Help);
    // --lamp-port may be repeated, even with other options between, and its values are kept in the
    // order given.
    EXPECT_EQ(std::get<RepeaterOptions>(
                  parse({"--lamp-port", "/dev/pts/3", "--link-log", "l", "--lamp-port", "x"}))
                  .LampPorts,
              (std::vector<std::string>{"/dev/pts/3", "x"}));

    // A missing or empty value, an unknown option such as --strip and a bare word such as "12" are
    // each an error, never ignored.
    for (const std::vector<std::string>& bad :
         std::vector<std::vector<std::string>>{{"--link-log"},
                                               {"--link-log", ""},
                                               {"--lamp-port"},
                                               {"--strip", "3"},
                                               {"12"},
                                               {"--record"},
                                               {"--record", ""}}) {
        // The first argument names the failing case in the message.
        EXPECT_TRUE(std::holds_alternative<RepeaterOptionsError>(parse(bad))) << bad[0];
    }
    EXPECT_NE(RepeaterUsage().find("--link-log"), std::string::npos);
}

// --help and --version are answered before the QApplication exists, from the whole command
// line with Qt's own arguments still in it.
TEST(RepeaterOptionsTest, HelpAndVersionAreFoundAmongQtsArguments) {
    EXPECT_TRUE(std::get<RepeaterOptions>(ParseRepeaterOptions({"--version"})).Version);
    const std::string version = "VekRepeater " + std::string(kVekVersion) + "\n";
    // No text means nothing to print, so the program goes on; the -platform pair is passed over;
    // with both --version and --help the version is printed, and -h prints the usage.
    const struct {
        std::vector<std::string> args;
        std::optional<std::string> text;
    } cases[] = {
        {{}, std::nullopt},
        {{"-platform", "offscreen", "--link-log", "l"}, std::nullopt},
        {{"-platform", "offscreen", "--version"}, version},
        {{"--version", "--help"}, version},
        {{"--link-log", "l", "-h"}, RepeaterUsage()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RepeaterInformation(c.args), c.text) << ::testing::PrintToString(c.args);
    }
    // The usage text lists --version as well as --link-log.
    EXPECT_NE(RepeaterUsage().find("--version"), std::string::npos);
}

}  // namespace
}  // namespace vek
