// The stand-in's command line.
#include "tools/standin/StandInOptions.h"

#include <gtest/gtest.h>

#include "base/Version.h"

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
    EXPECT_FALSE(replay.Pace);
    EXPECT_EQ(Parse({"replay", "box.vekrec", "--pace", "fast"}).Pace, ReplayPace::Fast);
    EXPECT_EQ(Parse({"replay", "box.vekrec", "--pace", "recorded"}).Pace, ReplayPace::Recorded);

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
    EXPECT_EQ(Parse({"soak", "--version"}).Mode, StandInMode::Version);
    EXPECT_EQ(StandInVersion(), "vek-scoring-machine " + std::string(kVekVersion) + "\n");
}

TEST(StandInOptionsTest, SoakChaosAndFlapTakeTheirOwnOptionsAndDefaults) {
    struct Case {
        std::vector<std::string> Args;
        StandInMode Mode;
        double Rate;
        double Seconds;
        std::uint64_t Count;
        std::uint64_t Seed;
        bool FinalOnly;
        double Linger;
        int Times;
        int MinGapMs;
        int MaxGapMs;
    };
    // Defaults: soak as fast as the clients read, an hour at most; chaos 20 acts a second for
    // a minute; flap a thousand runs 50 to 500 ms apart.
    const std::vector<Case> cases{
        {{"soak"}, StandInMode::Soak, 0, 3600, 1'000'000, 1, false, -1, 1000, 50, 500},
        {{"soak", "--count", "100000", "--rate", "5000", "--seed", "7", "--seconds", "30",
          "--linger", "2.5"},
         StandInMode::Soak,
         5000,
         30,
         100'000,
         7,
         false,
         2.5,
         1000,
         50,
         500},
        {{"soak", "--final-only", "--linger", "0"},
         StandInMode::Soak,
         0,
         3600,
         1'000'000,
         1,
         true,
         0,
         1000,
         50,
         500},
        {{"chaos"}, StandInMode::Chaos, 20, 60, 1'000'000, 1, false, -1, 1000, 50, 500},
        {{"chaos", "--seconds", "5", "--rate", "200", "--seed", "18446744073709551615"},
         StandInMode::Chaos,
         200,
         5,
         1'000'000,
         18446744073709551615u,
         false,
         -1,
         1000,
         50,
         500},
        {{"flap"}, StandInMode::Flap, 10, 60, 1'000'000, 1, false, -1, 1000, 50, 500},
        {{"flap", "--times", "50", "--min-gap", "0", "--max-gap", "0", "--seed", "3"},
         StandInMode::Flap,
         10,
         60,
         1'000'000,
         3,
         false,
         -1,
         50,
         0,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Args.front() + " with " + std::to_string(c.Args.size() - 1) + " more");
        const StandInOptions o = Parse(c.Args);
        EXPECT_EQ(o.Mode, c.Mode);
        EXPECT_EQ(o.Rate, c.Rate);
        EXPECT_EQ(o.Seconds, c.Seconds);
        EXPECT_EQ(o.Count, c.Count);
        EXPECT_EQ(o.Seed, c.Seed);
        EXPECT_EQ(o.FinalOnly, c.FinalOnly);
        EXPECT_EQ(o.Linger, c.Linger);
        EXPECT_EQ(o.Times, c.Times);
        EXPECT_EQ(o.MinGapMs, c.MinGapMs);
        EXPECT_EQ(o.MaxGapMs, c.MaxGapMs);
        // Loopback unless told otherwise, on the strip's own ports.
        EXPECT_EQ(o.Host, "127.0.0.1");
        EXPECT_EQ(o.To, "127.0.0.1");
        EXPECT_FALSE(o.Broadcast);
        EXPECT_EQ(o.AnnouncementPort, 65534);
    }
    const StandInOptions soak = Parse({"soak", "--clients", "3", "--strip", "C7", "--broadcast"});
    EXPECT_EQ(soak.WaitForClients, 3);
    EXPECT_EQ(soak.StripNumber, 154);
    EXPECT_TRUE(soak.Broadcast);
    EXPECT_EQ(Parse({"flap", "--run-ms", "250"}).RunMs, 250);
    // A second program of the strip on the same computer follows the same day on the next.
    ASSERT_EQ(Parse({"soak", "--also-strip", "2"}).AlsoStrips.size(), 1u);
    // Every mode is in the usage text.
    for (const char* mode : {"soak", "chaos", "flap", "--final-only", "--linger", "--times"}) {
        EXPECT_NE(StandInUsage().find(mode), std::string::npos) << mode;
    }
}

TEST(StandInOptionsTest, TheFeedTakesItsOwnOptions) {
    const StandInOptions d = Parse({"feed", "--strip", "733"});
    EXPECT_EQ(d.Mode, StandInMode::Feed);
    EXPECT_EQ(d.Rate, 10);
    EXPECT_EQ(d.LampEveryMs, 2000);
    EXPECT_EQ(d.Seconds, 60);
    EXPECT_EQ(d.PoolSize, 16);
    EXPECT_EQ(d.ClockFromSeconds, 180);
    EXPECT_EQ(d.BoutStreamPort, 65537 - 2 * 733);
    const StandInOptions given = Parse({"feed", "--rate", "100", "--lamp-every", "500", "--seconds",
                                        "35", "--pool", "8", "--clock-from", "10"});
    EXPECT_EQ(given.Rate, 100);
    EXPECT_EQ(given.LampEveryMs, 500);
    EXPECT_EQ(given.Seconds, 35);
    EXPECT_EQ(given.PoolSize, 8);
    EXPECT_EQ(given.ClockFromSeconds, 10);
    // Idle: a clock that stands, lamps that stay out, until stopped.
    const StandInOptions idle =
        Parse({"feed", "--rate", "0", "--lamp-every", "0", "--seconds", "0"});
    EXPECT_EQ(idle.Rate, 0);
    EXPECT_EQ(idle.LampEveryMs, 0);
    EXPECT_EQ(idle.Seconds, 0);
    EXPECT_NE(StandInUsage().find("--lamp-every"), std::string::npos);

    const std::vector<std::vector<std::string>> bad{
        {"feed", "--pool", "3"},          {"feed", "--pool", "17"},
        {"feed", "--lamp-every", "5"},    {"feed", "--lamp-every", "1.5"},
        {"feed", "--also-strip", "2"},    {"feed", "--seed", "2"},
        {"demo", "--lamp-every", "500"},  {"soak", "--pool", "16"},
        {"feed", "--rate", "-10"},        {"feed", "--clock-from", "0"},
        {"feed", "--clock-from", "6000"},
    };
    for (const auto& args : bad) {
        EXPECT_TRUE(std::holds_alternative<OptionsError>(ParseStandInOptions(args))) << args[1];
    }
}

TEST(StandInOptionsTest, TheDemoPlaysTheDayWithTheLongestNamesFaster) {
    const StandInOptions plain = Parse({});
    EXPECT_FALSE(plain.Day || plain.LongNames);
    EXPECT_EQ(plain.Speed, 1);
    const StandInOptions day =
        Parse({"demo", "--day", "--long-names", "--speed", "2.5", "--strips", "1-2"});
    EXPECT_TRUE(day.Day && day.LongNames);
    EXPECT_EQ(day.Speed, 2.5);
    EXPECT_EQ(day.Strips.size(), 2u);
    for (const char* option : {"--day", "--long-names", "--speed"}) {
        EXPECT_NE(StandInUsage().find(option), std::string::npos) << option;
    }
    const std::vector<std::vector<std::string>> bad{
        {"--speed", "0"},
        {"--speed", "-2"},
        {"--speed"},
        {"--speed", "fast"},
        {"soak", "--day"},
        {"feed", "--long-names"},
        {"replay", "x.bin", "--speed", "2"},
    };
    for (const auto& args : bad) {
        EXPECT_TRUE(std::holds_alternative<OptionsError>(ParseStandInOptions(args))) << args.back();
    }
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
        {"soak", "--count", "many"},
        {"soak", "--count", "-5"},
        {"soak", "--count", "1.5"},
        {"soak", "--seed"},
        {"soak", "--linger", "-1"},
        {"soak", "extra"},
        {"flap", "--also-strip", "2"},
        {"soak", "--times", "3"},   // flap's
        {"demo", "--count", "10"},  // soak's
        {"demo", "--final-only"},   // soak's
        {"chaos", "--final-only"},  // soak's
        {"chaos", "--rate", "0"},   // no act would ever come
        {"record", "x.bin", "--seed", "1"},
        {"replay", "x.vekrec", "--pace", "slow"},
        {"replay", "x.vekrec", "--pace"},
        {"demo", "--pace", "fast"},  // replay's
        {"flap", "--times", "0"},
        {"flap", "--min-gap", "600", "--max-gap", "500"},
        {"flap", "--run-ms", "5"},
        {"flap", "--rate", "5"},     // runs at its own pace
        {"flap", "--seconds", "5"},  // ends after --times runs
        {"flap", "--min-gap", "x"},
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
