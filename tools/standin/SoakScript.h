// A competition day compressed for the soak: the demo's bouts back to back, message after
// message with no waiting, and a fixed final state to end on.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tools/standin/DemoFolder.h"
#include "tools/standin/DemoScript.h"

namespace vek {

// The clock of the day: one clock message for every 10 ms of bout time.
inline constexpr double kSoakClockRate = 100;

struct SoakConfig {
    std::uint64_t Count = 1'000'000;  // messages of the day, the final state not counted
    std::uint64_t Seed = 1;
    int StripNumber = 1;
    std::string StripText = "1";
};

// The file each kind of sheet is written to; a sheet message names the file of its kind, so
// the day rewrites the pool, table and team files in turn.
std::string SoakSheetFile(int stripNumber, std::int16_t sheetKind);

// The day: pool bouts with pictures, table matches and relays as the demo fences them (touches
// of every lamp kind, cards, non-combativity, rest periods, side swaps, the sheet after each
// bout), and now and then, as the seed has it, a message sent once more with another lamp
// byte or sound code. The same seed gives the same day, byte for byte.
class SoakScript {
public:
    SoakScript(SoakConfig config, DemoFolder folder);

    // The next message of the day; nothing once `Count` have been given.
    std::optional<DemoStep> Next();
    std::uint64_t Given() const { return given_; }
    const DemoFolder& Folder() const { return script_.Folder(); }

private:
    void Refill();
    std::optional<DemoStep> Extra();

    SoakConfig config_;
    DemoScript script_;
    std::mt19937_64 random_;
    std::deque<DemoStep> queued_;
    std::map<std::uint8_t, std::vector<std::uint8_t>> last_;  // by kind
    std::uint64_t given_ = 0;
};

// The state the day ends on, whatever its seed and length: the pool sheet written to the pool
// file and announced, then who fences (with pictures), the status (scores 4-3, priority and a
// yellow card on the left, epee, the clock halted), the clock at 1:23 in the second period,
// the lamps off and the rest period over. A program given only these shows what one that
// followed the whole day shows.
std::vector<DemoStep> SoakFinalState(const DemoFolder& folder, int stripNumber,
                                     const std::string& stripText);

}  // namespace vek
