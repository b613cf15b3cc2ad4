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

SheetWindowNames SheetWindowsFor(bool lowResolutionMode) {
    if (lowResolutionMode) {
        return {"frmPool8_LoRez", "frmPool16_LoRez", "frmDE8_LoRez", "frmDE16_LoRez",
                "frmTeam_LoRez"};
    }
    return {"frmPool8_720", "frmPool16_720", "frmDE8_720", "frmDE16_720", "frmTeam_720"};
}

}  // namespace vek
