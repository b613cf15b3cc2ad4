// The OPP2 level-2 payloads of one strip, made from what the hub knows of it. Plain functions
// on `HubStrip`: no broker, no clock of their own (the caller passes `seq` and `ts`).
#pragma once

#include <cstdint>
#include <string>

#include "hub/core/HubStrip.h"

namespace vek {

inline constexpr const char* kOppProtocol = "OPP2";
inline constexpr const char* kOppVersion = "1.0";

// One message to publish: the topic below the strip's prefix, its payload and how.
struct OppMessage {
    std::string topic;  // full topic, e.g. "openpiste/12/apparatus/lights"
    std::string payload;
    int qos = 1;
    bool retain = true;
};

// Topic of a message type under a strip: openpiste/{label}/{publisher}/{type}.
std::string OppTopic(const std::string& label, const char* publisher, const char* type);

// The payload the broker publishes for the strip when its client goes away unannounced.
std::string OppOfflineWill();

// The clock as the draft writes it: "M:SS", or "M:SS.cc" below ten seconds.
std::string OppClockText(std::int16_t minutes, std::int16_t seconds, std::int16_t hundredths);
std::int64_t OppClockMs(const ClockGroup& clock);

// The apparatus state letter: F while the clock runs, P during a rest period, H otherwise
// while the link is up, W when it is down.
const char* OppStateOf(const HubStrip& strip);

// The round: the team round in team bouts, else the clock's period.
int OppRoundOf(const HubStrip& strip);

// Payloads. `seq` is left out of the clock (QoS 0), as the draft says.
std::string OppConnection(const HubStrip& strip, std::uint32_t seq, std::int64_t ts);
std::string OppLights(const HubStrip& strip, std::uint32_t seq, std::int64_t ts);
std::string OppClock(const HubStrip& strip, std::int64_t ts);
std::string OppScore(const HubStrip& strip, std::uint32_t seq, std::int64_t ts);
std::string OppState(const HubStrip& strip, std::uint32_t seq, std::int64_t ts);
std::string OppFencers(const HubStrip& strip, std::uint32_t seq, std::int64_t ts);
std::string OppMatch(const HubStrip& strip, std::uint32_t seq, std::int64_t ts);

}  // namespace vek
