// Command line of the scoring-machine stand-in: what to do, on which strip, and how.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "link/StripList.h"
#include "tools/standin/RecordingReplay.h"

namespace vek {

enum class StandInMode : std::uint8_t {
    Demo,
    Replay,
    Record,
    Soak,
    Chaos,
    Flap,
    Feed,
    Help,
    Version
};

// Another strip whose clients get the same bout (two clients of one strip on one computer
// cannot both listen on its announcement port; the second takes the next strip).
struct AlsoServedStrip {
    std::string Strip;
    int StripNumber = 0;
    std::uint16_t AnnouncementPort = 0;
    std::uint16_t BoutStreamPort = 0;
};

struct StandInOptions {
    StandInMode Mode = StandInMode::Demo;
    std::filesystem::path File;  // replay: the stream to serve; record: where to write it
    std::string Strip = "1";     // the strip text, as a client would choose it
    int StripNumber = 1;
    std::uint16_t AnnouncementPort = 0;
    std::uint16_t BoutStreamPort = 0;
    std::string Host = "127.0.0.1";  // announced, and listened on
    std::string To = "127.0.0.1";    // where announcements go
    bool Broadcast = false;          // announcements to the broadcast address instead
    // demo and feed: clock messages a second (feed: 0, the clock stands); replay and soak:
    // messages a second (soak: 0, as fast as the clients read); chaos: acts a second.
    double Rate = 10;
    std::filesystem::path Data = "VekTVdata";
    bool WindowsPaths = false;
    // record: capture once connected; chaos and feed: run (feed: 0, until stopped); soak: most
    // for the day
    double Seconds = 60;
    std::vector<AlsoServedStrip> AlsoStrips;  // demo and replay
    // replay of a black-box recording: at the recorded pace or as fast as the clients read;
    // nothing given, the recorded pace.
    std::optional<ReplayPace> Pace;
    // demo --strips: every strip its own bout, announcer and server; the first is also in
    // `Strip`, `StripNumber` and the ports.
    std::vector<ListedStrip> Strips;
    // demo
    bool Day = false;        // a day at the desk rather than the demo's round
    bool LongNames = false;  // the longest names a desk meets
    double Speed = 1;        // times faster than real time (above 0)

    // soak
    std::uint64_t Count = 1'000'000;  // messages of the day
    bool FinalOnly = false;           // only the final state, then serve it
    double Linger = -1;      // after the final state: exit after this long (below 0: never)
    int WaitForClients = 0;  // the day starts once this many clients have greeted
    // soak, chaos and flap
    std::uint64_t Seed = 1;
    // flap
    int Times = 1000;
    int MinGapMs = 50;
    int MaxGapMs = 500;
    int RunMs = 1500;
    // feed
    int LampEveryMs = 2000;  // the lamps light for this long, then stay out as long (0: never)
    int PoolSize = 16;
    int ClockFromSeconds = 180;  // the clock runs down from this, over and over
};

struct OptionsError {
    std::string Message;
};

// Reads the arguments after the program name. Every error is one line for the user; the
// caller prints it with the usage text and exits with code 2.
std::variant<StandInOptions, OptionsError> ParseStandInOptions(
    const std::vector<std::string>& args);

std::string StandInUsage();
std::string StandInVersion();  // what --version prints

}  // namespace vek
