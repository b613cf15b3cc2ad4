// Which of the ten layouts a screen gets, and how large the board is drawn on a screen bigger
// than every layout.
#pragma once

#include <string_view>

#include "repeater/board/LayoutTable.h"

namespace vek {

// A screen size in pixels.
struct ScreenSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

// The layout name for a screen of `width` x `height` pixels, by the fixed table of width and
// height brackets.
std::string_view LayoutForScreen(int width, int height);

// The renderer's scale and the layout window's place. `left` and `top` are in the window's
// own twips (the renderer multiplies them by `scale` too).
struct BoardPlacement {
    double scale = 1;
    int left = 0;
    int top = 0;
    friend bool operator==(const BoardPlacement&, const BoardPlacement&) = default;
};

// A screen larger than the layout's own (a 4K television gets the 1920x1080 layout) would
// leave the board a small window in the middle: unless the layout was chosen by hand, the board
// is scaled to fill the work area with its proportions kept. The window is centred in the
// work area either way.
BoardPlacement BoardScaleFor(const TwipsRect& workArea, const LayoutTableEntry& layout,
                             bool manual);

}  // namespace vek
