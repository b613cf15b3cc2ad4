// The layout the start-up takes: by the screen, by hand with Shift held, and the board's scale
// on a screen larger than every layout.
#include <gtest/gtest.h>

#include "repeater/app/CurrentLayoutChoice.h"

namespace vek {
namespace {

// Presses one button of `ManualRez`, or closes it when given none.
class Pressing final : public ManualLayoutPicker {
public:
    explicit Pressing(std::string button) : button_(std::move(button)) {}
    void WaitForChoice(ManualLayoutWindow& window) override {
        ++asked;
        if (button_.empty()) {
            window.Window().Close();
        } else {
            window.Window().Click(button_);
        }
    }
    int asked = 0;

private:
    std::string button_;
};

struct ChoiceCase {
    const char* name;
    ScreenSize screen;
    bool shift;
    const char* button;
    const char* layout;
    bool manual;
    double scale;
};

class CurrentLayoutChoiceTest : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(CurrentLayoutChoiceTest, Chooses) {
    const ChoiceCase& c = GetParam();
    Pressing picker(c.button);
    const TwipsRect work{0, 0, c.screen.width * 15, c.screen.height * 15};
    const LayoutDecision d = ChooseCurrentLayout(c.screen, work, c.shift, picker);
    ASSERT_NE(d.layout, nullptr);
    EXPECT_EQ(d.layout->name, c.layout);
    EXPECT_EQ(d.manualLayout, c.manual);
    EXPECT_DOUBLE_EQ(d.placement.scale, c.scale);
    EXPECT_EQ(picker.asked, c.shift ? 1 : 0);
    // Centred in the work area, at the board's scale.
    EXPECT_NEAR(d.placement.left * c.scale + d.layout->width * c.scale / 2, work.width / 2.0,
                c.scale);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CurrentLayoutChoiceTest,
    ::testing::Values(
        ChoiceCase{"ByTheScreen", {1366, 768}, false, "", "RepeatVek1360x768", false, 1},
        ChoiceCase{"FourKScaledUp", {3840, 2160}, false, "", "RepeatVek1920x1080", false, 2},
        // A height between the brackets takes the smallest layout, which is then scaled up to
        // fill the screen: the board keeps its proportions at about twice its size.
        ChoiceCase{"InBetweenScaledUp",
                   {1920, 1000},
                   false,
                   "",
                   "RepeatVek640x480",
                   false,
                   1000.0 / 480.0},
        ChoiceCase{"ByHandAtItsOwnSize",
                   {1920, 1080},
                   true,
                   "cmdNormal(3)",
                   "RepeatVek1280x1024",
                   true,
                   1},
        ChoiceCase{"ByHandOnAFourKScreenStaysSmall",
                   {3840, 2160},
                   true,
                   "cmdWide(5)",
                   "RepeatVek1920x1080",
                   true,
                   1},
        ChoiceCase{"AutomaticIsStillByHand",
                   {1600, 900},
                   true,
                   "cmdAutomatic",
                   "RepeatVek1440x900",
                   true,
                   1},
        ChoiceCase{"ClosedCountsAsAutomatic", {1024, 768}, true, "", "RepeatVek1024x768", true, 1}),
    [](const auto& param) { return param.param.name; });

}  // namespace
}  // namespace vek
