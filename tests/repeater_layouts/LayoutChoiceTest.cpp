// The layout choice table, the manual choice and the board's scale on large screens.
#include <gtest/gtest.h>

#include <string>

#include "form/Form.h"
#include "repeater/board/LayoutForScreen.h"
#include "repeater/board/ManualLayoutWindow.h"

namespace vek {
namespace {

TEST(LayoutForScreen, ScreensGetTheirLayoutsByTheBracketTable) {
    struct Case {
        int w, h;
        const char* layout;
    };
    // Reading the edges off these cases: at height 768, width 1023 gives 800x600 and 1024 gives
    // 1024x768. On a 1920-wide screen, heights 994 to 1019 match no bracket and fall to 640x480,
    // while 1020 reaches 1680x1050. Screens above 1920x1080, such as 3840x2160, still get the
    // 1920x1080 layout.
    const Case cases[] = {
        // Common screens.
        {1366, 768, "RepeatVek1360x768"},
        {1600, 900, "RepeatVek1440x900"},
        {1920, 1200, "RepeatVek1920x1080"},
        {1280, 800, "RepeatVek1280x768"},
        {1024, 768, "RepeatVek1024x768"},
        {800, 480, "RepeatVek640x480"},
        {1440, 768, "RepeatVek1360x768"},
        {1680, 768, "RepeatVek1280x768"},
        {1920, 1080, "RepeatVek1920x1080"},
        {3840, 2160, "RepeatVek1920x1080"},
        {1280, 1024, "RepeatVek1280x1024"},
        {1024, 600, "RepeatVek1024x600"},
        {1680, 1050, "RepeatVek1680x1050"},
        // Heights between the brackets fall to the last resort.
        {1920, 1000, "RepeatVek640x480"},
        {1680, 1000, "RepeatVek640x480"},
        {1920, 569, "RepeatVek640x480"},
        // Width boundaries.
        {799, 2000, "RepeatVek640x480"},
        {800, 570, "RepeatVek800x600"},
        {800, 569, "RepeatVek640x480"},
        {1023, 768, "RepeatVek800x600"},
        {1024, 737, "RepeatVek1024x600"},
        {1024, 738, "RepeatVek1024x768"},
        {1279, 1024, "RepeatVek1024x768"},
        {1359, 994, "RepeatVek1280x1024"},
        {1360, 993, "RepeatVek1360x768"},
        {1439, 994, "RepeatVek1280x1024"},
        {1440, 869, "RepeatVek1360x768"},
        {1679, 870, "RepeatVek1440x900"},
        {1680, 869, "RepeatVek1280x768"},
        {1919, 1050, "RepeatVek1680x1050"},
        // Height boundaries.
        {1280, 737, "RepeatVek1024x600"},
        {1280, 738, "RepeatVek1280x768"},
        {1280, 993, "RepeatVek1280x768"},
        {1280, 994, "RepeatVek1280x1024"},
        {1920, 993, "RepeatVek1440x900"},
        {1920, 994, "RepeatVek640x480"},
        {1920, 1019, "RepeatVek640x480"},
        {1920, 1020, "RepeatVek1680x1050"},
        {1920, 1049, "RepeatVek1680x1050"},
        {1920, 1050, "RepeatVek1920x1080"},
        {1700, 1019, "RepeatVek640x480"},
        {1700, 1020, "RepeatVek1680x1050"},
    };
    for (const Case& c : cases) {
        // Every case shares this one assertion, so the streamed size names the screen that chose
        // wrongly.
        EXPECT_EQ(LayoutForScreen(c.w, c.h), c.layout) << c.w << " x " << c.h;
    }
}

// The sweep covers 286 widths by 110 heights, about 31,000 screens. Every name LayoutForScreen
// returns must have an entry, or FindLayoutEntry gives nullptr.
TEST(LayoutForScreen, EveryChosenLayoutIsInTheTable) {
    for (int w = 600; w <= 2600; w += 7) {
        for (int h = 400; h <= 1600; h += 11) {
            EXPECT_NE(FindLayoutEntry(LayoutForScreen(w, h)), nullptr);
        }
    }
}

TEST(ManualLayoutWindow, TheWindowOffersEveryLayoutByGroup) {
    ManualLayoutWindow manual({1920, 1080});
    Form& window = manual.Window();
    EXPECT_EQ(window.Name(), "ManualRez");
    EXPECT_EQ(window.Caption(), "Manual Resolution");
    EXPECT_EQ(window.Element("lblHeading").Caption(), "Choose Aspect Manually");
    EXPECT_EQ(window.Element("lblNormal").Caption(), "Normal");
    EXPECT_EQ(window.Element("lblWide").Caption(), "Wide");
    EXPECT_EQ(window.Element("cmdAutomatic").Caption(), "Automatic");
    // Collects a control array's captions in index order, the order they are compared in below.
    const auto captions = [&](const char* array) {
        std::vector<std::string> out;
        for (const Element& e : window.Array(array)) out.push_back(e.Caption());
        return out;
    };
    EXPECT_EQ(captions("cmdNormal"),
              (std::vector<std::string>{"640x480", "800x600", "1024x768", "1280x1024"}));
    // The wide group is not in size order: 1360x768 comes after 1680x1050, at index 4.
    EXPECT_EQ(captions("cmdWide"),
              (std::vector<std::string>{"1024x600", "1280x768", "1440x900", "1680x1050", "1360x768",
                                        "1920x1080"}));
}

TEST(ManualLayoutWindow, ASizeButtonChoosesThatSizeAndCloses) {
    ManualLayoutWindow manual({1920, 1080});
    manual.Show();
    EXPECT_FALSE(manual.ManualLayout());
    // Array indices start at zero, so cmdNormal(3) is the fourth button.
    manual.Window().Click("cmdNormal(3)");  // "1280x1024"
    EXPECT_TRUE(manual.ManualLayout());
    EXPECT_FALSE(manual.Window().Visible());
    // The chosen size replaces the measured 1920x1080, and the layout is the one named for that
    // size.
    EXPECT_EQ(manual.Size(), (ScreenSize{1280, 1024}));
    EXPECT_EQ(manual.Layout(), "RepeatVek1280x1024");

    // The choice is not bounded by the measured screen: a 1024x768 screen can still take the
    // 1360x768 layout.
    ManualLayoutWindow wide({1024, 768});
    wide.Show();
    wide.Window().Click("cmdWide(4)");  // "1360x768"
    EXPECT_EQ(wide.Layout(), "RepeatVek1360x768");
}

TEST(ManualLayoutWindow, AutomaticKeepsTheMeasuredSize) {
    ManualLayoutWindow manual({1600, 900});
    manual.Show();
    manual.Window().Click("cmdAutomatic");
    // ManualLayout reports that the window was answered, not that a size was picked, so it is true
    // for Automatic too.
    EXPECT_TRUE(manual.ManualLayout());
    EXPECT_FALSE(manual.Window().Visible());
    EXPECT_EQ(manual.Size(), (ScreenSize{1600, 900}));
    // With the measured size kept, the layout is what the bracket table gives for 1600x900.
    EXPECT_EQ(manual.Layout(), "RepeatVek1440x900");
}

TEST(ManualLayoutWindow, ClosingTheWindowCountsAsAutomatic) {
    ManualLayoutWindow manual({1366, 768});
    manual.Show();
    // Close returns true and counts as an answer; 1366x768 then gets 1360x768 from the table, as
    // Automatic would.
    EXPECT_TRUE(manual.Window().Close());
    EXPECT_TRUE(manual.ManualLayout());
    EXPECT_EQ(manual.Layout(), "RepeatVek1360x768");
}

TwipsRect WorkArea(int left, int top, int width, int height) {
    // Work areas are given in pixels and converted at 15 twips per pixel, so 3840 becomes 57600.
    return {left * 15, top * 15, width * 15, height * 15};
}

TEST(BoardScale, A4kWorkAreaDoublesThe1920x1080Layout) {
    const LayoutTableEntry& hd = *FindLayoutEntry("RepeatVek1920x1080");
    // With the third argument false the board may grow: 2160 rows over the layout's 1080 gives
    // 2.0, as the 1.5 below does for 1620.
    const BoardPlacement placed = BoardScaleFor(WorkArea(0, 0, 3840, 2160), hd, false);
    EXPECT_DOUBLE_EQ(placed.scale, 2.0);
    // Centred: the scaled window is 57330 x 30540 twips of the screen, 135 and 930 twips in;
    // the renderer doubles the window's own twips.
    EXPECT_EQ(placed.left, 68);
    // Offsets are stored before the renderer's scaling: 135 / 2 = 67.5 rounds to 68, and 930 / 2 =
    // 465.
    EXPECT_EQ(placed.top, 465);

    // With the third argument true, the same 4K area keeps the board at 1.0, centred as drawn.
    const BoardPlacement manual = BoardScaleFor(WorkArea(0, 0, 3840, 2160), hd, true);
    EXPECT_DOUBLE_EQ(manual.scale, 1.0);
    EXPECT_EQ(manual.left, 14468);  // (57600 - 28665) / 2, rounded
    EXPECT_EQ(manual.top, 8565);
}

TEST(BoardScale, ProportionsAreKeptAndSmallerAreasAreNotShrunk) {
    const LayoutTableEntry& hd = *FindLayoutEntry("RepeatVek1920x1080");
    // A wide area: the height decides.
    EXPECT_DOUBLE_EQ(BoardScaleFor(WorkArea(0, 0, 5120, 1620), hd, false).scale, 1.5);
    // The layout's own screen less a panel: drawn as designed, centred in the work area.
    const BoardPlacement own = BoardScaleFor(WorkArea(0, 30, 1920, 1050), hd, false);
    // The area starts 30 pixels (450 twips) down and is 1050 rows high. The scale stays 1.0, and
    // the board's 15270 twips fit in its 15750.
    EXPECT_DOUBLE_EQ(own.scale, 1.0);
    EXPECT_EQ(own.left, 68);  // (28800 - 28665) / 2, rounded
    // The area's top offset is added to the centring margin: 450 + 240 = 690.
    EXPECT_EQ(own.top, 450 + (15750 - 15270) / 2);
    // A screen of the layout's size exactly.
    const LayoutTableEntry& xga = *FindLayoutEntry("RepeatVek1024x768");
    // An exact fit gives 1.0, the edge between growing and staying as drawn.
    EXPECT_DOUBLE_EQ(BoardScaleFor(WorkArea(0, 0, 1024, 768), xga, false).scale, 1.0);
    // A work area offset on a second screen keeps its offset.
    const BoardPlacement second = BoardScaleFor(WorkArea(1920, 0, 3840, 2160), hd, false);
    // The second screen's 28800-twip offset is added before dividing by the scale of 2.0, so it
    // too is halved in the stored left.
    EXPECT_EQ(second.left, 14468);  // (28800 + 135) / 2, rounded
}

}  // namespace
}  // namespace vek
