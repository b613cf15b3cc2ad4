// Where the desk's windows stand on the screen and how much larger than at 15 twips a pixel
// each is drawn: the control window at the top left, and below it the sheet window in use with,
// in the low-resolution set, the live box window beside or above it. The windows were laid out
// for much smaller screens than a desk has today; each is scaled as one (its places, sizes and
// fonts together) to use the screen without covering another's content.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace vek {

// A window's size as designed, in twips (15 to a pixel at scale 1).
struct DesignSize {
    int width = 0;
    int height = 0;
};

// Room a window manager's frame takes around a window's inside, in pixels: the title bar and
// the top border above, a border at each side and below.
inline constexpr int kFrameAbovePixels = 32;
inline constexpr int kFrameSidePixels = 4;
inline constexpr int kFrameBelowPixels = 4;

// What the placement works from: the screen in pixels and the windows' designs.
struct DeskDesign {
    int screenWidth = 0;
    int screenHeight = 0;
    DesignSize control;
    // The five sheet windows of the set, in `SheetSlot` order; none for a window the build
    // lacks.
    std::array<std::optional<DesignSize>, 5> sheets{};
    // The low-resolution set's live box window; none for the large-screen set, whose sheet
    // windows carry the box.
    std::optional<DesignSize> liveBox;
};

// One window: its scale and where its frame's top left corner stands, in pixels.
struct WindowPlace {
    double scale = 1;
    int left = 0;
    int top = 0;
    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};

// Where the live box window stands against the sheet windows.
enum class LiveBoxPlace : std::uint8_t {
    None,    // the large-screen set: the box is inside each sheet window
    Beside,  // at the right edge of the screen, the sheet windows at its left
    Above,   // at the top right beside the control window, the sheet windows below both
};

struct DeskPlacement {
    WindowPlace control;
    std::array<WindowPlace, 5> sheets{};
    WindowPlace liveBox;
    LiveBoxPlace boxPlace = LiveBoxPlace::None;
    // The one scale of the large-screen sheet windows.
    double sheetScale = 1;
    // The scale of the windows that show the live box: the rest-period window over the box is
    // drawn at it, so that the places it takes from the box's window line up.
    double BoxScale() const;
};

// The control window at the top left, at the design's size up to a screen 1080 pixels high and
// growing with the screen's height above that, as a desktop's own windows do. Below it the
// sheet windows at the left, each as large as its room lets it be: one scale for the
// large-screen set, whose box and rest window must line up in whichever window is shown, a
// scale each for the low-resolution set. That set's live box window is as large as it can be
// while no sheet window is smaller than it, at the right of the screen beside the sheet windows
// or above them, whichever lets it be larger.
DeskPlacement PlaceDeskWindows(const DeskDesign& design);

}  // namespace vek
