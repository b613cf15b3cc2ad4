// Bout state: reset values, unpacking of the status and lamp bytes, clock text and sound codes.
#include "link/BoutState.h"

namespace vek {
namespace {

CardState CardOf(std::uint8_t byteA, std::uint8_t yellowBit, std::uint8_t redBit) {
    if (byteA & redBit) return CardState::Red;
    if (byteA & yellowBit) return CardState::Yellow;
    return CardState::None;
}

bool ShowsMinutes(std::int16_t minutes, std::int16_t seconds) {
    return seconds > 9 || minutes != 0;
}

}  // namespace

void ResetBoutState(BoutState& state) {
    StatusGroup& s = state.Status;
    s.ClockWhite = true;
    s.SoundOn = true;
    s.PriorityLeft = s.PriorityRight = false;
    s.CardLeft = s.CardRight = CardState::None;
    s.FormatPeriods = 1;
    s.SidesSwapped = false;
    s.ByteBBit7 = false;
    s.ScoreLeft = s.ScoreRight = s.MatchLeft = s.MatchRight = 0;
    s.Weapon = 0;
    state.Identity.MatchType = 0;
    state.Touch.TouchLamps = 0;
    state.Touch.Lamps = LampState{};
    state.Clock.Minutes = 3;
    state.Clock.Seconds = 0;
    state.Clock.Hundredths = 0;
    state.Clock.Period = 1;
    state.Clock.ScoringDisarmed = false;
    state.Clock.NonCombat = CardState::None;
    state.DisplaySwapped = false;
    state.PicturePathDecided = false;
}

CardState LeftCard(std::uint8_t byteA) {
    return CardOf(byteA, StatusByteA::LeftYellow, StatusByteA::LeftRed);
}

CardState RightCard(std::uint8_t byteA) {
    return CardOf(byteA, StatusByteA::RightYellow, StatusByteA::RightRed);
}

std::int16_t FormatPeriodsOf(std::uint8_t byteB) {
    return byteB & StatusByteB::FormatPeriodsMask;
}

std::int16_t TeamRoundOf(std::uint8_t byteB) {
    return (byteB >> StatusByteB::TeamRoundShift) & StatusByteB::TeamRoundMask;
}

bool SidesSwappedOf(std::uint8_t byteB) {
    return (byteB & StatusByteB::SidesSwapped) != 0;
}

LampState UnpackLamps(std::uint8_t b) {
    LampState l;
    l.LeftValid = b & LampFlags::LeftValid;
    l.LeftOffTarget = b & LampFlags::LeftOffTarget;
    l.RightOffTarget = b & LampFlags::RightOffTarget;
    l.RightValid = b & LampFlags::RightValid;
    l.LeftBlocking = b & LampFlags::LeftBlocking;
    l.RightBlocking = b & LampFlags::RightBlocking;
    l.LeftSBC = b & LampFlags::LeftSBC;
    l.RightSBC = b & LampFlags::RightSBC;
    return l;
}

std::optional<CardState> NonCombatOf(std::uint8_t value) {
    if (value > 2) return std::nullopt;
    return static_cast<CardState>(value);
}

void StoreIdentity(BoutState& state, const IdentityMessage& m) {
    IdentityGroup& g = state.Identity;
    if (m.Has(IdentityMessage::kMatchTypeOffset)) g.MatchType = m.MatchType;
    g.LogoFile = m.LogoFile;
    g.Left = m.Left;
    g.Right = m.Right;
}

void StoreStatus(BoutState& state, const StatusMessage& m) {
    StatusGroup& g = state.Status;
    if (m.Has(StatusMessage::kByteAOffset)) {
        g.ClockWhite = m.ByteA & StatusByteA::ClockWhite;
        g.SoundOn = m.ByteA & StatusByteA::SoundOn;
        g.PriorityLeft = m.ByteA & StatusByteA::PriorityLeft;
        g.PriorityRight = m.ByteA & StatusByteA::PriorityRight;
        g.CardLeft = LeftCard(m.ByteA);
        g.CardRight = RightCard(m.ByteA);
    }
    if (m.Has(StatusMessage::kByteBOffset)) {
        g.FormatPeriods = FormatPeriodsOf(m.ByteB);
        g.TeamRound = TeamRoundOf(m.ByteB);
        g.SidesSwapped = SidesSwappedOf(m.ByteB);
        g.ByteBBit7 = m.ByteB & StatusByteB::Bit7;
    }
    if (m.Has(StatusMessage::kScoreLeftOffset)) g.ScoreLeft = m.ScoreLeft;
    if (m.Has(StatusMessage::kScoreRightOffset)) g.ScoreRight = m.ScoreRight;
    if (m.Has(StatusMessage::kMatchLeftOffset)) g.MatchLeft = m.MatchLeft;
    if (m.Has(StatusMessage::kMatchRightOffset)) g.MatchRight = m.MatchRight;
    if (m.Has(StatusMessage::kWeaponOffset) && m.Weapon <= 2) g.Weapon = m.Weapon;
    if (m.Has(StatusMessage::kStatusSoundOffset)) g.StatusSound = m.StatusSound;
}

void StoreTouch(BoutState& state, const TouchMessage& m) {
    if (m.Has(TouchMessage::kTouchLampsOffset)) {
        state.Touch.TouchLamps = m.TouchLamps;
        state.Touch.Lamps = UnpackLamps(m.TouchLamps);
    }
    if (m.Has(TouchMessage::kTouchSoundOffset)) state.Touch.TouchSound = m.TouchSound;
}

void StoreClock(BoutState& state, const ClockMessage& m) {
    ClockGroup& g = state.Clock;
    if (m.Has(ClockMessage::kMinutesOffset)) g.Minutes = m.Minutes;
    if (m.Has(ClockMessage::kSecondsOffset)) g.Seconds = m.Seconds;
    if (m.Has(ClockMessage::kHundredthsOffset)) g.Hundredths = m.Hundredths;
    if (ShowsMinutes(g.Minutes, g.Seconds)) g.Hundredths = 0;
    if (m.Has(ClockMessage::kPeriodOffset)) g.Period = m.Period;
    if (m.Has(ClockMessage::kScoringDisarmedOffset)) g.ScoringDisarmed = m.ScoringDisarmed != 0;
    if (m.Has(ClockMessage::kClockSoundOffset)) g.ClockSound = m.ClockSound;
    if (m.Has(ClockMessage::kNonCombatOffset)) {
        if (const auto nc = NonCombatOf(m.NonCombat)) g.NonCombat = *nc;
    }
}

ClockText MakeClockText(ClockVariant variant, std::int16_t minutes, std::int16_t seconds,
                        std::int16_t hundredths, bool clockWhite) {
    ClockText t;
    t.Hundredths = hundredths;
    if (ShowsMinutes(minutes, seconds)) {
        t.Colon = ":";
        t.Mins = std::to_string(minutes);
        t.Secs = (seconds >= 0 && seconds < 10 ? "0" : "") + std::to_string(seconds);
        t.Hundredths = 0;
    } else {
        t.Colon = ".";
        t.Mins = std::to_string(seconds);
        const bool twoDigits =
            variant == ClockVariant::Repeater && clockWhite && hundredths >= 0 && hundredths <= 9;
        t.Secs = (twoDigits ? "0" : "") + std::to_string(hundredths);
    }
    if (minutes == 0 && seconds == 0 && t.Hundredths == 0) {
        t.Colon = ":";
        t.Mins = "0";
        t.Secs = "00";
    }
    return t;
}

SoundRequest SoundRequestFor(SoundField field, std::uint8_t code) {
    if (code < SoundCount) return {SoundAction::Play, code};
    if (code == StopHitSoundsCode && field != SoundField::Clock) {
        return {SoundAction::StopHitSounds, -1};
    }
    return {};
}

}  // namespace vek
