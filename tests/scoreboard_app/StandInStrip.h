// The scoring-machine stand-in's side of strip B3 on loopback, for a whole scoreboard in the
// test process: its hub on a free port, counting its clients, and its announcements on a free
// UDP port, and the scoreboard connected to it as the operator connects.
#pragma once

#include <cstdint>
#include <memory>

#include "link/StripLabels.h"
#include "tests/scoreboard_app/TestScoreboard.h"
#include "tests/support/CountingHub.h"
#include "tests/support/FreePorts.h"
#include "tests/support/WaitUntil.h"
#include "tools/standin/Announcer.h"

namespace vek::testing {

// A pod label, so that the captions show its number too.
inline constexpr const char* kStandInStripText = "B3";
inline constexpr int kStandInStrip = 140;  // (B − A) × 10 + 3 + 127

struct StandInStrip {
    CountingHub stand;
    std::uint16_t announcementPort = FreeUdpPort();
    std::unique_ptr<Announcer> announcer;

    // The strip's ports, for the scoreboard.
    StripPortMap Ports() const {
        return StripPortMap::Listed({{kStandInStrip, {announcementPort, stand.hub.Port()}}});
    }

    // The operator chooses the strip and connects; the strip announces itself (twenty times a
    // second, so the test waits less); true once the scoreboard has greeted.
    bool Connect(TestScoreboard& sb) {
        sb.Main().SelectStrip(kStandInStripText);
        sb.Control().Click("cmdNetConnect");
        announcer = std::make_unique<Announcer>(QHostAddress::LocalHost, QHostAddress::LocalHost,
                                                announcementPort);
        announcer->Start(20);
        return WaitUntil([&] { return stand.greeted == 1; });
    }
};

}  // namespace vek::testing
