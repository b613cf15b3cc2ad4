// The lamp table: one lamp state and the sound-on bit become the parallel-port byte and the
// 11-character command the lamp boxes are fed from.
#pragma once

#include <cstdint>
#include <string>

#include "link/BoutState.h"

namespace vek {

// Relay string (relays 4 to 1), then line string (DLP-IO8 lines 8 to 2).
inline constexpr std::size_t kRelayStringLength = 4;
inline constexpr std::size_t kLineStringLength = 7;
inline constexpr std::size_t kLampCommandLength = kRelayStringLength + kLineStringLength;

struct LampOutput {
    std::uint8_t LampByte = 0;
    std::string LampCommand;  // always kLampCommandLength characters

    std::string RelayString() const { return LampCommand.substr(0, kRelayStringLength); }
    std::string LineString() const { return LampCommand.substr(kRelayStringLength); }
    friend bool operator==(const LampOutput&, const LampOutput&) = default;
};

// The side bars count for the off-target lines and relays but not as a touch: line 2 follows
// only the four touch lamps, and only while the bout's sound is on.
LampOutput MakeLampOutput(const LampState& lamps, bool soundOn);

}  // namespace vek
