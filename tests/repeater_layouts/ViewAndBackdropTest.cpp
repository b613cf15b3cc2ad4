// The back view on the board, and the black backdrop with its splash.
#include <gtest/gtest.h>

#include <map>

#include "repeater/board/BackView.h"
#include "repeater/board/Backdrop.h"
#include "repeater/board/LayoutTable.h"
#include "tests/support/BoardFixture.h"

namespace vek::test {
namespace {

class BackViewTest : public BoardTest {
protected:
    // Each element's left and top under its name; a name seen twice keeps its last position.
    std::map<std::string, std::pair<int, int>> Places() const {
        std::map<std::string, std::pair<int, int>> places;
        for (int id = 0; id < layout.ElementCount(); ++id) {
            const Element e = layout.ElementAt(id);
            places[e.Name()] = {e.Left(), e.Top()};
        }
        return places;
    }

    void Toggle(Form* setupWindow = nullptr) {
        // Turns the fixture board with its touch lamp state; a setup window, when given, gets its
        // view button caption turned as well.
        ToggleView(Board(), state.Touch.Lamps, setupWindow);
    }

    // The setup window's own view button is all the toggle touches there.
    Form setup{FormDef{
        .name = "frmSoundGamePad",
        .elements = {{.name = "cmdView", .kind = ElementKind::Button, .caption = "Front"}}}};
};

TEST_F(BackViewTest, TwoTogglesBringEveryElementBack) {
    // Positions before any toggle, the baseline for both checks.
    const auto before = Places();
    Toggle(&setup);
    EXPECT_FALSE(Board().FrontView());
    EXPECT_EQ(E("cmdView").Caption(), "Back");
    EXPECT_EQ(setup.Element("cmdView").Caption(), "Back");
    const auto back = Places();
    // In the back view each mirrored pair trades left positions while tops stay; elements outside
    // the pairs, such as lblMins and imgLogo, do not move.
    for (const auto& [left, right] : kMirroredPairs) {
        const std::string l(left), r(right);
        EXPECT_EQ(back.at(l).first, before.at(r).first) << l;
        EXPECT_EQ(back.at(r).first, before.at(l).first) << r;
        EXPECT_EQ(back.at(l).second, before.at(l).second) << l;  // tops stay
    }
    EXPECT_EQ(back.at("lblMins"), before.at("lblMins"));
    EXPECT_EQ(back.at("imgLogo"), before.at("imgLogo"));

    // A second toggle must restore every position exactly and return both captions to "Front".
    Toggle(&setup);
    EXPECT_TRUE(Board().FrontView());
    EXPECT_EQ(E("cmdView").Caption(), "Front");
    EXPECT_EQ(setup.Element("cmdView").Caption(), "Front");
    EXPECT_EQ(Places(), before);
}

TEST_F(BackViewTest, EveryLayoutTurnsAndTurnsBack) {
    for (const auto& info : LayoutTable()) {
        // A form and board are built per layout, sharing the fixture's state and services, so
        // turning is checked on every table layout, not only 1024x768.
        Form other(*LayoutFormByName(info.name), {&clock, &assets});
        RepeaterBoard board(other, state, {sounds, lamps, pump, loader, pictures, rest, assets});
        const Element leftLamp = other.Element("imgTouchLeft");
        const int start = leftLamp.Left();
        ToggleView(board, state.Touch.Lamps);
        // After one toggle the left lamp lies right of the right lamp; after the second it is back
        // at its start.
        EXPECT_GT(leftLamp.Left(), other.Element("imgTouchRight").Left()) << info.name;
        ToggleView(board, state.Touch.Lamps);
        EXPECT_EQ(leftLamp.Left(), start) << info.name;
    }
}

TEST_F(BackViewTest, LeftTouchInBackViewLightsThePictureOnTheRightFromTheReversedSet) {
    Toggle();
    // A left touch after turning: the left lamp element, now on the right, takes the reversed left
    // picture, while the right element shows the left no-touch asset.
    Board().ShowTouchLamps(0x01, 255);
    const Element left = E("imgTouchLeft");
    EXPECT_GT(left.Left(), E("imgTouchRight").Left());
    EXPECT_EQ(left.Picture(), AssetPicture(BoardAssets::kTouchLeftReversed));
    EXPECT_EQ(E("imgTouchRight").Picture(), AssetPicture(BoardAssets::kNoTouchLeft));
}

TEST_F(BackViewTest, TurningReShowsTheLampsWithTheNewSetAndKeepsOffTarget) {
    // The board's picture slots, the reference for what each lamp should show.
    const LampPictures& p = Board().LampPictureSlots();
    Board().ShowTouchLamps(0x01 | 0x04, 255);  // left valid, right off-target
    // Turning while lamps are lit redraws them from the back set: the valid left touch becomes
    // BackLeftValid, and the off-target picture on the right is kept.
    Toggle();
    EXPECT_EQ(E("imgTouchLeft").Picture(), p.BackLeftValid);
    EXPECT_EQ(E("imgTouchRight").Picture(), p.OffTarget);

    Board().ShowTouchLamps(0x08, 255);  // right valid, left idle
    // Turning back with the right touch lit shows the front set; turning again gives the left
    // element the back no-touch picture, which is the right-hand no-touch asset.
    Toggle();
    EXPECT_EQ(E("imgTouchLeft").Picture(), p.FrontLeftNoTouch);
    EXPECT_EQ(E("imgTouchRight").Picture(), p.FrontRightValid);
    Toggle();
    EXPECT_EQ(E("imgTouchLeft").Picture(), p.BackLeftNoTouch);
    EXPECT_EQ(E("imgTouchLeft").Picture(), AssetPicture(BoardAssets::kNoTouchRight));
}

TEST(Backdrop, BlackBorderlessWindowThatTakesNoInput) {
    Backdrop backdrop;
    const Form& w = backdrop.Window();
    EXPECT_EQ(w.Name(), "frmBackground");
    EXPECT_EQ(w.BackColour(), kBlack);
    EXPECT_EQ(w.BorderStyle(), BorderStyle::None);
    EXPECT_FALSE(w.TakesInput());
    EXPECT_FALSE(w.Design().showInTaskbar);
    EXPECT_FALSE(w.Design().movable);
    // With no assets the splash element has an empty picture, while the design still names
    // "splash" for both splash elements.
    EXPECT_EQ(w.Element("imgSplash1").Picture(), Picture());  // no assets given
    EXPECT_EQ(w.Design().elements[0].picture, "splash");
    EXPECT_EQ(w.Design().elements[1].picture, "splash");
}

TEST(Backdrop, StaysAtTheBackOnLoadActivationClickAndEveryTick) {
    ManualClock clock;
    Backdrop backdrop({&clock, nullptr});
    Form& w = backdrop.Window();
    int sentBack = 0;
    // Counts only z-order changes that send the window back; the request made on load comes before
    // this subscription, so it is not counted.
    w.Subscribe([&](const Change& c) {
        if (c.property == Property::ZOrder && w.LastZOrderRequest() == ZOrderRequest::SendToBack) {
            ++sentBack;
        }
    });
    EXPECT_EQ(w.LastZOrderRequest(), ZOrderRequest::SendToBack);  // on load
    // One millisecond short of the period nothing fires; the next gives the first tick, and two
    // more periods make 3 in all.
    clock.Advance(Backdrop::kSendToBackMs - 1);
    EXPECT_EQ(sentBack, 0);
    clock.Advance(1);
    EXPECT_EQ(sentBack, 1);
    clock.Advance(2 * Backdrop::kSendToBackMs);
    EXPECT_EQ(sentBack, 3);
    // Bringing the window forward and then activating or clicking it sends it to the back each
    // time.
    w.BringToFront();
    w.Activate();
    EXPECT_EQ(w.LastZOrderRequest(), ZOrderRequest::SendToBack);
    w.BringToFront();
    EventArgs click;
    w.Raise(Event::Click, click);
    EXPECT_EQ(w.LastZOrderRequest(), ZOrderRequest::SendToBack);
}

TEST(Backdrop, CoversTheWorkAreaWithTheSplashZoomedAndCentredUntilStartUpEnds) {
    Backdrop backdrop;
    Form& w = backdrop.Window();
    const TwipsRect work{0, 450, 28800, 15750};  // 1920 x 1050 pixels under a panel
    // Cover shows the window placed and sized exactly on the work area.
    backdrop.Cover(work);
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(w.Left(), 0);
    EXPECT_EQ(w.Top(), 450);
    EXPECT_EQ(w.Width(), 28800);
    EXPECT_EQ(w.Height(), 15750);

    backdrop.ShowSplash(work);
    const Element splash = w.Element("imgSplash1");
    EXPECT_TRUE(splash.Visible());
    // The height decides: 15750 / 9000 = 1.75.
    EXPECT_EQ(splash.Width(), 21000);
    EXPECT_EQ(splash.Height(), 15750);
    EXPECT_EQ(splash.Left(), 3900);
    EXPECT_EQ(splash.Top(), 0);
    EXPECT_FALSE(w.Element("imgSplash2").Visible());

    // A tall area: the width decides.
    backdrop.ShowSplash({0, 0, 9000, 20000});
    EXPECT_EQ(splash.Width(), 9000);
    EXPECT_EQ(splash.Height(), 6750);
    EXPECT_EQ(splash.Top(), (20000 - 6750) / 2);

    // Hiding turns off both splash elements.
    backdrop.HideSplash();
    EXPECT_FALSE(splash.Visible());
    EXPECT_FALSE(w.Element("imgSplash2").Visible());
}

}  // namespace
}  // namespace vek::test
