// The stand-in's command line.
#include "tools/scoring-machine/StandInOptions.h"

#include <gtest/gtest.h>

namespace vek {
namespace {

StandInOptions Parse(const std::vector<std::string>& args) {
    const auto parsed = ParseStandInOptions(args);
    if (const auto* e = std::get_if<OptionsError>(&parsed)) ADD_FAILURE() << e->Message;
    return std::get_if<StandInOptions>(&parsed) ? std::get<StandInOptions>(parsed)
                                                : StandInOptions{};
}

TEST(StandInOptionsTest, DefaultsAndStripPorts) {
    const StandInOptions d = Parse({});
    EXPECT_EQ(d.Mode, StandInMode::Demo);
    EXPECT_EQ(d.StripNumber, 1);
    EXPECT_EQ(d.AnnouncementPort, 65534);
    EXPECT_EQ(d.BoutStreamPort, 65535);
    EXPECT_EQ(d.Host, "127.0.0.1");
    EXPECT_EQ(d.To, "127.0.0.1");
    EXPECT_FALSE(d.Broadcast);
    EXPECT_EQ(d.Rate, 10);
    EXPECT_EQ(d.Data, "VekTVdata");

    const StandInOptions pod = Parse({"demo", "--strip", "a1", "--windows-paths", "--broadcast",
                                      "--data", "x/VekTVdata", "--rate", "2.5"});
    EXPECT_EQ(pod.StripNumber, 128);
    EXPECT_EQ(pod.AnnouncementPort, 65280);
    EXPECT_EQ(pod.BoutStreamPort, 65281);
    EXPECT_TRUE(pod.WindowsPaths && pod.Broadcast);
    EXPECT_EQ(pod.Data, "x/VekTVdata");
    EXPECT_EQ(pod.Rate, 2.5);

    const StandInOptions replay =
        Parse({"replay", "bout.bin", "--rate", "0", "--to", "10.0.0.255"});
    EXPECT_EQ(replay.Mode, StandInMode::Replay);
    EXPECT_EQ(replay.File, "bout.bin");
    EXPECT_EQ(replay.Rate, 0);
    EXPECT_EQ(replay.To, "10.0.0.255");

    const StandInOptions record = Parse({"record", "out.bin", "--seconds", "5", "--strip", "12"});
    EXPECT_EQ(record.Mode, StandInMode::Record);
    EXPECT_EQ(record.Seconds, 5);
    EXPECT_EQ(record.BoutStreamPort, 65537 - 24);

    // Two clients of one strip on one computer: the second is served as the next strip.
    const StandInOptions also = Parse({"--strip", "1", "--also-strip", "2", "--also-strip", "B3"});
    ASSERT_EQ(also.AlsoStrips.size(), 2u);
    EXPECT_EQ(also.AlsoStrips[0].AnnouncementPort, 65532);
    EXPECT_EQ(also.AlsoStrips[0].BoutStreamPort, 65533);
    EXPECT_EQ(also.AlsoStrips[1].StripNumber, 140);

    // Many strips, each its own bout: the first is the strip of the single-strip options.
    const StandInOptions many = Parse({"demo", "--strips", "3-5,B3"});
    EXPECT_EQ(many.Strips, (std::vector<ListedStrip>{{"3", 3}, {"4", 4}, {"5", 5}, {"B3", 140}}));
    EXPECT_EQ(many.StripNumber, 3);
    EXPECT_EQ(many.AnnouncementPort, 65536 - 6);
    EXPECT_TRUE(Parse({}).Strips.empty());

    EXPECT_EQ(Parse({"--rate", "3", "--help"}).Mode, StandInMode::Help);
}

TEST(StandInOptionsTest, BadCommandLinesAreErrors) {
    const std::vector<std::vector<std::string>> bad{
        {"--bogus"},
        {"play"},
        {"replay"},
        {"record"},
        {"demo", "extra"},
        {"replay", "a.bin", "b.bin"},
        {"--strip"},
        {"--rate", "fast"},
        {"--rate", "-1"},
        {"demo", "--rate", "0"},  // a clock that never runs
        {"--host", "strip1.local"},
        {"--to", "300.1.1.1"},
        {"--strip", "0"},  // no port
        {"--also-strip", "0"},
        {"--also-strip"},
        {"--strips"},
        {"--strips", "5-3"},
        {"--strips", "1-3", "--strip", "4"},  // one strip or many, not both
        {"--strips", "1-3", "--also-strip", "4"},
        {"replay", "a.bin", "--strips", "1-3"},
        {"--strip", "1023"},  // a name: 512 + its index, still fine...
    };
    for (std::size_t i = 0; i + 1 < bad.size(); ++i) {
        EXPECT_TRUE(std::holds_alternative<OptionsError>(ParseStandInOptions(bad[i])))
            << "case " << i;
    }
    // ...since a number of 1023 or more is a strip name.
    EXPECT_EQ(Parse(bad.back()).StripNumber, 513);
    EXPECT_FALSE(StandInUsage().empty());
}

}  // namespace
}  // namespace vek
