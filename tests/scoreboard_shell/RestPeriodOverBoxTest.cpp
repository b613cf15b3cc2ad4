// The scoreboard's rest window: the countdown texts, its place over the live box in both window
// sets, following the box on the manual clock, the front rule and the keys it swallows.
#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "base/ByteSource.h"
#include "base/Scheduler.h"
#include "form/Form.h"
#include "link/BoutDecoder.h"
#include "link/BoutState.h"
#include "link/BoutStateDispatcher.h"
#include "link/WireMessages.h"
#include "scoreboard/shell/LiveBox.h"
#include "scoreboard/shell/LiveBoxLayout.h"
#include "scoreboard/shell/RestPeriodOverBox.h"

namespace vek {
namespace {

constexpr int kRestWidth = 2265;
constexpr int kRestHeight = 1365;

// A large-screen sheet window carrying its own box at `boxLeft`, `boxTop`.
FormDef SheetWindow(const char* name, int boxLeft, int boxTop) {
    return {
        .name = name, .width = 20205, .height = 10485, .elements = {LiveBoxFrame(boxLeft, boxTop)}};
}

// Where the window goes, worked out by hand: the box's middle, 450 twips lower, with a half
// twip going to the even neighbour.
int Even(double twips) {
    const double down = std::floor(twips);
    if (twips - down != 0.5) return static_cast<int>(std::lround(twips));
    const int d = static_cast<int>(down);
    return d % 2 == 0 ? d : d + 1;
}
int LeftOver(int hostLeft, int boxLeft) {
    return Even(hostLeft + boxLeft + (kLiveBoxWidth - kRestWidth) / 2.0);
}
int TopOver(int hostTop, int boxTop) {
    return Even(hostTop + 450 + boxTop + (kLiveBoxHeight - kRestHeight) / 2.0);
}

class RestOverBoxTest : public ::testing::Test {
protected:
    ManualClock clock;
    BoutState state;
    Form loRez{LoRezLiveBoxLayout(), {&clock}};
    Form pool8{SheetWindow("frmPool8_720", 13200, 600), {&clock}};
    Form table8{SheetWindow("frmDE8_720", 7215, 7200), {&clock}};
    LiveBox box{pool8, state, LiveBoxPictures{}};
};

TEST_F(RestOverBoxTest, CountsDownAndHidesAtTheEnd) {
    ScoreboardRestPeriod rest(box, false, {&clock});
    EXPECT_FALSE(rest.Visible());
    EXPECT_EQ(rest.Text(), "60");
    // A first "0:00" never shows the window.
    rest.ApplyRestText(kRestPeriodOver);
    EXPECT_FALSE(rest.Visible());
    for (const char* text : {"1:00", "0:59", "0:30", "0:01"}) {
        rest.ApplyRestText(text);
        EXPECT_TRUE(rest.Visible()) << text;
        EXPECT_EQ(rest.Text(), text);
    }
    rest.ApplyRestText(kRestPeriodOver);
    EXPECT_FALSE(rest.Visible());
    EXPECT_EQ(rest.Text(), "0:01");
    rest.ApplyRestText("1:00");
    rest.Hide();  // the live box's reset
    EXPECT_FALSE(rest.Visible());
}

// The wire's rest texts come through the dispatcher as the decoder shortens them.
TEST_F(RestOverBoxTest, TakesTheRestMessagesFromTheDispatcher) {
    ScoreboardRestPeriod rest(box, false, {&clock});
    BoutStateDispatcher dispatcher(state);
    dispatcher.AddListener(rest);
    const std::vector<std::pair<const char*, const char*>> sequence{
        {"01:00", "1:00"}, {"00:59", "0:59"}, {"00:01", "0:01"}};
    for (const auto& [wire, shown] : sequence) {
        MemoryByteSource source(EncodeRestPeriod(wire));
        DecodeBoutStream(source, dispatcher);
        EXPECT_TRUE(rest.Visible()) << wire;
        EXPECT_EQ(rest.Text(), shown);
    }
    MemoryByteSource over(EncodeRestPeriod("00:00"));
    DecodeBoutStream(over, dispatcher);
    EXPECT_FALSE(rest.Visible());
}

// The large-screen set places the window on activation from the position the timer last read:
// the screen's corner before its first tick.
TEST_F(RestOverBoxTest, LargeScreenActivationUsesThePositionTheTimerRead) {
    pool8.Move(1500, 900, pool8.Width(), pool8.Height());
    ScoreboardRestPeriod rest(box, false, {&clock});
    const Form& w = rest.Window();
    rest.ApplyRestText("1:00");
    rest.Window().Activate();
    EXPECT_EQ(w.Left(), LeftOver(0, 13200));
    EXPECT_EQ(w.Top(), TopOver(0, 600));

    clock.Advance(250);
    EXPECT_EQ(w.Left(), LeftOver(1500, 13200));
    EXPECT_EQ(w.Top(), TopOver(900, 600));

    // The window moves on; the next activation still uses the last reading until a tick.
    pool8.Move(3000, 1200, pool8.Width(), pool8.Height());
    rest.Window().Activate();
    EXPECT_EQ(w.Left(), LeftOver(1500, 13200));
    EXPECT_EQ(w.Top(), TopOver(900, 600));
    clock.Advance(250);
    EXPECT_EQ(w.Left(), LeftOver(3000, 13200));
    EXPECT_EQ(w.Top(), TopOver(1200, 600));
}

// The low-resolution set reads `frmRepeater_LoRez` itself on activation.
TEST_F(RestOverBoxTest, LowResolutionActivationReadsTheBoxWindowAtOnce) {
    box.SetWindow(loRez);
    loRez.Move(6015, 4500, loRez.Width(), loRez.Height());
    ScoreboardRestPeriod rest(box, true, {&clock});
    rest.ApplyRestText("0:45");
    rest.Window().Activate();
    EXPECT_EQ(rest.Window().Left(), LeftOver(6015, kLoRezBoxLeft));
    EXPECT_EQ(rest.Window().Top(), TopOver(4500, kLoRezBoxTop));
}

// Unlike the repeater's window, this one follows a move of either coordinate, and does so while
// hidden; it also follows the box to the next sheet window.
TEST_F(RestOverBoxTest, FollowsTheBoxOnEveryTickVisibleOrNot) {
    ScoreboardRestPeriod rest(box, false, {&clock});
    const Form& w = rest.Window();
    ASSERT_FALSE(rest.Visible());
    clock.Advance(250);
    EXPECT_EQ(w.Left(), LeftOver(0, 13200));
    EXPECT_EQ(w.Top(), TopOver(0, 600));

    pool8.Move(735, 0, pool8.Width(), pool8.Height());  // sideways only
    clock.Advance(249);
    EXPECT_EQ(w.Left(), LeftOver(0, 13200));
    clock.Advance(1);
    EXPECT_EQ(w.Left(), LeftOver(735, 13200));
    EXPECT_EQ(w.Top(), TopOver(0, 600));

    table8.Move(300, 150, table8.Width(), table8.Height());
    box.SetWindow(table8);
    clock.Advance(250);
    EXPECT_EQ(w.Left(), LeftOver(300, 7215));
    EXPECT_EQ(w.Top(), TopOver(150, 7200));
}

// The timer compares with where it last put the window, so a window moved by other means stays
// there until the box moves.
TEST_F(RestOverBoxTest, MovesOnlyWhenTheBoxMoves) {
    ScoreboardRestPeriod rest(box, false, {&clock});
    Form& w = rest.Window();
    clock.Advance(250);
    w.Move(100, 100, w.Width(), w.Height());
    clock.Advance(1000);
    EXPECT_EQ(w.Left(), 100);
    EXPECT_EQ(w.Top(), 100);
    pool8.Move(0, 15, pool8.Width(), pool8.Height());
    clock.Advance(250);
    EXPECT_EQ(w.Left(), LeftOver(0, 13200));
    EXPECT_EQ(w.Top(), TopOver(15, 600));
}

TEST(RestOverBoxRounding, HalfTwipsGoToTheEvenNeighbour) {
    // The box is 5040 twips wide and the window 2265: the middle is always half a twip off.
    EXPECT_EQ(LeftOver(0, 60), 1448);   // 1447.5
    EXPECT_EQ(LeftOver(15, 60), 1462);  // 1462.5
    EXPECT_EQ(TopOver(0, 0), 1268);     // 1267.5
    EXPECT_EQ(TopOver(15, 0), 1282);    // 1282.5

    ManualClock clock;
    BoutState state;
    Form loRez{LoRezLiveBoxLayout(), {&clock}};
    LiveBox box{loRez, state, LiveBoxPictures{}};
    ScoreboardRestPeriod rest(box, true, {&clock});
    for (const int at : {0, 15, 30, 45}) {
        loRez.Move(at, at, loRez.Width(), loRez.Height());
        rest.Window().Activate();
        EXPECT_EQ(rest.Window().Left(), LeftOver(at, kLoRezBoxLeft)) << at;
        EXPECT_EQ(rest.Window().Top(), TopOver(at, kLoRezBoxTop)) << at;
    }
}

// A box window without `fraBox` leaves the rest window where it is.
TEST_F(RestOverBoxTest, AWindowWithoutTheBoxLeavesItInPlace) {
    Form bare{FormDef{.name = "frmTeam_720", .width = 20205, .height = 10485}, {&clock}};
    bare.Move(900, 900, bare.Width(), bare.Height());
    box.SetWindow(bare);
    ScoreboardRestPeriod rest(box, false, {&clock});
    rest.Window().Move(40, 50, kRestWidth, kRestHeight);
    rest.Window().Activate();
    clock.Advance(500);
    EXPECT_EQ(rest.Window().Left(), 40);
    EXPECT_EQ(rest.Window().Top(), 50);
}

TEST_F(RestOverBoxTest, SheetWindowsBringItToTheFrontOnlyWhileVisible) {
    ScoreboardRestPeriod rest(box, false, {&clock});
    rest.BringToFrontOnActivationOf(pool8);
    rest.BringToFrontOnActivationOf(loRez);
    pool8.Activate();
    loRez.Activate();
    EXPECT_EQ(rest.Window().LastZOrderRequest(), ZOrderRequest::None);

    rest.ApplyRestText("0:30");
    int requests = 0;
    rest.Window().Subscribe([&requests](const Change& change) {
        if (change.property == Property::ZOrder) ++requests;
    });
    pool8.Activate();
    EXPECT_EQ(requests, 1);
    loRez.Activate();
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(rest.Window().LastZOrderRequest(), ZOrderRequest::BringToFront);
    table8.Activate();  // not hooked: a low-resolution sheet window leaves it alone
    EXPECT_EQ(requests, 2);

    rest.ApplyRestText(kRestPeriodOver);
    pool8.Activate();
    EXPECT_EQ(requests, 2);
}

TEST_F(RestOverBoxTest, SwallowsEveryKey) {
    ScoreboardRestPeriod rest(box, false, {&clock});
    rest.ApplyRestText("0:10");
    Form& w = rest.Window();
    for (int key : {13, 27, int{'x'}, int{' '}, 115}) {
        EXPECT_EQ(w.KeyDown(key), 0) << key;
        EXPECT_EQ(w.KeyPress(key), 0) << key;
        EXPECT_EQ(w.KeyUp(key), 0) << key;
        EXPECT_EQ(w.KeyPress("lblRestTime", key), 0) << key;
    }
    EXPECT_TRUE(rest.Visible());
}

}  // namespace
}  // namespace vek
