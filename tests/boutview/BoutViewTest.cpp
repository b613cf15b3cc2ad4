// The bout view on a window of every bout element: the reset brings back the whole window and
// the whole state, whatever the bout did; two side swaps give back the window they turned.
#include "boutview/BoutView.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boutview/BoutElements.h"
#include "form/Form.h"
#include "tests/support/EveryNameAsked.h"

namespace vek {
namespace {

namespace El = BoutElement;

ElementDef Def(const char* name, ElementKind kind) {
    return {.name = name, .kind = kind, .width = 100, .height = 100};
}

// Every element a bout view sets, and nothing else.
FormDef BoutWindow() {
    FormDef window{.name = "frmBout", .width = 5040, .height = 3000};
    for (const char* name :
         {El::lblMins, El::lblColon, El::lblSecs, El::lblScoringDisarmed, El::lblScore_Left,
          El::lblScore_Right, El::lblMatchLeft, El::lblMatchRight, El::lblPriority_Left,
          El::lblPriority_Right, El::lblLeftName, El::lblRightName}) {
        window.elements.push_back(Def(name, ElementKind::Label));
    }
    for (const char* name :
         {El::shpLeft_Blocking, El::shpRight_Blocking, El::shpLeftSBC, El::shpRightSBC,
          El::shpNonCombat, El::shpCard_Left, El::shpCard_Right}) {
        window.elements.push_back(Def(name, ElementKind::Shape));
    }
    window.elements.push_back(Def(El::imgTouchLeft, ElementKind::Picture));
    window.elements.push_back(Def(El::imgTouchRight, ElementKind::Picture));
    return window;
}

// Every property the view sets, of every element, as one text.
std::string Look(const Form& window) {
    std::string look;
    for (int id = 0; id < window.ElementCount(); ++id) {
        const Element e = window.ElementAt(id);
        look += e.Name() + " '" + e.Caption() + "' fore " + std::to_string(e.ForeColour()) +
                " border " + std::to_string(e.BorderColour()) + " fill " +
                std::to_string(e.FillColour()) + (e.Visible() ? " shown " : " hidden ") +
                e.Picture().Path() + "\n";
    }
    return look;
}

StatusMessage Status(std::uint8_t byteA, std::uint8_t byteB, std::uint8_t left,
                     std::uint8_t right) {
    StatusMessage m;
    m.HeaderBytes = HeaderLength(2);
    m.ByteA = byteA;
    m.ByteB = byteB;
    m.ScoreLeft = left;
    m.ScoreRight = right;
    m.MatchLeft = 2;
    m.MatchRight = 3;
    return m;
}

ClockMessage Clock() {
    ClockMessage m;
    m.HeaderBytes = HeaderLength(4);
    m.Minutes = 0;
    m.Seconds = 7;
    m.Hundredths = 42;
    m.Period = 3;
    m.ScoringDisarmed = 1;
    m.NonCombat = 2;
    return m;
}

class BoutViewTest : public ::testing::TestWithParam<ClockVariant> {
protected:
    BoutLampPictures Pictures() const {
        return {.LitLeft = Picture("lit-left", 1, 1),
                .LitRight = Picture("lit-right", 1, 1),
                .UnlitLeft = unlitLeft,
                .UnlitRight = unlitRight,
                .OffTarget = Picture("off-target", 1, 1)};
    }

    // A view as a program starts it: reset before the first message.
    struct Started {
        explicit Started(ClockVariant clock, const Picture& left, const Picture& right)
            : view(window, state, clock) {
            view.Reset(left, right);
        }
        Form window{BoutWindow()};
        test::EveryNameAskedExists names{window};
        BoutState state;
        BoutView view;
    };

    Picture unlitLeft{"unlit-left", 1, 1};
    Picture unlitRight{"unlit-right", 1, 1};
};

TEST_P(BoutViewTest, AResetGivesBackTheWindowAndStateOfAFreshStart) {
    const Started fresh(GetParam(), unlitLeft, unlitRight);

    Started busy(GetParam(), unlitLeft, unlitRight);
    IdentityMessage identity;
    identity.MatchType = 7;
    StoreIdentity(busy.state, identity);
    busy.view.ShowMatchCounters(7);
    busy.window.Element(El::lblLeftName).SetCaption("Anna");
    busy.window.Element(El::lblRightName).SetCaption("Bea");
    busy.view.ApplyStatus(
        Status(StatusByteA::PriorityLeft | StatusByteA::LeftRed | StatusByteA::RightYellow,
               StatusByteB::SidesSwapped | StatusByteB::Bit7 | 2, 4, 5));
    busy.view.ApplyLamps(0xFF, Pictures());
    busy.view.ApplyClock(Clock());
    ASSERT_NE(Look(busy.window), Look(fresh.window));
    ASSERT_TRUE(busy.state.DisplaySwapped);

    busy.view.Reset(unlitLeft, unlitRight);
    // The names' captions are the owner's: they only come back to their sides.
    EXPECT_EQ(busy.window.Element(El::lblLeftName).Caption(), "Anna");
    busy.window.Element(El::lblLeftName).SetCaption("");
    busy.window.Element(El::lblRightName).SetCaption("");
    EXPECT_EQ(Look(busy.window), Look(fresh.window));

    BoutState expected = fresh.state;
    // What the reset leaves: the identity and the last team round.
    expected.Identity = busy.state.Identity;
    expected.Status.TeamRound = busy.state.Status.TeamRound;
    EXPECT_EQ(busy.state, expected);
    EXPECT_EQ(busy.view.CardLeft(), CardState::None);
    EXPECT_EQ(busy.view.CardRight(), CardState::None);
}

TEST_P(BoutViewTest, TwoSwapsGiveBackTheWindowTheyTurned) {
    Started started(GetParam(), unlitLeft, unlitRight);
    started.window.Element(El::lblLeftName).SetCaption("Anna");
    started.view.ApplyStatus(
        Status(StatusByteA::LeftYellow | StatusByteA::RightRed | StatusByteA::ClockWhite, 0, 1, 9));
    started.view.ApplyLamps(LampFlags::LeftValid, Pictures());
    const std::string before = Look(started.window);

    started.view.SwapSides();
    EXPECT_EQ(started.window.Element(El::lblRightName).Caption(), "Anna");
    EXPECT_EQ(started.window.Element(El::lblScore_Left).Caption(), "9");
    EXPECT_EQ(started.view.CardLeft(), CardState::Red);
    // Lamps stay where they are.
    EXPECT_EQ(started.window.Element(El::imgTouchLeft).Picture().Path(), "lit-left");
    started.view.SwapSides();
    EXPECT_FALSE(started.state.DisplaySwapped);
    // The priorities are written again by the status message that turns the view.
    started.view.ApplyStatus(
        Status(StatusByteA::LeftYellow | StatusByteA::RightRed | StatusByteA::ClockWhite, 0, 1, 9));
    EXPECT_EQ(Look(started.window), before);
}

INSTANTIATE_TEST_SUITE_P(BothClocks, BoutViewTest,
                         ::testing::Values(ClockVariant::Repeater, ClockVariant::Scoreboard));

}  // namespace
}  // namespace vek
