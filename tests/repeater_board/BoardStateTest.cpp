// Status, clock, period dots, side swap, rest text and reset on the board.
#include <array>

#include "tests/support/BoardFixture.h"

namespace vek::test {
namespace {

// Each name the board logic uses must exist in the layout; the loop runs through all of them
// rather than stopping at the first that is missing.
TEST_F(BoardTest, LayoutHoldsEveryElementTheLogicNames) {
    for (const char* name : {"lblScore_Left",
                             "lblScore_Right",
                             "shpCard_Left",
                             "shpCard_Right",
                             "lblMatchLeft",
                             "lblMatchRight",
                             "lblPriority_Left",
                             "lblPriority_Right",
                             "lblMins",
                             "lblColon",
                             "lblSecs",
                             "shpNonCombat",
                             "lblScoringDisarmed",
                             "frmFormat",
                             "shpP1Dot",
                             "shpP2Dot",
                             "shpP3Dot",
                             "Label1",
                             "Label2",
                             "Label3",
                             "frmTeamRound",
                             "lblTeamRound",
                             "cmdWeapon_Select",
                             "imgFoil",
                             "imgEpee",
                             "imgSaber",
                             "imgSpeaker",
                             "imgTouchLeft",
                             "imgTouchRight",
                             "shpLeft_Blocking",
                             "shpRight_Blocking",
                             "shpLeftSBC",
                             "shpRightSBC",
                             "lblLeftName",
                             "lblRightName",
                             "lblLeft_Country",
                             "lblRight_Country",
                             "lblLeftClubName",
                             "lblRightClubName",
                             "imgLeft_Fencer",
                             "imgRight_Fencer",
                             "imgLeft_Flag",
                             "imgRight_Flag",
                             "Shape1",
                             "Shape2",
                             "imgLeft_Club",
                             "imgRight_Club",
                             "imgLogo",
                             "frmSounds",
                             "cboStripNum",
                             "lblStrip",
                             "sldSound_Volume",
                             "cmdSound_Config",
                             "cmdView",
                             "Quit"}) {
        // Streaming the name makes each failure report which element the layout lacks.
        EXPECT_TRUE(E(name).Exists()) << name;
    }
    // A fresh board has the plain caption, with no strip number added, on a black background.
    EXPECT_EQ(layout.Caption(), "Vek Network Repeater");
    EXPECT_EQ(layout.BackColour(), kBlack);
    // The control frame sits inside the window, right of the weapon button.
    const Element controls = E("frmSounds");
    // The frame's left edge is at or after the weapon button's right edge (its Left plus Width),
    // and its right and bottom edges lie within the window's width and height.
    EXPECT_GE(controls.Left(), E("cmdWeapon_Select").Left() + E("cmdWeapon_Select").Width());
    EXPECT_LE(controls.Left() + controls.Width(), layout.Width());
    EXPECT_LE(controls.Top() + controls.Height(), layout.Height());
    // The weapon button starts on the foil picture, and the sabre image holds the sabre asset.
    EXPECT_EQ(E("cmdWeapon_Select").Picture(), AssetPicture(BoardAssets::kFoil));
    EXPECT_EQ(E("imgSaber").Picture(), AssetPicture(BoardAssets::kSabre));
}

TEST_F(BoardTest, CardBitsColourTheCardBorders) {
    struct Case {
        std::uint8_t byteA;
        Colour left;
        Colour right;
    };
    // In these cases, bits 0x10 and 0x20 give the left card yellow and red, and 0x40 and 0x80 do
    // the same for the right. Where both bits of one side are set, as in 0x30 or 0xC0, the red
    // border is shown, so 0xF0 is red on both sides.
    const Case cases[] = {
        {0x10, kYellow, kOff}, {0x20, kRed, kOff}, {0x30, kRed, kOff}, {0x40, kOff, kYellow},
        {0x80, kOff, kRed},    {0xC0, kOff, kRed}, {0xF0, kRed, kRed}, {0x00, kOff, kOff},
    };
    for (const Case& c : cases) {
        // Both borders are read after every status. The 0x00 case at the end shows that each
        // message repaints both sides, not only the ones its bits name.
        Board().OnStatus(Status(kPlainA | c.byteA, 3));
        EXPECT_EQ(E("shpCard_Left").BorderColour(), c.left) << int(c.byteA);
        EXPECT_EQ(E("shpCard_Right").BorderColour(), c.right) << int(c.byteA);
    }
}

TEST_F(BoardTest, StatusSetsClockColourSpeakerPriorityScoresAndRound) {
    // The second status byte carries the format in its low two bits and the round above them, so 3
    // | (12 << 2) is format 3 in round 12.
    Board().OnStatus(Status(StatusByteA::PriorityRight, 3 | (12 << 2), 14, 9));
    for (const char* name : {"lblMins", "lblColon", "lblSecs"}) {
        EXPECT_EQ(E(name).ForeColour(), kYellow);
    }
    EXPECT_EQ(E("imgSpeaker").Picture(), AssetPicture(BoardAssets::kSpeakerMuted));
    // Muting is the only thing in this status that reaches the sound calls: a single "stop" and no
    // play.
    EXPECT_EQ(log, (CallLog{"stop"}));  // muted: the hit sounds stop
    EXPECT_EQ(E("lblPriority_Left").ForeColour(), kOff);
    EXPECT_EQ(E("lblPriority_Right").ForeColour(), kCyan);
    EXPECT_EQ(E("lblScore_Left").Caption(), "14");
    EXPECT_EQ(E("lblScore_Right").Caption(), "9");
    EXPECT_EQ(E("lblTeamRound").Caption(), "");  // round 12: blank

    // A plain status with round 0 brings back the white clock, the unmuted speaker and the round
    // text "0". Each of these follows the latest status and does not hold from the last one.
    Board().OnStatus(Status(kPlainA, 3));
    EXPECT_EQ(E("lblTeamRound").Caption(), "0");
    EXPECT_EQ(E("imgSpeaker").Picture(), AssetPicture(BoardAssets::kSpeaker));
    EXPECT_EQ(E("lblMins").ForeColour(), kWhite);
}

TEST_F(BoardTest, WeaponByteChoosesThePictureAndOutOfRangeLeavesIt) {
    Board().OnStatus(Status(kPlainA, 3, 0, 0, 1));
    EXPECT_EQ(E("cmdWeapon_Select").Picture(), AssetPicture(BoardAssets::kEpee));
    // Weapon 3 is out of range, so the epee picture from the message before stays.
    Board().OnStatus(Status(kPlainA, 3, 0, 0, 3));
    EXPECT_EQ(E("cmdWeapon_Select").Picture(), AssetPicture(BoardAssets::kEpee));
    Board().OnStatus(Status(kPlainA, 3, 0, 0, 2));
    EXPECT_EQ(E("cmdWeapon_Select").Picture(), AssetPicture(BoardAssets::kSabre));
}

TEST_F(BoardTest, StatusAndClockSoundCodes) {
    Board().OnStatus(Status(kPlainA, 3, 0, 0, 0, 4));
    Board().OnStatus(Status(kPlainA, 3, 0, 0, 0, 254));
    Board().OnStatus(Status(kPlainA, 3, 0, 0, 0, 12));
    Board().OnClock(Clock(2, 0, 1, 11));
    Board().OnClock(Clock(2, 0, 1, 254));  // the clock's 254 does nothing
    // Status codes 4 and 254 play and stop; status code 12 and the clock's 254 leave no call at
    // all.
    EXPECT_EQ(log, (CallLog{"play:4", "stop", "play:11"}));
}

TEST_F(BoardTest, SwappedStatusExchangesTheSidesOnceAndWritesTheNamedSides) {
    Board().OnIdentity(Identity(Side("Lefty", GoodFile("l.bmp")), Side("Righty")));
    WaitForPictures();
    Board().OnStatus(Status(kPlainA, 3, 4, 2));
    const auto swapped = Status(kPlainA | StatusByteA::LeftYellow | StatusByteA::PriorityLeft,
                                3 | StatusByteB::SidesSwapped, 7, 5);
    // The same swapped message is sent twice. The second one must not swap the sides back, so the
    // exchange follows the flag and does not toggle on each message.
    for (int i = 0; i < 2; ++i) {
        Board().OnStatus(swapped);
        EXPECT_TRUE(state.DisplaySwapped);
        EXPECT_EQ(E("lblLeftName").Caption(), "Righty");
        EXPECT_EQ(E("lblRightName").Caption(), "Lefty");
        EXPECT_EQ(E("lblLeft_Country").Caption(), "Righty country");
        EXPECT_EQ(E("lblRightClubName").Caption(), "Lefty club");
        // Only the left fencer was given a picture file. After the swap it shows on the right, and
        // the empty left image is hidden.
        EXPECT_FALSE(E("imgLeft_Fencer").HasPicture());
        EXPECT_TRUE(E("imgRight_Fencer").HasPicture());
        EXPECT_TRUE(E("imgRight_Fencer").Visible());
        EXPECT_FALSE(E("imgLeft_Fencer").Visible());
        // The message's values land on the sides it names.
        EXPECT_EQ(E("lblScore_Left").Caption(), "7");
        EXPECT_EQ(E("lblScore_Right").Caption(), "5");
        EXPECT_EQ(E("shpCard_Left").BorderColour(), kYellow);
        EXPECT_EQ(E("shpCard_Right").BorderColour(), kOff);
        EXPECT_EQ(E("lblPriority_Left").ForeColour(), kCyan);
        EXPECT_EQ(E("lblPriority_Right").ForeColour(), kOff);
    }
    // A status without the swap flag puts the names and the visible picture back on their own
    // sides.
    Board().OnStatus(Status(kPlainA, 3, 7, 5));
    EXPECT_FALSE(state.DisplaySwapped);
    EXPECT_EQ(E("lblLeftName").Caption(), "Lefty");
    EXPECT_TRUE(E("imgLeft_Fencer").Visible());
}

TEST_F(BoardTest, SwapSidesExchangesCardsAndFlagFrames) {
    Board().OnIdentity(Identity(Side("A", "", GoodFile("flag.bmp")), Side("B")));
    WaitForPictures();
    Board().OnStatus(Status(kPlainA | StatusByteA::LeftRed, 3));
    // Here Shape2 is the frame shown while the flag is on the left, and Shape1 the frame shown
    // once the flag is on the right.
    EXPECT_TRUE(E("Shape2").Visible());
    EXPECT_FALSE(E("Shape1").Visible());
    // Unlike a swapped status, SwapSides moves the card state itself, so the left red card becomes
    // the right one.
    Board().SwapSides();
    EXPECT_EQ(Board().CardLeft(), CardState::None);
    EXPECT_EQ(Board().CardRight(), CardState::Red);
    EXPECT_EQ(E("shpCard_Right").BorderColour(), kRed);
    EXPECT_EQ(E("shpCard_Left").BorderColour(), kOff);
    EXPECT_TRUE(E("imgRight_Flag").HasPicture());
    EXPECT_TRUE(E("Shape1").Visible());
    EXPECT_FALSE(E("Shape2").Visible());
}

// The border and fill colours of the three period dots. Index 0 holds dot 1 (shpP1Dot).
struct Dots {
    std::array<Colour, 3> borders;
    std::array<Colour, 3> fills;
};

Dots ReadDots(const Form& layout) {
    Dots d{};
    for (int k = 0; k < 3; ++k) {
        // Builds the names shpP1Dot to shpP3Dot from k + 1.
        const Element dot = layout.Element("shpP" + std::to_string(k + 1) + "Dot");
        d.borders[k] = dot.BorderColour();
        d.fills[k] = dot.FillColour();
    }
    return d;
}

TEST_F(BoardTest, PeriodDotsFollowFormatPeriodAndMatchType) {
    constexpr Colour L = kLightBorder, O = kOff, G = kGreyFill, C = kCyan, B = kBlack;
    struct Case {
        std::uint8_t matchType;
        std::uint8_t format;
        std::uint8_t period;
        Dots dots;
        bool teamRound;
    };
    // In these cases the format sets how many borders are lit. The fills show earlier periods
    // grey, the current one cyan and the rest black, but only up to the format's count. For
    // example, format 3 in period 2 gives grey, cyan, black, while format 1 in period 2 gives
    // grey, black, black. Match type 5 takes the lit count from the period instead. Types 6 and 7
    // blank the dots and show the team-round frame.
    const Case cases[] = {
        {0, 3, 2, {{L, L, L}, {G, C, B}}, false},
        {0, 1, 2, {{L, O, O}, {G, B, B}}, false},
        {0, 2, 4, {{L, L, O}, {G, G, B}}, false},
        {5, 1, 2, {{L, L, O}, {G, C, B}}, false},  // N follows the period
        {6, 3, 2, {{O, O, O}, {B, B, B}}, true},
        {7, 1, 1, {{O, O, O}, {B, B, B}}, true},
    };
    for (const Case& c : cases) {
        // The identity is sent first so that its match type is in place when the status and clock
        // draw the dots.
        Board().OnIdentity(Identity(Side("A"), Side("B"), "", c.matchType));
        Board().OnStatus(Status(kPlainA, c.format));
        Board().OnClock(Clock(1, 0, c.period));
        const Dots d = ReadDots(layout);
        const std::string label = "type " + std::to_string(c.matchType) + " format " +
                                  std::to_string(c.format) + " period " + std::to_string(c.period);
        EXPECT_EQ(d.borders, c.dots.borders) << label;
        EXPECT_EQ(d.fills, c.dots.fills) << label;
        EXPECT_EQ(E("frmTeamRound").Visible(), c.teamRound) << label;
        EXPECT_EQ(E("frmFormat").Visible(), !c.teamRound) << label;
    }
}

TEST_F(BoardTest, PeriodZeroLeavesTheFillsAndFormatZeroTheBorders) {
    Board().OnStatus(Status(kPlainA, 3));
    Board().OnClock(Clock(1, 0, 3));
    const Dots before = ReadDots(layout);
    // A clock with period 0 leaves the fills from period 3 as they were, and a status with format
    // 0 does the same for the borders.
    Board().OnClock(Clock(1, 0, 0));
    EXPECT_EQ(ReadDots(layout).fills, before.fills);
    Board().OnStatus(Status(kPlainA, 0));
    EXPECT_EQ(ReadDots(layout).borders, before.borders);
}

TEST_F(BoardTest, ClockWritesOnlyChangedDigitsAndShowsDisarmedAndNonCombat) {
    Board();
    std::vector<std::string> changed;
    // Records the name of each element whose caption is written, so the test sees writes and not
    // only the final text.
    layout.Subscribe([&](const vek::Change& c) {
        if (c.property == Property::Caption) changed.push_back(layout.ElementAt(c.element).Name());
    });
    // The colon keeps its initial caption, so the first clock writes only the minutes and the
    // seconds.
    Board().OnClock(Clock(2, 59));
    EXPECT_EQ(changed, (std::vector<std::string>{"lblMins", "lblSecs"}));
    changed.clear();
    Board().OnClock(Clock(2, 59));
    // At 2:59 the hundredths argument (40) is neither shown nor stored, so this clock and the
    // repeated 2:59 write nothing.
    Board().OnClock(Clock(2, 59, 1, 255, 0, 40));  // hundredths are not shown from 10 s up
    EXPECT_TRUE(changed.empty());
    EXPECT_EQ(state.Clock.Hundredths, 0);

    ClockMessage disarmed = Clock(0, 9, 1, 255, 1, 5);
    disarmed.ScoringDisarmed = 1;
    Board().OnClock(disarmed);
    // Under ten seconds the digits shift: the seconds go in the minutes label, the colon becomes a
    // point, and the hundredths fill the seconds label with two digits (9 and 5 read as "9.05").
    EXPECT_EQ(E("lblMins").Caption() + E("lblColon").Caption() + E("lblSecs").Caption(), "9.05");
    EXPECT_TRUE(E("lblScoringDisarmed").Visible());
    EXPECT_EQ(E("shpNonCombat").BorderColour(), kYellow);

    // The next clock lacks the disarmed flag, so the label hides. Non-combat state 3 is not a
    // known state, so the yellow border from state 1 stays until state 2 turns it red.
    Board().OnClock(Clock(0, 8, 1, 255, 3));  // no such non-combat state: left as it was
    EXPECT_FALSE(E("lblScoringDisarmed").Visible());
    EXPECT_EQ(E("shpNonCombat").BorderColour(), kYellow);
    Board().OnClock(Clock(0, 8, 1, 255, 2));
    EXPECT_EQ(E("shpNonCombat").BorderColour(), kRed);
}

TEST_F(BoardTest, RestCountdownShowsEachTextAndHidesAtTheEnd) {
    Board();
    int shows = 0;
    int hides = 0;
    // Counts only the rest window's own visibility changes, to prove that the countdown shows it
    // once and does not re-show it on each second.
    rest.Window().Subscribe([&](const vek::Change& c) {
        if (c.element == kWindow && c.property == Property::Visible) {
            ++(rest.Visible() ? shows : hides);
        }
    });
    for (int s = 60; s >= 1; --s) {
        char wire[6];
        // The buffer of six bytes holds "MM:SS" plus its terminator. For s = 60 the wire text is
        // "01:00" and the shown text is "1:00", without the leading zero on the minutes.
        std::snprintf(wire, sizeof wire, "%02d:%02d", s / 60, s % 60);
        Decode(EncodeRestPeriod(wire));
        char shown[6];
        std::snprintf(shown, sizeof shown, "%d:%02d", s / 60, s % 60);
        EXPECT_EQ(rest.Text(), shown);
        EXPECT_TRUE(rest.Visible());
    }
    Decode(EncodeRestPeriod("00:00"));
    EXPECT_FALSE(rest.Visible());
    EXPECT_EQ(rest.Text(), "0:00");
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(hides, 1);

    // "0:00" while hidden: shown and hidden again in the same step.
    Board().ApplyRestText("0:00");
    EXPECT_FALSE(rest.Visible());
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(hides, 2);
}

TEST_F(BoardTest, ResetBringsTheIdleBoardBack) {
    // Each kind of message is sent first so that the reset has something to undo: match type 7, a
    // disarmed clock, a swapped status, every touch lamp lit, a rest text and the back view.
    Board().OnIdentity(Identity(Side("Lefty", GoodFile("l.bmp")), Side("Righty"), "", 7));
    WaitForPictures();
    ClockMessage clockMessage = Clock(0, 5, 2, 255, 2, 30);
    clockMessage.ScoringDisarmed = 1;
    Board().OnClock(clockMessage);
    Board().OnStatus(Status(StatusByteA::PriorityLeft | StatusByteA::RightRed,
                            2 | StatusByteB::SidesSwapped, 9, 8, 2));
    Board().OnTouch(Touch(0xFF));
    Board().ApplyRestText("0:30");
    Board().SetFrontView(false);
    // The log is cleared here, so the last check sees only what the reset itself asked for.
    log.clear();

    Board().ResetBoard();

    EXPECT_FALSE(state.DisplaySwapped);
    EXPECT_EQ(E("lblMins").Caption() + E("lblColon").Caption() + E("lblSecs").Caption(), "3:00");
    for (const char* name : {"lblMins", "lblColon", "lblSecs"}) {
        EXPECT_EQ(E(name).ForeColour(), kWhite);
    }
    for (const char* name : {"lblScore_Left", "lblScore_Right", "lblMatchLeft", "lblMatchRight"}) {
        EXPECT_EQ(E(name).Caption(), "0") << name;
    }
    for (const char* name : {"lblLeftName", "lblRightName", "imgLeft_Fencer", "imgRight_Fencer",
                             "lblMatchLeft", "lblMatchRight", "imgLogo", "lblScoringDisarmed"}) {
        EXPECT_FALSE(E(name).Visible()) << name;
    }
    // The texts stay, in the scoring machine's order.
    EXPECT_EQ(E("lblLeftName").Caption(), "Lefty");
    // The fencer picture is dropped, while the name text is kept.
    EXPECT_FALSE(E("imgLeft_Fencer").HasPicture());
    EXPECT_EQ(E("lblPriority_Left").ForeColour(), kOff);
    EXPECT_EQ(E("shpCard_Right").BorderColour(), kOff);
    EXPECT_EQ(E("shpNonCombat").BorderColour(), kOff);
    EXPECT_EQ(E("cmdWeapon_Select").Picture(), AssetPicture(BoardAssets::kFoil));
    EXPECT_EQ(E("imgSpeaker").Picture(), AssetPicture(BoardAssets::kSpeaker));
    // Front-view idle lamps whatever the view.
    EXPECT_EQ(E("imgTouchLeft").Picture(), AssetPicture(BoardAssets::kNoTouchLeft));
    EXPECT_EQ(E("imgTouchRight").Picture(), AssetPicture(BoardAssets::kNoTouchRight));
    EXPECT_EQ(E("shpLeft_Blocking").FillColour(), kBlockingOff);
    EXPECT_EQ(E("shpRightSBC").FillColour(), kOff);
    // The dots return to one lit border with the first fill cyan, the same as format 1 in period
    // 1.
    EXPECT_EQ(ReadDots(layout).borders, (std::array<Colour, 3>{kLightBorder, kOff, kOff}));
    EXPECT_EQ(ReadDots(layout).fills, (std::array<Colour, 3>{kCyan, kBlack, kBlack}));
    EXPECT_TRUE(E("frmFormat").Visible());
    EXPECT_FALSE(rest.Visible());
    // The picture path is to be decided again, and the stored clock and match type go back to 3
    // minutes and type 0.
    EXPECT_FALSE(state.PicturePathDecided);
    EXPECT_EQ(state.Clock.Minutes, 3);
    EXPECT_EQ(state.Identity.MatchType, 0);
    // The reset makes exactly one lamp call, with every output off.
    EXPECT_EQ(log, (CallLog{"lamps:00"}));
}

}  // namespace
}  // namespace vek::test
