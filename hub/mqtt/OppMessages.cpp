#include "hub/mqtt/OppMessages.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <utility>

namespace vek {
namespace {

using nlohmann::ordered_json;

// The common fields, first in every payload.
ordered_json Common(std::uint32_t seq, std::int64_t ts) {
    ordered_json j;
    j["protocol"] = kOppProtocol;
    j["version"] = kOppVersion;
    j["seq"] = seq;
    j["ts"] = ts;
    return j;
}

// The scoring machine names the sides of its own order; with the sides swapped its left
// fencer stands on the right of the strip, and the boards show them so.
bool Swapped(const HubStrip& strip) {
    return strip.bout.Status.SidesSwapped;
}

// Names arrive in the scoring machine's code page as bytes; invalid UTF-8 is replaced rather
// than refused, so one odd name never stops a strip's messages.
std::string Dump(const ordered_json& j) {
    return j.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// The draft keeps `nation` to IOC codes: three capital letters, else nothing.
std::string NationOf(const std::string& country) {
    if (country.size() != 3) return "";
    for (const char c : country) {
        if (c < 'A' || c > 'Z') return "";
    }
    return country;
}

ordered_json Fencer(const SideIdentity& side) {
    ordered_json f;
    f["id"] = side.Name;  // the stream carries no identifier: the name stands for one
    f["name"] = side.Name;
    f["nation"] = NationOf(side.Country);
    if (!side.ClubName.empty()) f["club"] = side.ClubName;
    return ordered_json{{"fencer", f}};
}

ordered_json ScoreSide(std::int16_t score, CardState card) {
    ordered_json s;
    s["score"] = score;
    s["status"] = "U";
    s["yellow_card"] = card == CardState::Yellow;
    s["red_cards"] = card == CardState::Red ? 1 : 0;
    s["black_card"] = false;
    return s;
}

}  // namespace

std::string OppTopic(const std::string& label, const char* publisher, const char* type) {
    return "openpiste/" + label + "/" + publisher + "/" + type;
}

std::string OppOfflineWill() {
    return R"({"online":false})";
}

std::string OppClockText(std::int16_t minutes, std::int16_t seconds, std::int16_t hundredths) {
    char text[32];
    if (minutes == 0 && seconds < 10) {
        std::snprintf(text, sizeof text, "0:%02d.%02d", seconds, hundredths);
    } else {
        std::snprintf(text, sizeof text, "%d:%02d", minutes, seconds);
    }
    return text;
}

std::int64_t OppClockMs(const ClockGroup& clock) {
    return (std::int64_t{clock.Minutes} * 60 + clock.Seconds) * 1000 + clock.Hundredths * 10;
}

const char* OppStateOf(const HubStrip& strip) {
    if (!strip.linkUp) return "W";
    if (strip.clockRunning) return "F";
    if (!strip.restText.empty() && strip.restText != kRestPeriodOver) return "P";
    return "H";
}

int OppRoundOf(const HubStrip& strip) {
    const std::int16_t type = strip.bout.Identity.MatchType;
    if (type == 6 || type == 7) return strip.bout.Status.TeamRound;
    return strip.bout.Clock.Period;
}

std::string OppConnection(const HubStrip& strip, std::uint32_t seq, std::int64_t ts) {
    ordered_json j = Common(seq, ts);
    j["online"] = strip.linkUp;
    j["device"] = "vek-hub";
    if (!strip.host.empty()) j["host"] = strip.host;
    return Dump(j);
}

std::string OppLights(const HubStrip& strip, std::uint32_t seq, std::int64_t ts) {
    const LampState& l = strip.bout.Touch.Lamps;
    // The lamp colours belong to the strip's sides: red left, green right.
    bool leftOn = l.LeftValid, leftWhite = l.LeftOffTarget;
    bool rightOn = l.RightValid, rightWhite = l.RightOffTarget;
    if (Swapped(strip)) {
        std::swap(leftOn, rightOn);
        std::swap(leftWhite, rightWhite);
    }
    ordered_json j = Common(seq, ts);
    j["right"] = {{"green", rightOn}, {"white", rightWhite}};
    j["left"] = {{"red", leftOn}, {"white", leftWhite}};
    return Dump(j);
}

std::string OppClock(const HubStrip& strip, std::int64_t ts) {
    const ClockGroup& c = strip.bout.Clock;
    ordered_json j;
    j["protocol"] = kOppProtocol;
    j["version"] = kOppVersion;
    j["ts"] = ts;
    j["running"] = strip.clockRunning;
    j["time_ms"] = OppClockMs(c);
    j["time"] = OppClockText(c.Minutes, c.Seconds, c.Hundredths);
    return Dump(j);
}

std::string OppScore(const HubStrip& strip, std::uint32_t seq, std::int64_t ts) {
    const StatusGroup& s = strip.bout.Status;
    ordered_json left = ScoreSide(s.ScoreLeft, s.CardLeft);
    ordered_json right = ScoreSide(s.ScoreRight, s.CardRight);
    bool priorityLeft = s.PriorityLeft, priorityRight = s.PriorityRight;
    if (Swapped(strip)) {
        std::swap(left, right);
        std::swap(priorityLeft, priorityRight);
    }
    ordered_json j = Common(seq, ts);
    j["right"] = right;
    j["left"] = left;
    j["priority"] = priorityLeft ? "L" : priorityRight ? "R" : "N";
    return Dump(j);
}

std::string OppState(const HubStrip& strip, std::uint32_t seq, std::int64_t ts) {
    ordered_json j = Common(seq, ts);
    j["state"] = OppStateOf(strip);
    return Dump(j);
}

std::string OppFencers(const HubStrip& strip, std::uint32_t seq, std::int64_t ts) {
    const IdentityGroup& id = strip.bout.Identity;
    ordered_json left = Fencer(id.Left);
    ordered_json right = Fencer(id.Right);
    if (Swapped(strip)) std::swap(left, right);
    ordered_json j = Common(seq, ts);
    j["left"] = left;
    j["right"] = right;
    return Dump(j);
}

std::string OppMatch(const HubStrip& strip, std::uint32_t seq, std::int64_t ts) {
    static constexpr const char* kWeapons[] = {"F", "E", "S"};
    const std::int16_t weapon = strip.bout.Status.Weapon;
    const std::int16_t type = strip.bout.Identity.MatchType;
    ordered_json j = Common(seq, ts);
    j["weapon"] = weapon >= 0 && weapon <= 2 ? kWeapons[weapon] : "F";
    j["type"] = type == 6 || type == 7 ? "T" : "I";
    // The scoring machine names no competition, phase, pool or match number.
    j["competition"] = "";
    j["phase_type"] = "";
    j["phase"] = "";
    j["poule"] = "";
    j["match"] = 0;
    j["round"] = OppRoundOf(strip);
    return Dump(j);
}

}  // namespace vek
