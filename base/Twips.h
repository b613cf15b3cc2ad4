// Lengths on windows: twips and pixels.
#pragma once

#include <cmath>

namespace vek {

inline constexpr int kTwipsPerPixel = 15;

// A rectangle in twips: a place on the screen or in a window.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const TwipsRect&, const TwipsRect&) = default;
};

// Pixels for `twips` at `scale` (1 draws the design at 15 twips to a pixel).
inline int TwipsToPixels(int twips, double scale) {
    return static_cast<int>(std::lround(twips * scale / kTwipsPerPixel));
}

inline int PixelsToTwips(int pixels, double scale) {
    return static_cast<int>(std::lround(pixels * kTwipsPerPixel / scale));
}

}  // namespace vek
