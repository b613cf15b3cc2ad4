// Lengths on windows: twips and pixels.
#pragma once

#include <cmath>

namespace vek {

inline constexpr int kTwipsPerPixel = 15;

// Pixels for `twips` at `scale` (1 draws the design at 15 twips to a pixel).
inline int TwipsToPixels(int twips, double scale) {
    return static_cast<int>(std::lround(twips * scale / kTwipsPerPixel));
}

inline int PixelsToTwips(int pixels, double scale) {
    return static_cast<int>(std::lround(pixels * kTwipsPerPixel / scale));
}

}  // namespace vek
