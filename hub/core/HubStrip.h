// What the venue hub knows of one strip it follows, and how the parts that publish it (MQTT, the
// web view) hear of every change. The hub's strip followers fill it; the publishers only read.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "link/BoutState.h"

namespace vek {

// What changed in a strip; a publisher sends only what a change touches.
enum class HubChange : std::uint8_t {
    Link,      // the connection to the strip's scoring machine came up or went down
    Identity,  // names, countries, clubs, match type (identity message)
    Status,    // scores, cards, priority, periods, side swap, team round (status message)
    Lamps,     // the touch lamps (touch message): never held back behind anything else
    Clock,     // clock, period, scoring disarmed, non-combativity (clock message)
    Rest,      // the rest-period countdown (rest-period message)
    Sheet,     // the strip's score sheet was read anew
};

struct HubStrip {
    std::string label;                // as given to the hub: "12", "B3", "Finals"
    int number = 0;                   // the strip number its ports come from
    bool linkUp = false;              // connected to the scoring machine, greeting sent
    std::string host;                 // the scoring machine's address, once announced
    std::int64_t lastMessageMs = -1;  // monotonic time of the last message (-1: none yet)
    BoutState bout;                   // every field as the messages left it
    std::string restText;             // the last rest-period text ("" when none or over)
    bool clockRunning = false;        // inferred: the clock showed another time in the last 1.5 s
    std::uint64_t seq = 0;            // counts the changes of this strip, from 1
    // The strip's current score sheet as `vek-decode sheet` prints it (JSON), once read.
    std::optional<std::string> sheetJson;
};

class HubObserver {
public:
    virtual ~HubObserver() = default;
    // Runs on the hub's thread right after `strip` took the change.
    virtual void OnStripChanged(const HubStrip& strip, HubChange change) = 0;
};

}  // namespace vek
