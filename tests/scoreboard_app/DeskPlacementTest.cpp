// Where the desk's windows stand and how large they are drawn, on the screens a desk meets,
// with the windows this build has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "base/Twips.h"
#include "scoreboard/app/ScoreboardSheetLayouts.h"
#include "scoreboard/shell/DeskPlacement.h"
#include "scoreboard/shell/SheetWindows.h"

namespace vek {
namespace {

// A window with its frame, in pixels.
struct Outer {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool Meets(const Outer& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

Outer OuterOf(const WindowPlace& place, const DesignSize& design) {
    return {.left = place.left,
            .top = place.top,
            .right = place.left + TwipsToPixels(design.width, place.scale) + 2 * kFrameSidePixels,
            .bottom = place.top + TwipsToPixels(design.height, place.scale) + kFrameAbovePixels +
                      kFrameBelowPixels};
}

DeskDesign DesignOf(int width, int height, bool lowResolution) {
    const ScreenMeasures screen{.widthTwips = width * kTwipsPerPixel,
                                .heightTwips = height * kTwipsPerPixel};
    return DeskDesignFor(screen, lowResolution, ScoreboardSheetLayouts());
}

// The screens below 1360 pixels take the small windows with the live box in a window of its
// own, beside the sheet windows on a wide screen and above them on a tall one; the larger
// screens take the large windows, which carry the box. On every screen: every window on it,
// none over the control window or the live box window; each sheet window as large as the
// screen lets it be (a hundredth larger, it would leave the screen or meet the control window
// or the box); the box as large as the smallest sheet window, give or take a hundredth or two;
// the control window at the design's size until the screen is higher than 1080 pixels.
TEST(DeskPlacementTest, EveryWindowOnTheScreenAsLargeAsItCanBe) {
    struct Case {
        int width, height;
        bool lowResolution;
        LiveBoxPlace box;
        double control;
    };
    const Case cases[] = {
        {1024, 768, true, LiveBoxPlace::Above, 1},
        {1280, 720, true, LiveBoxPlace::Beside, 1},
        {1280, 1024, true, LiveBoxPlace::Above, 1},
        {1366, 768, true, LiveBoxPlace::Beside, 1},  // Shift held at start-up
        {1920, 1080, true, LiveBoxPlace::Beside, 1},
        {1366, 768, false, LiveBoxPlace::None, 1},
        {1920, 1080, false, LiveBoxPlace::None, 1},
        {2560, 1440, false, LiveBoxPlace::None, 1.33},
        {3840, 2160, false, LiveBoxPlace::None, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) +
                     (c.lowResolution ? " small windows" : " large windows"));
        const DeskDesign design = DesignOf(c.width, c.height, c.lowResolution);
        const DeskPlacement placement = PlaceDeskWindows(design);
        const Outer screen{.right = c.width, .bottom = c.height};
        const auto onScreen = [&screen](const Outer& o) {
            return o.left >= screen.left && o.top >= screen.top && o.right <= screen.right &&
                   o.bottom <= screen.bottom;
        };

        EXPECT_EQ(placement.boxPlace, c.box);
        EXPECT_EQ(placement.control, (WindowPlace{c.control, 0, 0}));
        const Outer control = OuterOf(placement.control, design.control);
        EXPECT_TRUE(onScreen(control));
        std::vector<Outer> others{control};
        if (design.liveBox) {
            const Outer box = OuterOf(placement.liveBox, *design.liveBox);
            EXPECT_TRUE(onScreen(box));
            EXPECT_FALSE(box.Meets(control));
            others.push_back(box);
            EXPECT_EQ(placement.BoxScale(), placement.liveBox.scale);
        }

        double smallest = 1e9;
        for (std::size_t k = 0; k < design.sheets.size(); ++k) {
            ASSERT_TRUE(design.sheets[k]) << "every sheet window of the set is built";
            const WindowPlace place = placement.sheets[k];
            smallest = std::min(smallest, place.scale);
            const Outer sheet = OuterOf(place, *design.sheets[k]);
            EXPECT_TRUE(onScreen(sheet)) << k;
            for (const Outer& other : others) EXPECT_FALSE(sheet.Meets(other)) << k;
            WindowPlace larger = place;
            larger.scale += 0.01;
            const Outer grown = OuterOf(larger, *design.sheets[k]);
            EXPECT_TRUE(!onScreen(grown) ||
                        std::any_of(others.begin(), others.end(),
                                    [&](const Outer& o) { return grown.Meets(o); }))
                << k << " could be larger than " << place.scale;
            if (!design.liveBox) {
                // One scale for the large windows: the box inside each and the rest window over
                // it line up in whichever is shown.
                EXPECT_EQ(place.scale, placement.sheets[0].scale) << k;
                EXPECT_EQ(placement.BoxScale(), place.scale);
            }
        }
        if (design.liveBox) {
            EXPECT_NEAR(placement.liveBox.scale, smallest, 0.02);
        }
    }
}

// On a 1280 x 1024 screen the small windows used to fill about half of it: the pool window and
// the live box now take the screen's height and most of its width between them.
TEST(DeskPlacementTest, TheSmallWindowsFillA1280By1024Screen) {
    const DeskDesign design = DesignOf(1280, 1024, true);
    const DeskPlacement placement = PlaceDeskWindows(design);
    const std::size_t pool = static_cast<std::size_t>(SheetSlot::Pool8);
    const Outer sheet = OuterOf(placement.sheets[pool], *design.sheets[pool]);
    const Outer box = OuterOf(placement.liveBox, *design.liveBox);
    EXPECT_GE(placement.sheets[pool].scale, 1.5);
    EXPECT_GE(placement.liveBox.scale, 1.5);
    EXPECT_GE(sheet.bottom, 1024 - 8);
    EXPECT_GE(box.right, 1280 - 8);
    EXPECT_GE(sheet.right - sheet.left, 1280 * 7 / 10);
}

// A screen that measures nothing, and a build without sheet windows, place what there is.
TEST(DeskPlacementTest, NoScreenOrNoSheetWindows) {
    DeskDesign design = DesignOf(0, 0, true);
    EXPECT_EQ(PlaceDeskWindows(design).control, WindowPlace{});
    EXPECT_EQ(PlaceDeskWindows(design).liveBox, WindowPlace{});

    design = DesignOf(1280, 1024, true);
    design.sheets = {};
    const DeskPlacement boxOnly = PlaceDeskWindows(design);
    EXPECT_EQ(boxOnly.boxPlace, LiveBoxPlace::Beside);
    EXPECT_GT(boxOnly.liveBox.scale, 2);
    EXPECT_LE(OuterOf(boxOnly.liveBox, *design.liveBox).right, 1280);

    design = DesignOf(1920, 1080, false);
    design.sheets = {};
    EXPECT_EQ(PlaceDeskWindows(design).BoxScale(), 1);
}

}  // namespace
}  // namespace vek
