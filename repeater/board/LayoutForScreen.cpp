// Which layout a screen size gets (the bracket table), and the board's scale on large screens.
#include "repeater/board/LayoutForScreen.h"

#include <algorithm>
#include <cmath>

#include "base/Twips.h"

namespace vek {

namespace {

constexpr std::string_view k640x480 = "RepeatVek640x480";
constexpr std::string_view k1024x600 = "RepeatVek1024x600";

// One height bracket of a width row; `top` 0 means no upper limit.
struct Bracket {
    int bottom;
    int top;
    std::string_view layout;
};

std::string_view FirstMatch(int height, std::initializer_list<Bracket> brackets) {
    for (const Bracket& b : brackets) {
        if (height >= b.bottom && (b.top == 0 || height <= b.top)) return b.layout;
    }
    return k640x480;
}

}  // namespace

std::string_view LayoutForScreen(int w, int h) {
    if (w <= 799) return k640x480;
    if (w <= 1023) return FirstMatch(h, {{570, 0, "RepeatVek800x600"}});
    if (w <= 1279) return FirstMatch(h, {{570, 737, k1024x600}, {738, 0, "RepeatVek1024x768"}});
    if (w <= 1359) {
        return FirstMatch(h, {{570, 737, k1024x600},
                              {738, 993, "RepeatVek1280x768"},
                              {994, 0, "RepeatVek1280x1024"}});
    }
    if (w <= 1439) {
        return FirstMatch(h, {{570, 737, k1024x600},
                              {738, 993, "RepeatVek1360x768"},
                              {994, 0, "RepeatVek1280x1024"}});
    }
    if (w <= 1679) {
        return FirstMatch(h, {{570, 737, k1024x600},
                              {738, 869, "RepeatVek1360x768"},
                              {870, 0, "RepeatVek1440x900"}});
    }
    // From 994 to 1019 pixels high none of these brackets matches.
    if (w <= 1919) {
        return FirstMatch(h, {{570, 737, k1024x600},
                              {738, 869, "RepeatVek1280x768"},
                              {870, 993, "RepeatVek1440x900"},
                              {1020, 0, "RepeatVek1680x1050"}});
    }
    return FirstMatch(h, {{570, 737, k1024x600},
                          {738, 869, "RepeatVek1280x768"},
                          {870, 993, "RepeatVek1440x900"},
                          {1020, 1049, "RepeatVek1680x1050"},
                          {1050, 0, "RepeatVek1920x1080"}});
}

BoardPlacement BoardScaleFor(const TwipsRect& workArea, const LayoutTableEntry& layout,
                             bool manual) {
    // Against the screen the layout was drawn for, so a screen twice as large in both
    // directions draws every pixel of the design as two.
    const double across = static_cast<double>(workArea.width) /
                          static_cast<double>(layout.screenWidth * kTwipsPerPixel);
    const double down = static_cast<double>(workArea.height) /
                        static_cast<double>(layout.screenHeight * kTwipsPerPixel);
    const double fill = std::min(across, down);
    const double scale = manual || fill <= 1 ? 1.0 : fill;
    const auto centred = [scale](int start, int room, int size) {
        const double screenTwips = start + (room - size * scale) / 2;
        return static_cast<int>(std::lround(screenTwips / scale));
    };
    return {scale, centred(workArea.left, workArea.width, layout.width),
            centred(workArea.top, workArea.height, layout.height)};
}

}  // namespace vek
