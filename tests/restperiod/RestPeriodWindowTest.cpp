// The repeater's rest window: first place, topmost, the move rule of its timer and the keys
// it swallows.
#include <gtest/gtest.h>

#include "base/Scheduler.h"
#include "form/Form.h"
#include "restperiod/RestPeriodWindow.h"

namespace vek {
namespace {

class RestWindowTest : public ::testing::Test {
protected:
    ManualClock clock;
    Form host{FormDef{.name = "RepeatVek1024x768", .width = 15240, .height = 11040}};
    RestPeriodWindow rest{host, 20000, 12000, {&clock}};

    // Where the window sits when centred on the host.
    int CentredLeft() const { return host.Left() + (host.Width() - 5400) / 2; }
    int CentredTop() const { return host.Top() + (host.Height() - 5055 + 1) / 2; }
};

TEST_F(RestWindowTest, StartsHiddenTopmostInTheCentreOfTheScreen) {
    const Form& w = rest.Window();
    EXPECT_FALSE(w.Visible());
    EXPECT_TRUE(w.TopMost());
    EXPECT_EQ(w.Caption(), "Rest Period");
    EXPECT_EQ(w.Width(), 5400);
    EXPECT_EQ(w.Height(), 5055);
    EXPECT_EQ(w.Left(), (20000 - 5400) / 2);
    EXPECT_EQ(w.Top(), (12000 - 5055) / 2);
    EXPECT_FALSE(w.Design().controlBox);
    EXPECT_EQ(rest.Text(), "");
    EXPECT_EQ(w.Element("Label1").Caption(), "Rest Period");
}

TEST_F(RestWindowTest, FollowsTheHostOnlyWhenBothCoordinatesDiffer) {
    rest.Show();
    clock.Advance(250);
    EXPECT_EQ(rest.Window().Left(), CentredLeft());
    EXPECT_EQ(rest.Window().Top(), CentredTop());

    // Sideways only: the window stays until the host also moves up or down.
    host.Move(host.Left() + 900, host.Top(), host.Width(), host.Height());
    const int leftBefore = rest.Window().Left();
    clock.Advance(1000);
    EXPECT_EQ(rest.Window().Left(), leftBefore);
    host.Move(host.Left(), host.Top() + 300, host.Width(), host.Height());
    clock.Advance(249);
    EXPECT_EQ(rest.Window().Left(), leftBefore);
    clock.Advance(1);
    EXPECT_EQ(rest.Window().Left(), CentredLeft());
    EXPECT_EQ(rest.Window().Top(), CentredTop());
}

TEST_F(RestWindowTest, HiddenWindowStaysWhereItIs) {
    host.Move(3000, 2000, host.Width(), host.Height());
    const int left = rest.Window().Left();
    const int top = rest.Window().Top();
    clock.Advance(2000);
    EXPECT_EQ(rest.Window().Left(), left);
    EXPECT_EQ(rest.Window().Top(), top);
    rest.Show();
    clock.Advance(250);
    EXPECT_EQ(rest.Window().Left(), CentredLeft());
}

TEST_F(RestWindowTest, SwallowsEveryKey) {
    rest.Show();
    Form& w = rest.Window();
    for (int key : {13, 27, int{'x'}, int{' '}, 115}) {
        EXPECT_EQ(w.KeyDown(key), 0) << key;
        EXPECT_EQ(w.KeyPress(key), 0) << key;
        EXPECT_EQ(w.KeyUp(key), 0) << key;
        EXPECT_EQ(w.KeyPress("lblSecondsGoneBy", key), 0) << key;
    }
    EXPECT_TRUE(w.Visible());
}

TEST(RestPeriodLayout, BothProgramsHaveTheirDesign) {
    const FormDef repeater = RestPeriodLayout(RestPeriodVariant::Repeater);
    const FormDef scoreboard = RestPeriodLayout(RestPeriodVariant::Scoreboard);
    Form r(repeater);
    Form s(scoreboard);
    EXPECT_EQ(r.Element("lblSecondsGoneBy").ForeColour(), 0x0000FFu);
    EXPECT_EQ(r.Element("tmrMoved").Interval(), 250);
    EXPECT_EQ(s.Element("lblRestTime").Caption(), "60");
    EXPECT_EQ(s.Element("tmrMoved").Interval(), 250);
    EXPECT_EQ(s.Width(), 2265);
    EXPECT_FALSE(scoreboard.movable);
}

}  // namespace
}  // namespace vek
