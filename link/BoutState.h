// The last known state of the bout on the connected strip, and the rules both programs
// derive from it: cards, byte B, lamp flags, the clock text and the event sound codes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "link/WireMessages.h"

namespace vek {

enum class CardState : std::uint8_t { None = 0, Yellow = 1, Red = 2 };

// How file paths received from the scoring machine are used (see link/PicturePath.h).
enum class PicturePathMode : std::uint8_t { None, AsGiven, DataFolder };

struct IdentityGroup {
    std::int16_t MatchType = 0;
    std::string LogoFile;
    SideIdentity Left;
    SideIdentity Right;
    friend bool operator==(const IdentityGroup&, const IdentityGroup&) = default;
};

struct StatusGroup {
    bool ClockWhite = true;
    bool SoundOn = true;
    bool PriorityLeft = false;
    bool PriorityRight = false;
    CardState CardLeft = CardState::None;
    CardState CardRight = CardState::None;
    std::int16_t FormatPeriods = 1;
    std::int16_t TeamRound = 0;
    bool SidesSwapped = false;
    bool ByteBBit7 = false;  // kept, never shown
    std::int16_t ScoreLeft = 0;
    std::int16_t ScoreRight = 0;
    std::int16_t MatchLeft = 0;
    std::int16_t MatchRight = 0;
    std::int16_t Weapon = 0;  // 0 foil, 1 epee, 2 sabre
    std::int16_t StatusSound = 0;
    friend bool operator==(const StatusGroup&, const StatusGroup&) = default;
};

// The eight flags of the lamp byte.
struct LampState {
    bool LeftValid = false;
    bool LeftOffTarget = false;
    bool RightOffTarget = false;
    bool RightValid = false;
    bool LeftBlocking = false;
    bool RightBlocking = false;
    bool LeftSBC = false;
    bool RightSBC = false;
    friend bool operator==(const LampState&, const LampState&) = default;
};

struct TouchGroup {
    std::uint8_t TouchLamps = 0;
    LampState Lamps;
    std::int16_t TouchSound = 0;
    friend bool operator==(const TouchGroup&, const TouchGroup&) = default;
};

struct ClockGroup {
    std::int16_t Minutes = 3;
    std::int16_t Seconds = 0;
    std::int16_t Hundredths = 0;
    std::int16_t Period = 1;
    bool ScoringDisarmed = false;
    std::int16_t ClockSound = 0;
    CardState NonCombat = CardState::None;
    friend bool operator==(const ClockGroup&, const ClockGroup&) = default;
};

// One per program. A default-constructed state holds the start-up values; the fields the
// start-up leaves open carry the board reset values, since every program resets its board
// before the first message can arrive.
struct BoutState {
    IdentityGroup Identity;
    StatusGroup Status;
    TouchGroup Touch;
    ClockGroup Clock;

    // Program side: true while the display shows the two sides exchanged.
    bool DisplaySwapped = false;
    // Program side: how received paths are used, and whether an identity message decided it.
    PicturePathMode PicturePath = PicturePathMode::None;
    bool PicturePathDecided = false;
    friend bool operator==(const BoutState&, const BoutState&) = default;
};

// The board reset values: applied when the connection closes or the strip changes. The
// program swaps its display back first when `DisplaySwapped` is set (it is false after the
// reset). Identity texts, `TeamRound` and the last sound codes are left as they are, and so is
// the picture path mode: only its decision is cleared.
void ResetBoutState(BoutState& state);

// Unpacking of the status and lamp bytes.
CardState LeftCard(std::uint8_t byteA);  // the red bit wins over the yellow one
CardState RightCard(std::uint8_t byteA);
std::int16_t FormatPeriodsOf(std::uint8_t byteB);
std::int16_t TeamRoundOf(std::uint8_t byteB);
bool SidesSwappedOf(std::uint8_t byteB);
LampState UnpackLamps(std::uint8_t touchLamps);
// `NonCombat` byte of a clock message: 0, 1 and 2 name a state, other values none.
std::optional<CardState> NonCombatOf(std::uint8_t value);

// Keep the fields of a decoded message in the state. Only the header bytes that arrived are
// taken; `Weapon` and `NonCombat` values outside their range leave the kept value.
void StoreIdentity(BoutState& state, const IdentityMessage& m);
void StoreStatus(BoutState& state, const StatusMessage& m);
void StoreTouch(BoutState& state, const TouchMessage& m);
// The kept hundredths follow the clock text rule: 0 once ten seconds or more are shown.
void StoreClock(BoutState& state, const ClockMessage& m);

// The clock labels `lblMins`, `lblColon` and `lblSecs`, and the hundredths to keep.
enum class ClockVariant : std::uint8_t { Repeater, Scoreboard };
struct ClockText {
    std::string Mins;
    std::string Colon;
    std::string Secs;
    std::int16_t Hundredths = 0;
    friend bool operator==(const ClockText&, const ClockText&) = default;
};
// From ten seconds up: minutes ":" two-digit seconds, hundredths dropped. Below: seconds "."
// fraction; the repeater writes a fraction of 0 to 9 as two digits while the clock is white.
// 0:00.00 shows as 0:00.
ClockText MakeClockText(ClockVariant variant, std::int16_t minutes, std::int16_t seconds,
                        std::int16_t hundredths, bool clockWhite);

// Event sound codes of the status, touch and clock messages.
inline constexpr int SoundCount = 12;
inline constexpr std::uint8_t StopHitSoundsCode = 254;
enum class SoundField : std::uint8_t { Status, Touch, Clock };
enum class SoundAction : std::uint8_t { Nothing, Play, StopHitSounds };
struct SoundRequest {
    SoundAction Action = SoundAction::Nothing;
    int Index = -1;  // the event sound to play, for Play
    friend bool operator==(const SoundRequest&, const SoundRequest&) = default;
};
// 0 to 11 play that event sound; 254 stops the hit sounds in status and touch messages (not
// in clock messages); every other code does nothing.
SoundRequest SoundRequestFor(SoundField field, std::uint8_t code);

// Rest-period text that ends the rest period.
inline constexpr const char* kRestPeriodOver = "0:00";

}  // namespace vek
