// The messages of the bout-state stream: one table of kinds, the decoded form of each
// message, and the encoders the scoring-machine stand-in and the tests use.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vek {

enum class MessageKind : std::uint8_t {
    Identity = 1,
    Status = 2,
    Touch = 3,
    Clock = 4,
    ScoreSheet = 6,
    RestPeriod = 7,
};

// Fixed header length of each kind, the kind byte included; 0 for kinds that discard the
// buffer (0, 5 and 8 to 255).
constexpr std::size_t HeaderLength(std::uint8_t kind) {
    switch (kind) {
        case 1:
            return 5;
        case 2:
            return 11;
        case 3:
            return 5;
        case 4:
            return 10;
        case 6:
            return 3;
        case 7:
            return 6;
        default:
            return 0;
    }
}

// Every decoded message records how many bytes of its fixed header arrived
// (`HeaderBytes`). A short header is applied as far as it goes: `Has(offset)` tells whether
// the byte at that offset arrived. Encoders always write whole messages.
struct MessageHeaderInfo {
    std::size_t HeaderBytes = 0;
    constexpr bool Has(std::size_t offset) const { return offset < HeaderBytes; }
    friend bool operator==(const MessageHeaderInfo&, const MessageHeaderInfo&) = default;
};

struct SideIdentity {
    std::string Name;
    std::string Country;
    std::string ClubName;
    std::string PhotoFile;
    std::string FlagFile;
    std::string ClubLogoFile;
    friend bool operator==(const SideIdentity&, const SideIdentity&) = default;
};

struct IdentityMessage : MessageHeaderInfo {
    static constexpr std::size_t kMatchTypeOffset = 2;
    std::uint8_t MatchType = 0;
    std::string LogoFile;
    SideIdentity Left;
    SideIdentity Right;
    friend bool operator==(const IdentityMessage&, const IdentityMessage&) = default;
};

struct StatusMessage : MessageHeaderInfo {
    static constexpr std::size_t kByteAOffset = 2;
    static constexpr std::size_t kByteBOffset = 3;
    static constexpr std::size_t kScoreLeftOffset = 4;
    static constexpr std::size_t kScoreRightOffset = 5;
    static constexpr std::size_t kMatchLeftOffset = 6;
    static constexpr std::size_t kMatchRightOffset = 7;
    static constexpr std::size_t kWeaponOffset = 8;
    static constexpr std::size_t kStatusSoundOffset = 9;
    std::uint8_t ByteA = 0;  // see StatusByteA below
    std::uint8_t ByteB = 0;  // see StatusByteB below
    std::uint8_t ScoreLeft = 0;
    std::uint8_t ScoreRight = 0;
    std::uint8_t MatchLeft = 0;
    std::uint8_t MatchRight = 0;
    std::uint8_t Weapon = 0;
    std::uint8_t StatusSound = 0;
    friend bool operator==(const StatusMessage&, const StatusMessage&) = default;
};

struct TouchMessage : MessageHeaderInfo {
    static constexpr std::size_t kTouchLampsOffset = 2;
    static constexpr std::size_t kTouchSoundOffset = 3;
    std::uint8_t TouchLamps = 0;  // see LampFlags below
    std::uint8_t TouchSound = 0;
    friend bool operator==(const TouchMessage&, const TouchMessage&) = default;
};

struct ClockMessage : MessageHeaderInfo {
    static constexpr std::size_t kMinutesOffset = 2;
    static constexpr std::size_t kSecondsOffset = 3;
    static constexpr std::size_t kHundredthsOffset = 4;
    static constexpr std::size_t kPeriodOffset = 5;
    static constexpr std::size_t kScoringDisarmedOffset = 6;
    static constexpr std::size_t kClockSoundOffset = 7;
    static constexpr std::size_t kNonCombatOffset = 8;
    std::uint8_t Minutes = 0;
    std::uint8_t Seconds = 0;
    std::uint8_t Hundredths = 0;
    std::uint8_t Period = 0;
    std::uint8_t ScoringDisarmed = 0;  // non-zero: disarmed
    std::uint8_t ClockSound = 0;
    std::uint8_t NonCombat = 0;
    friend bool operator==(const ClockMessage&, const ClockMessage&) = default;
};

struct ScoreSheetMessage : MessageHeaderInfo {
    std::string ScoreSheetFile;
    friend bool operator==(const ScoreSheetMessage&, const ScoreSheetMessage&) = default;
};

struct RestPeriodMessage : MessageHeaderInfo {
    // The five characters at offsets 1 to 5 as they arrived (fewer for a short header).
    std::string RawText;
    // The countdown text: RawText without its first character when that is the digit 0.
    std::string RestText;
    friend bool operator==(const RestPeriodMessage&, const RestPeriodMessage&) = default;
};

// Status byte A and B, lamp byte: bit positions, least significant bit first.
namespace StatusByteA {
inline constexpr std::uint8_t ClockWhite = 1u << 0;
inline constexpr std::uint8_t SoundOn = 1u << 1;
inline constexpr std::uint8_t PriorityLeft = 1u << 2;
inline constexpr std::uint8_t PriorityRight = 1u << 3;
inline constexpr std::uint8_t LeftYellow = 1u << 4;
inline constexpr std::uint8_t LeftRed = 1u << 5;
inline constexpr std::uint8_t RightYellow = 1u << 6;
inline constexpr std::uint8_t RightRed = 1u << 7;
}  // namespace StatusByteA

namespace StatusByteB {
inline constexpr std::uint8_t FormatPeriodsMask = 0x03;
inline constexpr std::uint8_t TeamRoundShift = 2;
inline constexpr std::uint8_t TeamRoundMask = 0x0F;  // after the shift
inline constexpr std::uint8_t SidesSwapped = 1u << 6;
inline constexpr std::uint8_t Bit7 = 1u << 7;
}  // namespace StatusByteB

namespace LampFlags {
inline constexpr std::uint8_t LeftValid = 1u << 0;
inline constexpr std::uint8_t LeftOffTarget = 1u << 1;
inline constexpr std::uint8_t RightOffTarget = 1u << 2;
inline constexpr std::uint8_t RightValid = 1u << 3;
inline constexpr std::uint8_t LeftBlocking = 1u << 4;
inline constexpr std::uint8_t RightBlocking = 1u << 5;
inline constexpr std::uint8_t LeftSBC = 1u << 6;
inline constexpr std::uint8_t RightSBC = 1u << 7;
}  // namespace LampFlags

// Encoders: each returns the whole message as it goes on the wire. Strings are UTF-8 and
// are written in Windows-1252 (characters it cannot hold become '?').
std::vector<std::uint8_t> EncodeIdentity(const IdentityMessage& m);
std::vector<std::uint8_t> EncodeStatus(const StatusMessage& m);
std::vector<std::uint8_t> EncodeTouch(const TouchMessage& m);
std::vector<std::uint8_t> EncodeClock(const ClockMessage& m);
std::vector<std::uint8_t> EncodeScoreSheet(const ScoreSheetMessage& m);
// Writes the five characters of `mmss` ("01:30"); shorter texts are padded with spaces.
std::vector<std::uint8_t> EncodeRestPeriod(const std::string& mmss);
// The one thing a client sends: the 16-bit integer 255, least significant byte first.
inline constexpr std::array<std::uint8_t, 2> kGreeting{0xFF, 0x00};

}  // namespace vek
