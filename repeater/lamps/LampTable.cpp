// The lamp table in one place: per condition, its byte bit, its DLP-IO8 line and its relay.
#include "repeater/lamps/LampTable.h"

#include <array>

namespace vek {
namespace {

// A lit condition writes `lit` at `position` of the command, a dark one `dark`.
struct CommandChar {
    std::size_t position;
    char lit;
    char dark;
};

struct LampRow {
    std::uint8_t bit;
    CommandChar line;
    bool hasRelay;
    CommandChar relay;
};

// Command positions: relays 4, 3, 2, 1 at 0 to 3, lines 8 down to 2 at 4 to 10. On the
// DLP-IO8 a digit raises its line; on the DLP-IOR4 a letter closes its relay.
constexpr LampRow kRightValid{0x80, {4, '8', 'I'}, true, {2, 'W', '2'}};
constexpr LampRow kRightOff{0x40, {5, '7', 'U'}, true, {1, 'E', '3'}};
constexpr LampRow kLeftOff{0x20, {6, '6', 'Y'}, true, {0, 'R', '4'}};
constexpr LampRow kLeftValid{0x10, {7, '5', 'T'}, true, {3, 'Q', '1'}};
constexpr LampRow kRightBlocking{0x08, {8, '4', 'R'}, false, {}};
constexpr LampRow kLeftBlocking{0x04, {9, '3', 'E'}, false, {}};
constexpr LampRow kTouchSound{0x02, {10, '2', 'W'}, false, {}};

}  // namespace

LampOutput MakeLampOutput(const LampState& l, bool soundOn) {
    const bool anyTouch = l.LeftValid || l.RightValid || l.LeftOffTarget || l.RightOffTarget;
    const std::array<std::pair<const LampRow&, bool>, 7> rows{{
        {kRightValid, l.RightValid},
        {kRightOff, l.RightOffTarget || l.RightSBC},
        {kLeftOff, l.LeftOffTarget || l.LeftSBC},
        {kLeftValid, l.LeftValid},
        {kRightBlocking, l.RightBlocking},
        {kLeftBlocking, l.LeftBlocking},
        {kTouchSound, anyTouch && soundOn},
    }};

    LampOutput out;
    out.LampCommand.assign(kLampCommandLength, ' ');
    for (const auto& [row, lit] : rows) {
        if (lit) out.LampByte |= row.bit;
        out.LampCommand[row.line.position] = lit ? row.line.lit : row.line.dark;
        if (row.hasRelay)
            out.LampCommand[row.relay.position] = lit ? row.relay.lit : row.relay.dark;
    }
    return out;
}

}  // namespace vek
