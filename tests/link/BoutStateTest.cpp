// Bout state: unpacking of the status and lamp bytes, keeping decoded fields, the reset values,
// the clock text of both programs and the event sound codes.
#include <gtest/gtest.h>

#include "link/BoutState.h"

namespace vek {
namespace {

// The left card comes from bits 0x10 (yellow) and 0x20 (red), the right card from 0x40 (yellow)
// and 0x80 (red). When both bits of a side are set, as in 0x30 or 0xC0, the card is Red. In 0xBF
// the low nibble is ignored, leaving 0x30 and 0x80: red on both sides.
TEST(BoutState, CardsFromStatusByteA) {
    const std::vector<std::tuple<std::uint8_t, CardState, CardState>> table{
        {0x00, CardState::None, CardState::None},   {0x10, CardState::Yellow, CardState::None},
        {0x20, CardState::Red, CardState::None},    {0x30, CardState::Red, CardState::None},
        {0x40, CardState::None, CardState::Yellow}, {0x80, CardState::None, CardState::Red},
        {0xC0, CardState::None, CardState::Red},    {0xBF, CardState::Red, CardState::Red},
    };
    for (const auto& [byteA, left, right] : table) {
        EXPECT_EQ(LeftCard(byteA), left) << int(byteA);
        EXPECT_EQ(RightCard(byteA), right) << int(byteA);
    }
}

// The cases fit the periods in the two lowest bits and the team round in the next four. For
// example, 0x27 is 00100111: low bits 11 give 3, and bits 2 to 5 give 1001 = 9. 0xBC is 10111100:
// round 1111 = 15. Only bit 0x40 swaps the sides, so 0x3F, with every lower bit set, does not.
TEST(BoutState, StatusByteBAndLampByteUnpackFromTheLowestBit) {
    EXPECT_EQ(FormatPeriodsOf(0x27), 3);
    EXPECT_EQ(TeamRoundOf(0x27), 9);
    EXPECT_EQ(TeamRoundOf(0x2B), 10);
    EXPECT_EQ(TeamRoundOf(0xBC), 15);
    EXPECT_FALSE(SidesSwappedOf(0x3F));
    EXPECT_TRUE(SidesSwappedOf(0x40));

    // Each single lamp bit sets exactly one flag. The expected state starts from the default, so
    // this also checks that no other flag turns on.
    const std::vector<std::pair<std::uint8_t, bool LampState::*>> bits{
        {0x01, &LampState::LeftValid},      {0x02, &LampState::LeftOffTarget},
        {0x04, &LampState::RightOffTarget}, {0x08, &LampState::RightValid},
        {0x10, &LampState::LeftBlocking},   {0x20, &LampState::RightBlocking},
        {0x40, &LampState::LeftSBC},        {0x80, &LampState::RightSBC},
    };
    for (const auto& [bit, flag] : bits) {
        LampState expected;
        expected.*flag = true;
        EXPECT_EQ(UnpackLamps(bit), expected) << int(bit);
    }
}

// ByteA 0x3E has bit 0 clear, so ClockWhite is false. It sets the three bits for sound and the two
// priorities, and bits 4 and 5 make the left card red.
TEST(BoutState, StoreStatusTakesOnlyArrivedBytesAndKnownWeapons) {
    BoutState state;
    StatusMessage m;
    m.HeaderBytes = 11;
    m.ByteA = 0x3E;  // sound, both priorities, left red
    m.ByteB = 0xEB;  // periods 3, round 10, swapped, bit 7
    m.ScoreLeft = 5;
    // A score of 200 is stored as it came; only the weapon is checked against a known range.
    m.ScoreRight = 200;
    m.MatchLeft = 1;
    m.MatchRight = 2;
    m.Weapon = 1;
    m.StatusSound = 3;
    StoreStatus(state, m);
    const StatusGroup& s = state.Status;
    EXPECT_FALSE(s.ClockWhite);
    EXPECT_TRUE(s.SoundOn && s.PriorityLeft && s.PriorityRight);
    EXPECT_EQ(s.CardLeft, CardState::Red);
    EXPECT_EQ(s.CardRight, CardState::None);
    EXPECT_EQ(s.FormatPeriods, 3);
    EXPECT_EQ(s.TeamRound, 10);
    EXPECT_TRUE(s.SidesSwapped && s.ByteBBit7);
    EXPECT_EQ(s.ScoreRight, 200);
    EXPECT_EQ(s.Weapon, 1);

    // Five header bytes end just after the left score, so ScoreRight and StatusSound keep their
    // earlier values, 200 and 3.
    StatusMessage next;
    next.HeaderBytes = 5;  // kind, unused, A, B, left score
    next.ByteA = 0x01;
    next.ScoreLeft = 6;
    next.ScoreRight = 99;  // did not arrive
    StoreStatus(state, next);
    EXPECT_TRUE(s.ClockWhite);
    EXPECT_EQ(s.ScoreLeft, 6);
    EXPECT_EQ(s.ScoreRight, 200);
    EXPECT_EQ(s.StatusSound, 3);

    // The whole header arrives here. Weapon 3 is refused and the stored weapon 1 stays, even
    // though the other fields are taken.
    next.HeaderBytes = 11;
    next.Weapon = 3;  // not a weapon: the kept one stays
    StoreStatus(state, next);
    EXPECT_EQ(s.Weapon, 1);
}

// A nonzero ScoringDisarmed byte such as 9 counts as true, and NonCombat 1 maps to Yellow.
TEST(BoutState, StoreClockAndTouch) {
    BoutState state;
    ClockMessage c;
    c.HeaderBytes = 10;
    c.Minutes = 0;
    c.Seconds = 7;
    c.Hundredths = 42;
    c.Period = 2;
    c.ScoringDisarmed = 9;
    c.NonCombat = 1;
    StoreClock(state, c);
    EXPECT_EQ(state.Clock.Hundredths, 42);
    EXPECT_TRUE(state.Clock.ScoringDisarmed);
    EXPECT_EQ(state.Clock.NonCombat, CardState::Yellow);

    // At 10 seconds the stored hundredths come out 0, though the message still carries 42. An
    // out-of-range NonCombat of 7 leaves the kept Yellow.
    c.Seconds = 10;
    c.NonCombat = 7;  // out of range: kept
    StoreClock(state, c);
    EXPECT_EQ(state.Clock.Hundredths, 0);
    EXPECT_EQ(state.Clock.NonCombat, CardState::Yellow);

    // Three header bytes reach only the minutes, so the period stays 2 from the earlier store, not
    // the 3 in the message.
    c.HeaderBytes = 3;  // only the minutes arrived
    c.Minutes = 1;
    c.Period = 3;
    StoreClock(state, c);
    EXPECT_EQ(state.Clock.Minutes, 1);
    EXPECT_EQ(state.Clock.Period, 2);

    // Lamp byte 0x09 is 0x01 plus 0x08, which gives left valid and right valid. The touch sound
    // byte did not arrive, so the state keeps its default of 0.
    TouchMessage t;
    t.HeaderBytes = 3;
    t.TouchLamps = 0x09;
    t.TouchSound = 2;
    StoreTouch(state, t);
    EXPECT_TRUE(state.Touch.Lamps.LeftValid && state.Touch.Lamps.RightValid);
    EXPECT_EQ(state.Touch.TouchSound, 0);
}

TEST(BoutState, ResetRestoresTheIdleValuesAndClearsOnlyTheDecision) {
    BoutState state;
    StatusMessage m;
    m.HeaderBytes = 11;
    m.ByteA = 0xFE;
    m.ByteB = 0xFF;
    m.ScoreLeft = m.ScoreRight = m.MatchLeft = m.MatchRight = 9;
    m.Weapon = 2;
    StoreStatus(state, m);
    state.Identity.MatchType = 6;
    state.Touch.Lamps.LeftValid = true;
    // The aggregate fills the clock group in declaration order. Setting it means the reset must
    // restore minutes, period and card, not just leave them alone.
    state.Clock = {0, 5, 12, 3, true, 0, CardState::Red};
    state.DisplaySwapped = true;
    state.PicturePath = PicturePathMode::DataFolder;
    state.PicturePathDecided = true;

    // After the reset, the picture path mode stays DataFolder while its decided flag clears. The
    // idle default is None, so the reset does not return the mode to the start-up value.
    ResetBoutState(state);
    const BoutState idle;
    EXPECT_TRUE(state.Status.ClockWhite && state.Status.SoundOn);
    EXPECT_EQ(state.Status.CardLeft, CardState::None);
    EXPECT_EQ(state.Status.FormatPeriods, 1);
    EXPECT_FALSE(state.Status.SidesSwapped || state.Status.ByteBBit7);
    EXPECT_EQ(state.Status.ScoreLeft + state.Status.MatchRight + state.Status.Weapon, 0);
    EXPECT_EQ(state.Identity.MatchType, 0);
    EXPECT_EQ(state.Touch.Lamps, LampState{});
    EXPECT_EQ(state.Clock.Minutes, 3);
    EXPECT_EQ(state.Clock.Seconds + state.Clock.Hundredths, 0);
    EXPECT_EQ(state.Clock.Period, 1);
    EXPECT_FALSE(state.Clock.ScoringDisarmed);
    EXPECT_EQ(state.Clock.NonCombat, CardState::None);
    EXPECT_FALSE(state.DisplaySwapped);
    EXPECT_EQ(state.PicturePath, PicturePathMode::DataFolder);
    EXPECT_FALSE(state.PicturePathDecided);
    EXPECT_EQ(idle.PicturePath, PicturePathMode::None);
    EXPECT_EQ(idle.Status.FormatPeriods, 1);
}

// Every field away from its default value, nested groups included: a reset that forgets a
// field leaves it here.
BoutState EverythingSet() {
    BoutState state;
    const auto side = [](const std::string& who) {
        return SideIdentity{who + " name",      who + " country",  who + " club",
                            who + " photo.jpg", who + " flag.png", who + " club logo.png"};
    };
    state.Identity = {6, "logo.jpg", side("left"), side("right")};
    StatusGroup& s = state.Status;
    s.ClockWhite = s.SoundOn = false;
    s.PriorityLeft = s.PriorityRight = true;
    s.CardLeft = CardState::Red;
    s.CardRight = CardState::Yellow;
    s.FormatPeriods = 3;
    s.TeamRound = 9;
    s.SidesSwapped = s.ByteBBit7 = true;
    s.ScoreLeft = 5;
    s.ScoreRight = 7;
    s.MatchLeft = 1;
    s.MatchRight = 2;
    s.Weapon = 2;
    s.StatusSound = 3;
    // The raw lamp byte and its unpacked flags are set together, so the group stays consistent.
    state.Touch = {0xFF, UnpackLamps(0xFF), 4};
    state.Clock = {0, 5, 12, 3, true, 8, CardState::Red};
    state.DisplaySwapped = true;
    state.PicturePath = PicturePathMode::DataFolder;
    state.PicturePathDecided = true;
    return state;
}

// Reset keeps the identity names and files but zeroes MatchType. It also keeps the team round, the
// three sound fields and the picture path. Every other field must equal a freshly built state.
TEST(BoutState, ResetGivesTheStartUpStateButForTheFieldsItLeaves) {
    const BoutState before = EverythingSet();
    BoutState expected;
    expected.Identity = before.Identity;
    expected.Identity.MatchType = 0;
    expected.Status.TeamRound = before.Status.TeamRound;
    expected.Status.StatusSound = before.Status.StatusSound;
    expected.Touch.TouchSound = before.Touch.TouchSound;
    expected.Clock.ClockSound = before.Clock.ClockSound;
    expected.PicturePath = before.PicturePath;

    BoutState state = before;
    ResetBoutState(state);
    EXPECT_EQ(state.Identity, expected.Identity);
    EXPECT_EQ(state.Status, expected.Status);
    EXPECT_EQ(state.Touch, expected.Touch);
    EXPECT_EQ(state.Clock, expected.Clock);
    // The group checks miss fields outside the four groups, such as DisplaySwapped and
    // PicturePathDecided. The whole-state comparison catches those.
    EXPECT_TRUE(state == expected) << "a program-side field";
}

// With minutes, 10 or more seconds, or an all-zero time, the text is seconds after ":" and the
// number is 0. Below 10 seconds it is seconds "." fraction, with the hundredths as the number. The
// repeater pads a fraction under 10 to two digits only on a white clock: 7.05 white gives "05"
// there but "5" on the scoreboard.
TEST(BoutState, ClockTextOfBothPrograms) {
    struct Case {
        int minutes, seconds, hundredths;
        bool white;
        ClockText repeater, scoreboard;
    };
    const std::vector<Case> cases{
        {1, 5, 37, true, {"1", ":", "05", 0}, {"1", ":", "05", 0}},
        {0, 7, 5, true, {"7", ".", "05", 5}, {"7", ".", "5", 5}},
        {0, 7, 5, false, {"7", ".", "5", 5}, {"7", ".", "5", 5}},
        {0, 0, 0, true, {"0", ":", "00", 0}, {"0", ":", "00", 0}},
        {0, 9, 0, true, {"9", ".", "00", 0}, {"9", ".", "0", 0}},
        {0, 0, 37, true, {"0", ".", "37", 37}, {"0", ".", "37", 37}},
        {0, 10, 99, true, {"0", ":", "10", 0}, {"0", ":", "10", 0}},
        {10, 0, 0, false, {"10", ":", "00", 0}, {"10", ":", "00", 0}},
        {255, 59, 0, true, {"255", ":", "59", 0}, {"255", ":", "59", 0}},
        {0, 3, 150, true, {"3", ".", "150", 150}, {"3", ".", "150", 150}},
        // Both sides of the bounds: a fraction of 9 or 10, and 9 or 10 seconds.
        {0, 7, 9, true, {"7", ".", "09", 9}, {"7", ".", "9", 9}},
        {0, 7, 10, true, {"7", ".", "10", 10}, {"7", ".", "10", 10}},
        {0, 7, 9, false, {"7", ".", "9", 9}, {"7", ".", "9", 9}},
        {0, 7, 10, false, {"7", ".", "10", 10}, {"7", ".", "10", 10}},
        {0, 9, 99, false, {"9", ".", "99", 99}, {"9", ".", "99", 99}},
        {0, 10, 0, false, {"0", ":", "10", 0}, {"0", ":", "10", 0}},
        {1, 9, 50, false, {"1", ":", "09", 0}, {"1", ":", "09", 0}},
        {1, 10, 50, true, {"1", ":", "10", 0}, {"1", ":", "10", 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.minutes << ':' << c.seconds << '.' << c.hundredths
                                        << (c.white ? " white" : " yellow"));
        // The clock functions take 16-bit values; the table keeps plain ints so minutes of 255 and
        // hundredths of 150 read simply.
        const auto m = static_cast<std::int16_t>(c.minutes);
        const auto s = static_cast<std::int16_t>(c.seconds);
        const auto h = static_cast<std::int16_t>(c.hundredths);
        EXPECT_EQ(MakeClockText(ClockVariant::Repeater, m, s, h, c.white), c.repeater);
        EXPECT_EQ(MakeClockText(ClockVariant::Scoreboard, m, s, h, c.white), c.scoreboard);
    }
}

// Codes 0, 4 and 11 play the sound of that number, while 12, 253 and 255 ask for nothing. Code 254
// stops hit sounds, with sound -1, for the status and touch fields but means nothing in the clock
// field.
TEST(BoutState, SoundCodes) {
    const SoundRequest nothing{};
    const SoundRequest stop{SoundAction::StopHitSounds, -1};
    const std::vector<std::tuple<SoundField, std::uint8_t, SoundRequest>> table{
        {SoundField::Status, 0, {SoundAction::Play, 0}},
        {SoundField::Touch, 11, {SoundAction::Play, 11}},
        {SoundField::Clock, 4, {SoundAction::Play, 4}},
        {SoundField::Status, 12, nothing},
        {SoundField::Touch, 253, nothing},
        {SoundField::Clock, 255, nothing},
        {SoundField::Status, 254, stop},
        {SoundField::Touch, 254, stop},
        {SoundField::Clock, 254, nothing},
    };
    for (const auto& [field, code, expected] : table) {
        EXPECT_EQ(SoundRequestFor(field, code), expected)
            << static_cast<int>(field) << " " << static_cast<int>(code);
    }
}

}  // namespace
}  // namespace vek
