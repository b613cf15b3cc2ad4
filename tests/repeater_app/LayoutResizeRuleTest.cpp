// The board window's resize rule: minimising drops the black backdrop, restoring brings back
// what was there, and nothing happens while starting up or for a layout chosen by hand.
#include <gtest/gtest.h>

#include "form/Form.h"
#include "repeater/app/LayoutResizeRule.h"

namespace vek {
namespace {

struct Step {
    WindowState state;
    int boxAfter;
};

struct ResizeCase {
    const char* name;
    bool startingUp;
    bool manual;
    int boxBefore;
    std::vector<Step> steps;
};

class LayoutResizeRuleTest : public ::testing::TestWithParam<ResizeCase> {};

TEST_P(LayoutResizeRuleTest, BoxFollowsTheWindowState) {
    const ResizeCase& c = GetParam();
    Form window(FormDef{.name = "frmSoundGamePad",
                        .elements = {{.name = "chkBlack", .kind = ElementKind::CheckBox}}});
    Element box = window.Element("chkBlack");
    box.SetValue(c.boxBefore);
    int clicks = 0;
    window.On("chkBlack", Event::Click, [&] { ++clicks; });

    LayoutResizeRule rule;
    int expectedClicks = 0;
    int shown = c.boxBefore;
    for (const Step& step : c.steps) {
        rule.OnResize(c.startingUp, c.manual, step.state, box);
        EXPECT_EQ(box.Value(), step.boxAfter);
        if (step.boxAfter != shown) ++expectedClicks;
        shown = step.boxAfter;
    }
    // Each change acted as the operator's click, so the backdrop and taskbar followed it.
    EXPECT_EQ(clicks, expectedClicks);
}

constexpr WindowState kMin = WindowState::Minimised;
constexpr WindowState kNormal = WindowState::Normal;

INSTANTIATE_TEST_SUITE_P(
    Cases, LayoutResizeRuleTest,
    ::testing::Values(
        ResizeCase{"MinimiseAndRestore", false, false, 1, {{kMin, 0}, {kNormal, 1}}},
        ResizeCase{
            "SeveralResizesWhileMinimised", false, false, 1, {{kMin, 0}, {kMin, 0}, {kNormal, 1}}},
        ResizeCase{"NoBackdropStaysOff", false, false, 0, {{kMin, 0}, {kNormal, 0}}},
        // A resize that is no restore must not bring back a backdrop switched off since.
        ResizeCase{"OperatorsChoiceAfterRestoreKept",
                   false,
                   false,
                   1,
                   {{kMin, 0}, {kNormal, 1}, {kNormal, 1}}},
        ResizeCase{"PlainResizeLeavesTheBox", false, false, 1, {{kNormal, 1}, {kNormal, 1}}},
        ResizeCase{"IgnoredWhileStartingUp", true, false, 1, {{kMin, 1}, {kNormal, 1}}},
        ResizeCase{"IgnoredForAManualLayout", false, true, 1, {{kMin, 1}, {kNormal, 1}}}),
    [](const auto& param) { return param.param.name; });

TEST(LayoutResizeRule, SwitchedOffWhileRestoredThenMinimisedStaysOff) {
    Form window(FormDef{.name = "frmSoundGamePad",
                        .elements = {{.name = "chkBlack", .kind = ElementKind::CheckBox}}});
    Element box = window.Element("chkBlack");
    box.SetValue(1);
    LayoutResizeRule rule;
    rule.OnResize(false, false, kMin, box);
    rule.OnResize(false, false, kNormal, box);
    box.SetValue(0);  // the operator unchecks "Black Background"
    rule.OnResize(false, false, kMin, box);
    EXPECT_EQ(rule.Remembered(), 0);
    rule.OnResize(false, false, kNormal, box);
    EXPECT_EQ(box.Value(), 0);
}

}  // namespace
}  // namespace vek
