// The live bout box: lamp bytes, the side swap before a status message's values, match
// counters, clock, cards, priority, non-combativity, the disarmed banner, the reset, and the box
// placed in `frmRepeater_LoRez` and in another window.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "form/Form.h"
#include "link/BoutState.h"
#include "link/WireMessages.h"
#include "scoreboard/shell/LiveBox.h"
#include "scoreboard/shell/LiveBoxLayout.h"
#include "tests/support/EveryNameAsked.h"

namespace vek {
namespace {

using namespace LiveBoxColours;

StatusMessage Status(std::uint8_t byteA, std::uint8_t byteB, std::uint8_t scoreLeft = 0,
                     std::uint8_t scoreRight = 0, std::uint8_t matchLeft = 0,
                     std::uint8_t matchRight = 0) {
    StatusMessage m;
    m.HeaderBytes = HeaderLength(2);
    m.ByteA = byteA;
    m.ByteB = byteB;
    m.ScoreLeft = scoreLeft;
    m.ScoreRight = scoreRight;
    m.MatchLeft = matchLeft;
    m.MatchRight = matchRight;
    return m;
}

ClockMessage Clock(std::uint8_t minutes, std::uint8_t seconds, std::uint8_t hundredths = 0,
                   std::uint8_t disarmed = 0, std::uint8_t nonCombat = 0) {
    ClockMessage m;
    m.HeaderBytes = HeaderLength(4);
    m.Minutes = minutes;
    m.Seconds = seconds;
    m.Hundredths = hundredths;
    m.Period = 1;
    m.ScoringDisarmed = disarmed;
    m.NonCombat = nonCombat;
    return m;
}

IdentityMessage Identity(std::uint8_t matchType, const char* left, const char* right) {
    IdentityMessage m;
    m.HeaderBytes = HeaderLength(1);
    m.MatchType = matchType;
    m.Left.Name = left;
    m.Right.Name = right;
    return m;
}

constexpr std::uint8_t kWhiteClock = StatusByteA::ClockWhite;

class RecordingTeam : public TeamRoundListener {
public:
    void ShowTeamRound(std::int16_t round) override {
        log.push_back("round " + std::to_string(round));
    }
    void ShowTeamScores(std::string_view left, std::string_view right) override {
        log.push_back("scores " + std::string(left) + "-" + std::string(right));
    }
    std::vector<std::string> log;
};

class RecordingWindows : public LiveBoxResetListener {
public:
    void HideSheetWindow() override { log.push_back("sheet"); }
    void HideRestPeriodWindow() override { log.push_back("rest"); }
    std::vector<std::string> log;
};

PictureAssets LampAssets() {
    PictureAssets assets;
    for (std::string_view name : {LiveBoxAssets::kLitLeft, LiveBoxAssets::kLitRight,
                                  LiveBoxAssets::kUnlitLeft, LiveBoxAssets::kUnlitRight,
                                  LiveBoxAssets::kLitOffTarget, LiveBoxAssets::kUnlitOffTarget}) {
        assets.Register(name, Picture(std::string(name), 16, 9));
    }
    return assets;
}

class LiveBoxTest : public ::testing::Test {
protected:
    PictureAssets assets = LampAssets();
    LiveBoxPictures pictures = StockLiveBoxPictures(assets);
    Form window{LoRezLiveBoxLayout(), {.assets = &assets}};
    // The box asks its window only for names it has.
    test::EveryNameAskedExists namesAsked{window};
    BoutState state;
    RecordingTeam team;
    RecordingWindows windows;
    LiveBox box{window, state, pictures, &team, &windows};

    Element E(std::string_view name) const { return window.Element(name); }
    std::string Caption(std::string_view name) const { return E(name).Caption(); }
};

// --- Lamps ---------------------------------------------------------------------------------

struct LampCase {
    const char* what;
    std::uint8_t lamps;
    Picture LiveBoxPictures::*left;
    Colour leftName;
    Picture LiveBoxPictures::*right;
    Colour rightName;
};

TEST_F(LiveBoxTest, LampByteSetsPicturesAndNameColoursOfBothSides) {
    using P = LiveBoxPictures;
    const LampCase cases[] = {
        {"nothing", 0, &P::UnlitLeft, kIdleBoxName, &P::UnlitRight, kIdleBoxName},
        {"left valid", LampFlags::LeftValid, &P::LitLeft, kLitName, &P::UnlitRight, kIdleBoxName},
        {"left valid and off-target (valid wins)", LampFlags::LeftValid | LampFlags::LeftOffTarget,
         &P::LitLeft, kLitName, &P::UnlitRight, kIdleBoxName},
        {"left off-target", LampFlags::LeftOffTarget, &P::LitOffTarget, kLitName, &P::UnlitRight,
         kIdleBoxName},
        {"right valid", LampFlags::RightValid, &P::UnlitLeft, kIdleBoxName, &P::LitRight, kLitName},
        {"right valid and off-target", LampFlags::RightValid | LampFlags::RightOffTarget,
         &P::UnlitLeft, kIdleBoxName, &P::LitRight, kLitName},
        {"right off-target", LampFlags::RightOffTarget, &P::UnlitLeft, kIdleBoxName,
         &P::LitOffTarget, kLitName},
        {"both valid", LampFlags::LeftValid | LampFlags::RightValid, &P::LitLeft, kLitName,
         &P::LitRight, kLitName},
    };
    for (const LampCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case starts from the other extreme, so a side left alone shows up.
        box.ApplyLiveLamps(0xFF);
        box.ApplyLiveLamps(c.lamps);
        EXPECT_EQ(E("imgTouchLeft").Picture(), pictures.*c.left);
        EXPECT_EQ(E("lblLeftName").ForeColour(), c.leftName);
        EXPECT_EQ(E("imgTouchRight").Picture(), pictures.*c.right);
        EXPECT_EQ(E("lblRightName").ForeColour(), c.rightName);
        EXPECT_EQ(state.Touch.TouchLamps, c.lamps);
        EXPECT_EQ(state.Touch.Lamps, UnpackLamps(c.lamps));
    }
}

TEST_F(LiveBoxTest, LampByteSetsBlockingAndSideBarsSideBySide) {
    box.ApplyLiveLamps(LampFlags::LeftBlocking | LampFlags::RightSBC);
    EXPECT_EQ(E("shpLeft_Blocking").FillColour(), kYellow);
    EXPECT_EQ(E("shpRight_Blocking").FillColour(), kBlockingOff);
    EXPECT_EQ(E("shpLeftSBC").FillColour(), kOff);
    EXPECT_EQ(E("shpRightSBC").FillColour(), kWhite);

    box.ApplyLiveLamps(LampFlags::RightBlocking | LampFlags::LeftSBC);
    EXPECT_EQ(E("shpLeft_Blocking").FillColour(), kBlockingOff);
    EXPECT_EQ(E("shpRight_Blocking").FillColour(), kYellow);
    EXPECT_EQ(E("shpLeftSBC").FillColour(), kWhite);
    EXPECT_EQ(E("shpRightSBC").FillColour(), kOff);
}

// --- Status --------------------------------------------------------------------------------

TEST_F(LiveBoxTest, StatusWritesClockColourPriorityCardsScoresAndCounters) {
    box.ApplyLiveStatus(Status(StatusByteA::PriorityLeft | StatusByteA::LeftYellow |
                                   StatusByteA::RightYellow | StatusByteA::RightRed,
                               0, 4, 11, 2, 1));
    for (const char* name : {"lblMins", "lblColon", "lblSecs"}) {
        EXPECT_EQ(E(name).ForeColour(), kYellow) << name;
    }
    EXPECT_EQ(E("lblPriority_Left").ForeColour(), kCyan);
    EXPECT_EQ(E("lblPriority_Right").ForeColour(), kOff);
    EXPECT_EQ(E("shpCard_Left").BorderColour(), kYellow);
    EXPECT_EQ(E("shpCard_Right").BorderColour(), kRed);  // both bits: red
    EXPECT_EQ(Caption("lblScore_Left"), "4");
    EXPECT_EQ(Caption("lblScore_Right"), "11");
    EXPECT_EQ(Caption("lblMatchLeft"), "2");
    EXPECT_EQ(Caption("lblMatchRight"), "1");

    box.ApplyLiveStatus(Status(kWhiteClock | StatusByteA::PriorityRight, 0, 255, 0));
    for (const char* name : {"lblMins", "lblColon", "lblSecs"}) {
        EXPECT_EQ(E(name).ForeColour(), kWhite) << name;
    }
    EXPECT_EQ(E("lblPriority_Left").ForeColour(), kOff);
    EXPECT_EQ(E("lblPriority_Right").ForeColour(), kCyan);
    EXPECT_EQ(E("shpCard_Left").BorderColour(), kOff);
    EXPECT_EQ(E("shpCard_Right").BorderColour(), kOff);
    EXPECT_EQ(Caption("lblScore_Left"), "255");
}

TEST_F(LiveBoxTest, SwapRunsBeforeTheMessagesOwnValuesAreWritten) {
    box.ApplyLiveIdentity(Identity(5, "LEFT Anna", "RIGHT Bea"));
    box.ApplyLiveStatus(Status(kWhiteClock | StatusByteA::LeftRed, 0, 3, 1, 1, 0));
    ASSERT_EQ(box.CardLeft(), CardState::Red);

    // The scoring machine now shows the sides exchanged: its left fencer is Bea.
    box.ApplyLiveStatus(Status(kWhiteClock | StatusByteA::RightRed | StatusByteA::PriorityLeft,
                               StatusByteB::SidesSwapped, 1, 3, 0, 1));
    EXPECT_TRUE(state.DisplaySwapped);
    EXPECT_EQ(Caption("lblLeftName"), "RIGHT Bea");
    EXPECT_EQ(Caption("lblRightName"), "LEFT Anna");
    // The message's values land on the sides it names, over the exchanged ones.
    EXPECT_EQ(Caption("lblScore_Left"), "1");
    EXPECT_EQ(Caption("lblScore_Right"), "3");
    EXPECT_EQ(Caption("lblMatchLeft"), "0");
    EXPECT_EQ(Caption("lblMatchRight"), "1");
    EXPECT_EQ(box.CardLeft(), CardState::None);
    EXPECT_EQ(box.CardRight(), CardState::Red);
    EXPECT_EQ(E("shpCard_Left").BorderColour(), kOff);
    EXPECT_EQ(E("shpCard_Right").BorderColour(), kRed);
    EXPECT_EQ(E("lblPriority_Left").ForeColour(), kCyan);

    // A second swapped message does not turn the box again.
    box.ApplyLiveStatus(Status(kWhiteClock, StatusByteB::SidesSwapped, 1, 3));
    EXPECT_TRUE(state.DisplaySwapped);
    EXPECT_EQ(Caption("lblLeftName"), "RIGHT Bea");
}

TEST_F(LiveBoxTest, SwapExchangesScoresCountersCardsAndNamesButNotLampsOrNameColours) {
    box.ApplyLiveIdentity(Identity(0, "Anna", "Bea"));
    box.ApplyLiveStatus(Status(kWhiteClock | StatusByteA::LeftYellow | StatusByteA::PriorityLeft |
                                   StatusByteA::PriorityRight,
                               0, 5, 2, 3, 4));
    box.ApplyLiveLamps(LampFlags::LeftValid | LampFlags::LeftBlocking);

    box.SwapLiveBoxSides();
    EXPECT_TRUE(state.DisplaySwapped);
    EXPECT_EQ(Caption("lblScore_Left"), "2");
    EXPECT_EQ(Caption("lblScore_Right"), "5");
    EXPECT_EQ(Caption("lblMatchLeft"), "4");
    EXPECT_EQ(Caption("lblMatchRight"), "3");
    EXPECT_EQ(Caption("lblLeftName"), "Bea");
    EXPECT_EQ(Caption("lblRightName"), "Anna");
    EXPECT_EQ(E("shpCard_Left").BorderColour(), kOff);
    EXPECT_EQ(E("shpCard_Right").BorderColour(), kYellow);
    EXPECT_EQ(E("lblPriority_Left").ForeColour(), kOff);
    EXPECT_EQ(E("lblPriority_Right").ForeColour(), kOff);
    // Lamps, bars and name colours stay with the side of the box.
    EXPECT_EQ(E("imgTouchLeft").Picture(), pictures.LitLeft);
    EXPECT_EQ(E("lblLeftName").ForeColour(), kLitName);
    EXPECT_EQ(E("lblRightName").ForeColour(), kIdleBoxName);
    EXPECT_EQ(E("shpLeft_Blocking").FillColour(), kYellow);

    box.SwapLiveBoxSides();
    EXPECT_FALSE(state.DisplaySwapped);
    EXPECT_EQ(Caption("lblScore_Left"), "5");
    EXPECT_EQ(Caption("lblLeftName"), "Anna");
    EXPECT_EQ(E("shpCard_Left").BorderColour(), kYellow);
}

TEST_F(LiveBoxTest, TeamRoundAndTeamScoresGoToTheListener) {
    // Round 3 in bits 2 to 5 of byte B.
    const std::uint8_t round3 = 3 << StatusByteB::TeamRoundShift;
    box.ApplyLiveStatus(Status(kWhiteClock, round3, 7, 9));
    EXPECT_EQ(team.log, (std::vector<std::string>{"round 3"}));

    for (std::uint8_t matchType : {5, 6}) {
        team.log.clear();
        box.ApplyLiveIdentity(Identity(matchType, "A", "B"));
        box.ApplyLiveStatus(Status(kWhiteClock, round3, 7, 9));
        EXPECT_EQ(team.log, (std::vector<std::string>{"round 3", "scores 7-9"})) << +matchType;
    }
    team.log.clear();
    box.ApplyLiveIdentity(Identity(7, "A", "B"));
    box.ApplyLiveStatus(Status(kWhiteClock, round3, 7, 9));
    EXPECT_EQ(team.log, (std::vector<std::string>{"round 3"}));
}

TEST_F(LiveBoxTest, WorksWithoutListeners) {
    LiveBox bare{window, state, pictures};
    box.ApplyLiveIdentity(Identity(5, "A", "B"));
    bare.ApplyLiveStatus(Status(kWhiteClock, 0, 2, 1));
    bare.ResetLiveBox();
    EXPECT_EQ(Caption("lblScore_Left"), "0");
}

// --- Identity ------------------------------------------------------------------------------

TEST_F(LiveBoxTest, MatchCountersAreShownOnlyForMatchTypesFiveAndSeven) {
    for (int matchType : {0, 1, 4, 5, 6, 7, 8, 255}) {
        box.ApplyLiveIdentity(Identity(static_cast<std::uint8_t>(matchType), "Anna", "Bea"));
        const bool shown = matchType == 5 || matchType == 7;
        EXPECT_EQ(E("lblMatchLeft").Visible(), shown) << matchType;
        EXPECT_EQ(E("lblMatchRight").Visible(), shown) << matchType;
    }
    EXPECT_EQ(Caption("lblLeftName"), "Anna");
    EXPECT_EQ(Caption("lblRightName"), "Bea");
}

// --- Clock ---------------------------------------------------------------------------------

TEST_F(LiveBoxTest, ClockShowsTheScoreboardFormOfTheClockText) {
    struct Case {
        std::uint8_t minutes, seconds, hundredths;
        const char* mins;
        const char* colon;
        const char* secs;
    };
    const Case cases[] = {
        {1, 5, 37, "1", ":", "05"},  {2, 59, 0, "2", ":", "59"},
        {0, 10, 99, "0", ":", "10"}, {0, 7, 5, "7", ".", "5"},  // never padded on the scoreboard
        {0, 9, 0, "9", ".", "0"},    {0, 0, 0, "0", ":", "00"},
    };
    for (const Case& c : cases) {
        box.ApplyLiveClock(Clock(c.minutes, c.seconds, c.hundredths));
        SCOPED_TRACE(std::to_string(c.minutes) + ":" + std::to_string(c.seconds));
        EXPECT_EQ(Caption("lblMins"), c.mins);
        EXPECT_EQ(Caption("lblColon"), c.colon);
        EXPECT_EQ(Caption("lblSecs"), c.secs);
    }
    box.ApplyLiveClock(Clock(1, 5, 37));
    EXPECT_EQ(state.Clock.Hundredths, 0);
}

TEST_F(LiveBoxTest, ScoringDisarmedBannerFollowsEveryClockMessage) {
    EXPECT_FALSE(E("lblScoringDisarmed").Visible());
    box.ApplyLiveClock(Clock(3, 0, 0, 1));
    EXPECT_TRUE(E("lblScoringDisarmed").Visible());
    EXPECT_EQ(Caption("lblScoringDisarmed"), "Scoring Disarmed");
    box.ApplyLiveClock(Clock(3, 0, 0, 0));
    EXPECT_FALSE(E("lblScoringDisarmed").Visible());
}

TEST_F(LiveBoxTest, NonCombativityColoursItsMarkAndIgnoresUnknownValues) {
    box.ApplyLiveClock(Clock(3, 0, 0, 0, 1));
    EXPECT_EQ(E("shpNonCombat").BorderColour(), kYellow);
    box.ApplyLiveClock(Clock(3, 0, 0, 0, 2));
    EXPECT_EQ(E("shpNonCombat").BorderColour(), kRed);
    box.ApplyLiveClock(Clock(3, 0, 0, 0, 3));
    EXPECT_EQ(E("shpNonCombat").BorderColour(), kRed);
    EXPECT_EQ(state.Clock.NonCombat, CardState::Red);
    box.ApplyLiveClock(Clock(3, 0, 0, 0, 0));
    EXPECT_EQ(E("shpNonCombat").BorderColour(), kOff);

    // A message cut short before its non-combativity byte leaves the mark alone.
    box.ApplyLiveClock(Clock(3, 0, 0, 0, 2));
    ClockMessage shortMessage = Clock(2, 0);
    shortMessage.HeaderBytes = ClockMessage::kNonCombatOffset;
    box.ApplyLiveClock(shortMessage);
    EXPECT_EQ(E("shpNonCombat").BorderColour(), kRed);
    EXPECT_EQ(Caption("lblMins"), "2");
}

// --- Reset ---------------------------------------------------------------------------------

TEST_F(LiveBoxTest, ResetBringsABusyBoxBackToItsIdleLook) {
    window.Element("fraBox").SetCaption("Vek-TV Strip #12");
    state.PicturePathDecided = true;
    box.ApplyLiveIdentity(Identity(5, "Anna", "Bea"));
    box.ApplyLiveStatus(
        Status(StatusByteA::PriorityLeft | StatusByteA::LeftRed | StatusByteA::RightYellow,
               StatusByteB::SidesSwapped | StatusByteB::Bit7 | 2, 9, 8, 1, 2));
    box.ApplyLiveLamps(0xFF);
    box.ApplyLiveClock(Clock(0, 4, 50, 1, 2));
    ASSERT_TRUE(state.DisplaySwapped);

    box.ResetLiveBox();

    EXPECT_FALSE(E("lblMatchLeft").Visible());
    EXPECT_FALSE(E("lblMatchRight").Visible());
    for (const char* name : {"lblMins", "lblColon", "lblSecs"}) {
        EXPECT_EQ(E(name).ForeColour(), kWhite) << name;
    }
    EXPECT_EQ(Caption("lblMins"), "3");
    EXPECT_EQ(Caption("lblColon"), ":");
    EXPECT_EQ(Caption("lblSecs"), "00");
    EXPECT_EQ(E("lblPriority_Left").ForeColour(), kOff);
    EXPECT_EQ(E("lblPriority_Right").ForeColour(), kOff);
    EXPECT_EQ(E("shpCard_Left").BorderColour(), kOff);
    EXPECT_EQ(E("shpCard_Right").BorderColour(), kOff);
    EXPECT_EQ(box.CardLeft(), CardState::None);
    EXPECT_EQ(box.CardRight(), CardState::None);
    for (const char* name : {"lblLeftName", "lblRightName"}) {
        EXPECT_EQ(Caption(name), "") << name;
        EXPECT_EQ(E(name).ForeColour(), kIdleBoxName) << name;
    }
    for (const char* name : {"lblScore_Left", "lblScore_Right", "lblMatchLeft", "lblMatchRight"}) {
        EXPECT_EQ(Caption(name), "0") << name;
    }
    EXPECT_EQ(E("imgTouchLeft").Picture(), pictures.UnlitLeft);
    EXPECT_EQ(E("imgTouchRight").Picture(), pictures.UnlitRight);
    EXPECT_EQ(E("shpLeft_Blocking").FillColour(), kBlockingOff);
    EXPECT_EQ(E("shpRight_Blocking").FillColour(), kBlockingOff);
    EXPECT_EQ(E("shpLeftSBC").FillColour(), kOff);
    EXPECT_EQ(E("shpRightSBC").FillColour(), kOff);
    EXPECT_FALSE(E("lblScoringDisarmed").Visible());
    EXPECT_EQ(E("shpNonCombat").BorderColour(), kOff);
    // The caption belongs to the connection code.
    EXPECT_EQ(Caption("fraBox"), "Vek-TV Strip #12");
    EXPECT_EQ(windows.log, (std::vector<std::string>{"sheet", "rest"}));

    EXPECT_FALSE(state.DisplaySwapped);
    EXPECT_FALSE(state.Status.SidesSwapped);
    EXPECT_FALSE(state.Status.ByteBBit7);
    EXPECT_TRUE(state.Status.ClockWhite);
    EXPECT_FALSE(state.Status.PriorityLeft);
    EXPECT_EQ(state.Status.CardLeft, CardState::None);
    EXPECT_EQ(state.Status.CardRight, CardState::None);
    EXPECT_EQ(state.Status.FormatPeriods, 1);
    EXPECT_EQ(state.Touch.TouchLamps, 0);
    EXPECT_EQ(state.Touch.Lamps, LampState{});
    EXPECT_EQ(state.Clock.Minutes, 3);
    EXPECT_EQ(state.Clock.Seconds, 0);
    EXPECT_EQ(state.Clock.Hundredths, 0);
    EXPECT_EQ(state.Clock.Period, 1);
    EXPECT_FALSE(state.Clock.ScoringDisarmed);
    EXPECT_EQ(state.Clock.NonCombat, CardState::None);
    EXPECT_FALSE(state.PicturePathDecided);
    // Not part of the box's reset: the team sheet still reads the bout's kind.
    EXPECT_EQ(state.Identity.MatchType, 5);
}

TEST_F(LiveBoxTest, AfterAResetASwappedMessageTurnsTheBoxAgain) {
    box.ApplyLiveIdentity(Identity(0, "Anna", "Bea"));
    box.ApplyLiveStatus(Status(kWhiteClock, StatusByteB::SidesSwapped, 1, 2));
    box.ResetLiveBox();
    EXPECT_FALSE(state.DisplaySwapped);

    box.ApplyLiveIdentity(Identity(0, "Cleo", "Dora"));
    box.ApplyLiveStatus(Status(kWhiteClock, StatusByteB::SidesSwapped, 1, 2));
    EXPECT_TRUE(state.DisplaySwapped);
    EXPECT_EQ(Caption("lblLeftName"), "Dora");
    EXPECT_EQ(Caption("lblScore_Left"), "1");
}

// --- The box in its windows ----------------------------------------------------------------

constexpr const char* kBoxElements[] = {
    "lblLeftName",       "lblRightName",     "imgTouchLeft",
    "imgTouchRight",     "lblScore_Left",    "lblScore_Right",
    "lblMatchLeft",      "lblMatchRight",    "lblMins",
    "lblColon",          "lblSecs",          "lblPriority_Left",
    "lblPriority_Right", "shpCard_Left",     "shpCard_Right",
    "shpNonCombat",      "shpLeft_Blocking", "shpRight_Blocking",
    "shpLeftSBC",        "shpRightSBC",      "lblScoringDisarmed",
};

TEST_F(LiveBoxTest, LoRezWindowHoldsTheBoxInItsDesignLook) {
    EXPECT_EQ(window.Name(), "frmRepeater_LoRez");
    EXPECT_EQ(window.Caption(), "Scoreboard");
    EXPECT_TRUE(window.KeyPreview());
    EXPECT_EQ(window.BackColour(), kBlack);

    const Element frame = E("fraBox");
    ASSERT_TRUE(frame.Exists());
    EXPECT_EQ(frame.Kind(), ElementKind::Frame);
    EXPECT_EQ(frame.Caption(), "Remote Vek-TV");
    EXPECT_EQ(frame.ForeColour(), kWhite);
    EXPECT_EQ(frame.BackColour(), kBlack);
    EXPECT_EQ(frame.Left(), kLoRezBoxLeft);
    EXPECT_EQ(frame.Top(), kLoRezBoxTop);
    EXPECT_LE(frame.Left() + frame.Width(), window.Width());
    EXPECT_LE(frame.Top() + frame.Height(), window.Height());

    for (const char* name : kBoxElements) {
        const Element e = E(name);
        ASSERT_TRUE(e.Exists()) << name;
        EXPECT_EQ(e.Parent().Id(), frame.Id()) << name;
        // Inside the frame.
        EXPECT_GE(e.Left(), 0) << name;
        EXPECT_GE(e.Top(), 0) << name;
        EXPECT_LE(e.Left() + e.Width(), frame.Width()) << name;
        EXPECT_LE(e.Top() + e.Height(), frame.Height()) << name;
    }

    EXPECT_EQ(Caption("lblLeftName"), "");
    EXPECT_EQ(E("lblLeftName").ForeColour(), kDesignName);
    EXPECT_EQ(E("imgTouchLeft").Picture(), pictures.UnlitLeft);
    EXPECT_EQ(E("imgTouchRight").Picture(), pictures.UnlitRight);
    EXPECT_TRUE(E("imgTouchLeft").Stretch());
    EXPECT_EQ(Caption("lblScore_Left"), "0");
    EXPECT_EQ(E("lblScore_Left").ForeColour(), kRed);
    EXPECT_EQ(E("lblScore_Left").BackColour(), kBlack);
    EXPECT_EQ(E("lblScore_Right").ForeColour(), kGreen);
    EXPECT_FALSE(E("lblMatchLeft").Visible());
    EXPECT_EQ(Caption("lblMins"), "3");
    EXPECT_EQ(Caption("lblColon"), ":");
    EXPECT_EQ(Caption("lblSecs"), "00");
    EXPECT_EQ(Caption("lblPriority_Left"), "Priority");
    EXPECT_EQ(E("lblPriority_Left").ForeColour(), kOff);
    EXPECT_EQ(E("shpCard_Left").BorderColour(), kOff);
    EXPECT_GT(E("shpCard_Left").BorderWidth(), 1);
    EXPECT_EQ(E("shpNonCombat").Data().shape, ShapeKind::RoundedRectangle);
    EXPECT_EQ(E("shpLeft_Blocking").FillColour(), kBlockingOff);
    EXPECT_EQ(E("shpLeftSBC").FillColour(), kOff);
    EXPECT_EQ(Caption("lblScoringDisarmed"), "Scoring Disarmed");
    EXPECT_EQ(E("lblScoringDisarmed").ForeColour(), kYellow);
    EXPECT_FALSE(E("lblScoringDisarmed").Visible());
}

TEST_F(LiveBoxTest, BoxPlacedInASheetWindowAtAnOffsetIsDrivenTheSameWay) {
    FormDef sheetDef{.name = "frmPool8_720",
                     .width = 15360,
                     .height = 10800,
                     .elements = {
                         {.name = "lblScore_Left_Sheet", .kind = ElementKind::Label},
                         LiveBoxFrame(9000, 7200),
                     }};
    Form sheet{sheetDef, {.assets = &assets}};
    const Element frame = sheet.Element("fraBox");
    ASSERT_TRUE(frame.Exists());
    EXPECT_EQ(frame.Left(), 9000);
    EXPECT_EQ(frame.Top(), 7200);
    EXPECT_EQ(frame.Width(), kLiveBoxWidth);
    EXPECT_EQ(frame.Height(), kLiveBoxHeight);

    // The same places inside the frame as in the low-resolution window.
    for (const char* name : kBoxElements) {
        const Element e = sheet.Element(name);
        ASSERT_TRUE(e.Exists()) << name;
        EXPECT_EQ(e.Left(), E(name).Left()) << name;
        EXPECT_EQ(e.Top(), E(name).Top()) << name;
        EXPECT_EQ(e.FormLeft(), 9000 + e.Left()) << name;
        EXPECT_EQ(e.FormTop(), 7200 + e.Top()) << name;
    }

    // The loader moves the box onto the sheet window: the low-resolution window stays as it was.
    box.SetWindow(sheet);
    box.ApplyLiveStatus(Status(kWhiteClock, 0, 6, 2));
    box.ApplyLiveLamps(LampFlags::RightValid);
    EXPECT_EQ(sheet.Element("lblScore_Left").Caption(), "6");
    EXPECT_EQ(sheet.Element("imgTouchRight").Picture(), pictures.LitRight);
    EXPECT_EQ(sheet.Element("lblScore_Left_Sheet").Caption(), "");
    EXPECT_EQ(Caption("lblScore_Left"), "0");
    EXPECT_EQ(E("imgTouchRight").Picture(), pictures.UnlitRight);
}

TEST_F(LiveBoxTest, AWindowWithoutTheBoxIsLeftAlone) {
    Form empty{FormDef{.name = "frmDE8_LoRez"}};
    box.SetWindow(empty);
    box.ApplyLiveIdentity(Identity(5, "Anna", "Bea"));
    box.ApplyLiveStatus(Status(kWhiteClock, StatusByteB::SidesSwapped, 1, 2));
    box.ApplyLiveLamps(0xFF);
    box.ApplyLiveClock(Clock(1, 0, 0, 1, 1));
    box.ResetLiveBox();
    EXPECT_EQ(empty.ElementCount(), 0);
    EXPECT_EQ(state.Clock.Minutes, 3);
}

}  // namespace
}  // namespace vek
