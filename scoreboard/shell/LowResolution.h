// The scoreboard's choice between its large-screen and its low-resolution ("LoRez") windows.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/Twips.h"

namespace vek {

// Screens narrower than this many pixels get the low-resolution windows.
inline constexpr int kLowResolutionBelowWidth = 1360;

// The screen as measured at start-up: its size in twips and the twips of one pixel.
struct ScreenMeasures {
    int widthTwips = 0;
    int heightTwips = 0;
    int twipsPerPixelX = kTwipsPerPixel;
    int twipsPerPixelY = kTwipsPerPixel;

    int WidthPixels() const { return twipsPerPixelX > 0 ? widthTwips / twipsPerPixelX : 0; }
    int HeightPixels() const { return twipsPerPixelY > 0 ? heightTwips / twipsPerPixelY : 0; }
};

// Whether a key is held down, from a key state as the desktop reports it (high bit set).
bool KeyStateHeld(std::int16_t keyState);

// `LowResolutionMode`: true on a screen less than 1360 pixels wide, or when the operator holds
// Shift at start-up to ask for the small windows on a large screen.
bool LowResolutionMode(int screenWidthPixels, bool shiftHeld);
bool LowResolutionMode(const ScreenMeasures& screen, bool shiftHeld);

// The window that holds the live box in the low-resolution set; the large-screen sheet windows
// carry their own box.
inline constexpr std::string_view kLoRezLiveBoxWindow = "frmRepeater_LoRez";

// The five sheet windows of one layout set.
struct SheetWindowNames {
    std::string_view pool8;
    std::string_view pool16;
    std::string_view table8;
    std::string_view table16;
    std::string_view team;
};

// The "LoRez" windows in `LowResolutionMode`, the large-screen windows otherwise.
SheetWindowNames SheetWindowsFor(bool lowResolutionMode);

}  // namespace vek
