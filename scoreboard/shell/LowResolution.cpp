// The layout choice of the scoreboard, made once at start-up.
#include "scoreboard/shell/LowResolution.h"

namespace vek {

bool KeyStateHeld(std::int16_t keyState) {
    return (static_cast<std::uint16_t>(keyState) & 0x8000U) != 0;
}

bool LowResolutionMode(int screenWidthPixels, bool shiftHeld) {
    return screenWidthPixels < kLowResolutionBelowWidth || shiftHeld;
}

bool LowResolutionMode(const ScreenMeasures& screen, bool shiftHeld) {
    return LowResolutionMode(screen.WidthPixels(), shiftHeld);
}

}  // namespace vek
