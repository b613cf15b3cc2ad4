// The scoreboard's toast: its design, the delay before it shows, the auto-hide counted from the
// call, a second toast over the first, and dismissal by click and by Enter, on the manual clock.
#include <gtest/gtest.h>

#include "base/Scheduler.h"
#include "form/Form.h"
#include "scoreboard/shell/ToastWindow.h"

namespace vek {
namespace {

// The screen size in the units the window uses, 15 per pixel: 1920 × 15 = 28800 and 1080 × 15 =
// 16200.
constexpr int kScreenWidth = 28800;  // 1920 x 1080 pixels
constexpr int kScreenHeight = 16200;

// One manual clock and one toast shared by most tests. Time moves only through clock.Advance, so
// each visibility check happens at an exact millisecond counted from the ShowToast call.
class ToastTest : public ::testing::Test {
protected:
    ManualClock clock;
    // The clock is declared first, so it is constructed before the toast that takes its address;
    // reordering these members would hand the toast a clock that does not exist yet.
    ToastWindow toast{"VekScoreboard", kScreenWidth, kScreenHeight, {&clock}};

    Form& Window() { return toast.Window(); }
    // A timer element counts as running while it is enabled. The tests read this to tell an armed
    // delay or auto-hide from an idle one.
    bool Running(std::string_view timer) { return Window().Element(timer).Enabled(); }
};

TEST_F(ToastTest, DesignIsAHiddenFixedWindowCentredOnTheScreen) {
    const Form& w = toast.Window();
    EXPECT_EQ(w.Name(), "frmToastMessage");
    EXPECT_EQ(w.Caption(), "Message");
    EXPECT_FALSE(w.Visible());
    EXPECT_EQ(w.BackColour(), 0xC0C0FFu);
    EXPECT_EQ(w.BorderStyle(), BorderStyle::Fixed);
    EXPECT_TRUE(w.KeyPreview());
    EXPECT_FALSE(w.Design().controlBox);
    EXPECT_FALSE(w.Design().minButton);
    EXPECT_FALSE(w.Design().maxButton);
    EXPECT_FALSE(w.Design().movable);
    EXPECT_EQ(w.Width(), 4125);
    EXPECT_EQ(w.Height(), 1485);
    // Centring uses integer halves: (28800 - 4125) / 2 = 12337 and (16200 - 1485) / 2 = 7357.
    EXPECT_EQ(w.Left(), (kScreenWidth - 4125) / 2);
    EXPECT_EQ(w.Top(), (kScreenHeight - 1485) / 2);

    // The label fills the whole window at its origin, so a click anywhere on the toast lands on
    // the label.
    const Element label = w.Element("lblMessage");
    EXPECT_EQ(label.Left(), 0);
    EXPECT_EQ(label.Top(), 0);
    EXPECT_EQ(label.Width(), 4125);
    EXPECT_EQ(label.Height(), 1485);
    EXPECT_EQ(label.Font(), (Font{"Arial", 14.25, true}));
    EXPECT_EQ(label.Alignment(), Alignment::Centre);
    EXPECT_TRUE(label.Data().wordWrap);
    EXPECT_TRUE(label.Transparent());

    // At rest both timers keep their design intervals but are disabled, and nothing is scheduled
    // on the clock.
    EXPECT_EQ(w.Element("tmrDelay").Interval(), 1000);
    EXPECT_EQ(w.Element("tmrAutoHide").Interval(), 10000);
    EXPECT_FALSE(w.Element("tmrDelay").Enabled());
    EXPECT_FALSE(w.Element("tmrAutoHide").Enabled());
    EXPECT_EQ(clock.Pending(), 0u);
}

// Trace: the call at 0 arms the 1000 ms delay, which shows the window at 1000. The auto-hide
// counts from the call, not from the showing, so the window hides at 10000, 9000 ms after it
// appeared.
TEST_F(ToastTest, ShowsOneSecondAfterTheCallAndHidesTenSecondsAfterIt) {
    toast.ShowToast("Port in use: Selected strip can't be loaded", true, 0, "Port Conflict");
    EXPECT_FALSE(toast.Visible());
    EXPECT_EQ(toast.Message(), "Port in use: Selected strip can't be loaded");
    EXPECT_EQ(Window().Caption(), "Port Conflict");
    // An interval of 0 leaves the design's 10000 ms in place.
    EXPECT_EQ(Window().Element("tmrAutoHide").Interval(), 10000);

    clock.Advance(999);
    EXPECT_FALSE(toast.Visible());
    clock.Advance(1);
    EXPECT_TRUE(toast.Visible());
    EXPECT_FALSE(Running("tmrDelay"));
    EXPECT_TRUE(Running("tmrAutoHide"));

    // 1000 + 8999 = 9999 ms after the call, one millisecond before the hide falls due.
    clock.Advance(8999);
    EXPECT_TRUE(toast.Visible());
    clock.Advance(1);
    EXPECT_FALSE(toast.Visible());
    EXPECT_FALSE(Running("tmrAutoHide"));
    // Nothing runs on: the window stays hidden.
    EXPECT_EQ(clock.Pending(), 0u);
    // A further minute brings nothing back: no timer re-shows the window once the auto-hide has
    // run.
    clock.Advance(60000);
    EXPECT_FALSE(toast.Visible());
}

// With 3000 ms the window is up from 1000 to 3000, so it is visible at 2999 and hidden at 3000.
TEST_F(ToastTest, GivenIntervalCountsFromTheCall) {
    toast.ShowToast("Saved", true, 3000, "Note");
    EXPECT_EQ(Window().Element("tmrAutoHide").Interval(), 3000);
    clock.Advance(1000);
    EXPECT_TRUE(toast.Visible());
    // Two seconds on screen.
    clock.Advance(1999);
    EXPECT_TRUE(toast.Visible());
    clock.Advance(1);
    EXPECT_FALSE(toast.Visible());
}

TEST_F(ToastTest, AutoHideShorterThanTheDelayLeavesTheMessageUp) {
    // The auto-hide falls due while the window is still waiting; the delay then shows it.
    toast.ShowToast("Quick", true, 500, "");
    // At 500 the auto-hide fires while the window is still hidden and turns itself off. The delay
    // then shows the window at 1000, and nothing remains to hide it.
    clock.Advance(500);
    EXPECT_FALSE(toast.Visible());
    EXPECT_FALSE(Running("tmrAutoHide"));
    clock.Advance(500);
    EXPECT_TRUE(toast.Visible());
    clock.Advance(60000);
    EXPECT_TRUE(toast.Visible());
}

// The second call's empty title does not keep the first call's caption. It takes the application
// title given to the constructor instead.
TEST_F(ToastTest, EmptyTitleTakesTheApplicationTitle) {
    toast.ShowToast("One", true, 0, "Port Conflict");
    toast.ShowToast("Two", true, 0, "");
    EXPECT_EQ(Window().Caption(), "VekScoreboard");
    EXPECT_EQ(toast.Message(), "Two");
}

// Without auto-hide the message stays until the operator dismisses it, either way.
TEST_F(ToastTest, WithoutAutoHideOnlyAClickOrEnterHidesIt) {
    // Each dismissal is a captureless lambda stored as a plain function pointer. Both Enter ways
    // expect KeyPress to return 0.
    const struct {
        const char* how;
        void (*dismiss)(Form&);
    } ways[] = {
        {"click", [](Form& w) { w.Click("lblMessage"); }},
        {"Enter to the window", [](Form& w) { EXPECT_EQ(w.KeyPress(13), 0); }},
        {"Enter to the label", [](Form& w) { EXPECT_EQ(w.KeyPress("lblMessage", 13), 0); }},
    };
    // Every way gets its own clock and toast, so no state from an earlier dismissal carries into
    // the next pass.
    for (const auto& way : ways) {
        SCOPED_TRACE(way.how);
        ManualClock ownClock;
        ToastWindow t{"VekScoreboard", kScreenWidth, kScreenHeight, {&ownClock}};
        // With auto-hide off, the auto-hide timer is never enabled. Ten minutes (600000 ms) later
        // the window is still up.
        t.ShowToast("Stays", false, 0, "Title");
        EXPECT_FALSE(t.Window().Element("tmrAutoHide").Enabled());
        ownClock.Advance(600000);
        EXPECT_TRUE(t.Visible());
        way.dismiss(t.Window());
        EXPECT_FALSE(t.Visible());
        // After a dismissal nothing is left scheduled, so no timer can show or hide the window
        // later.
        EXPECT_EQ(ownClock.Pending(), 0u);
    }
}

// Both passes reuse the fixture's toast, so the second pass starts from the hidden state the first
// one left.
TEST_F(ToastTest, ClickOrEnterStopsTheAutoHide) {
    for (bool byClick : {true, false}) {
        SCOPED_TRACE(byClick ? "click" : "Enter");
        toast.ShowToast("Gone early", true, 0, "");
        // At 2000 the window has been up for 1000 ms, and the auto-hide is still due at 10000.
        clock.Advance(2000);
        ASSERT_TRUE(toast.Visible());
        if (byClick) {
            Window().Click("lblMessage");
        } else {
            // Enter goes to the window, not to the label; with KeyPreview set, the window handles
            // it.
            Window().KeyPress(13);
        }
        EXPECT_FALSE(toast.Visible());
        EXPECT_FALSE(Running("tmrAutoHide"));
        EXPECT_EQ(clock.Pending(), 0u);
    }
}

// Character codes other than 13 must neither dismiss nor change the text. KeyPress returns 0 for
// each of them, whether sent to the window or to the label.
TEST_F(ToastTest, OtherCharactersAndKeyPressesChangeNothing) {
    toast.ShowToast("Read me", true, 0, "");
    clock.Advance(1000);
    for (int character : {27, 32, int{'x'}, int{'q'}, 10, 8, 9}) {
        SCOPED_TRACE(character);
        EXPECT_EQ(Window().KeyPress(character), 0);
        EXPECT_EQ(Window().KeyPress("lblMessage", character), 0);
    }
    // Enter as a key press, not a typed character, does nothing either.
    Window().KeyDown(13);
    Window().KeyUp(13);
    EXPECT_TRUE(toast.Visible());
    EXPECT_EQ(toast.Message(), "Read me");
    // The untouched auto-hide still runs on schedule: 1000 + 8999 = 9999 visible, and 10000
    // hidden.
    clock.Advance(8999);
    EXPECT_TRUE(toast.Visible());
    clock.Advance(1);
    EXPECT_FALSE(toast.Visible());
}

// The second call at 5000 restarts the auto-hide from that moment. The hide moves from 10000 to
// 15000, so 5000 + 9999 is still visible.
TEST_F(ToastTest, SecondToastWhileShownReplacesTextAndCountsAfresh) {
    toast.ShowToast("First", true, 0, "One");
    clock.Advance(5000);
    ASSERT_TRUE(toast.Visible());
    toast.ShowToast("Second", true, 0, "Two");
    EXPECT_TRUE(toast.Visible());
    EXPECT_EQ(toast.Message(), "Second");
    EXPECT_EQ(Window().Caption(), "Two");
    // The first toast's hide at 10000 ms no longer applies: the same interval counts again.
    clock.Advance(9999);
    EXPECT_TRUE(toast.Visible());
    clock.Advance(1);
    EXPECT_FALSE(toast.Visible());
    EXPECT_EQ(clock.Pending(), 0u);
}

// The first toast is still waiting at 600 ms when the second call restarts the delay. The window
// therefore shows at 1600, not 1000, and hides at 10600, which is 10000 ms after the second call.
TEST_F(ToastTest, SecondToastWhileArmedRestartsTheDelay) {
    toast.ShowToast("First", false, 0, "One");
    clock.Advance(600);
    toast.ShowToast("Second", true, 0, "Two");
    clock.Advance(999);
    EXPECT_FALSE(toast.Visible());
    clock.Advance(1);
    EXPECT_TRUE(toast.Visible());
    EXPECT_EQ(toast.Message(), "Second");
    clock.Advance(9000);
    EXPECT_FALSE(toast.Visible());
}

// A dismissed toast leaves nothing behind that blocks the next call. The next call again waits the
// full delay.
TEST_F(ToastTest, ToastAfterADismissedOneShowsAgain) {
    toast.ShowToast("First", false, 0, "");
    clock.Advance(1000);
    Window().Click("lblMessage");
    toast.ShowToast("Again", false, 0, "");
    clock.Advance(999);
    EXPECT_FALSE(toast.Visible());
    clock.Advance(1);
    EXPECT_TRUE(toast.Visible());
    EXPECT_EQ(toast.Message(), "Again");
}

// Activation raises the window to topmost and requests the front of the z-order. It neither moves
// nor resizes the window.
TEST_F(ToastTest, ActivationMakesItTopMostInPlaceAndBringsItToTheFront) {
    toast.ShowToast("On top", true, 0, "");
    clock.Advance(1000);
    Form& w = Window();
    const int left = w.Left();
    const int top = w.Top();
    EXPECT_FALSE(w.TopMost());
    w.Activate();
    EXPECT_TRUE(w.TopMost());
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(w.LastZOrderRequest(), ZOrderRequest::BringToFront);
    EXPECT_EQ(w.Left(), left);
    EXPECT_EQ(w.Top(), top);
    EXPECT_EQ(w.Width(), 4125);
    EXPECT_EQ(w.Height(), 1485);
}

// A negative interval leaves the previous call's 2500 ms in place. Both calls happen at 0, so the
// window hides at 2500.
TEST_F(ToastTest, NegativeIntervalKeepsTheLastOne) {
    toast.ShowToast("First", true, 2500, "");
    toast.ShowToast("Second", true, -1, "");
    EXPECT_EQ(Window().Element("tmrAutoHide").Interval(), 2500);
    clock.Advance(2499);
    EXPECT_TRUE(toast.Visible());
    clock.Advance(1);
    EXPECT_FALSE(toast.Visible());
}

}  // namespace
}  // namespace vek
