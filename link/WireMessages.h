// The messages of the bout-state stream: one table of kinds, the decoded form of each message
// with the description of its bytes, and the encoders the scoring-machine stand-in and the
// tests use.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "link/WireFields.h"

namespace vek {

enum class MessageKind : std::uint8_t {
    Identity = 1,
    Status = 2,
    Touch = 3,
    Clock = 4,
    ScoreSheet = 6,
    RestPeriod = 7,
};

// Every decoded message records how many bytes of its fixed header arrived
// (`HeaderBytes`). A short header is applied as far as it goes: `Has(offset)` tells whether
// the byte at that offset arrived. Encoders always write whole messages.
struct MessageHeaderInfo {
    std::size_t HeaderBytes = 0;
    constexpr bool Has(std::size_t offset) const { return offset < HeaderBytes; }
    friend bool operator==(const MessageHeaderInfo&, const MessageHeaderInfo&) = default;
};

// Each message type below names its kind and short name (as the decode tool shows it) and
// describes its bytes once in `Describe` (see link/WireFields.h). The offset constants are
// counted from that description.

struct SideIdentity {
    std::string Name;
    std::string Country;
    std::string ClubName;
    std::string PhotoFile;
    std::string FlagFile;
    std::string ClubLogoFile;

    template <class Archive>
    static constexpr void Describe(Archive& a) {
        a.Text("Name", &SideIdentity::Name);
        a.Text("Country", &SideIdentity::Country);
        a.Text("ClubName", &SideIdentity::ClubName);
        a.Text("PhotoFile", &SideIdentity::PhotoFile);
        a.Text("FlagFile", &SideIdentity::FlagFile);
        a.Text("ClubLogoFile", &SideIdentity::ClubLogoFile);
    }
    friend bool operator==(const SideIdentity&, const SideIdentity&) = default;
};

struct IdentityMessage : MessageHeaderInfo {
    static constexpr MessageKind kKind = MessageKind::Identity;
    static constexpr const char* kName = "identity";
    static const std::size_t kMatchTypeOffset;
    std::uint8_t MatchType = 0;
    std::string LogoFile;
    SideIdentity Left;
    SideIdentity Right;

    template <class Archive>
    static constexpr void Describe(Archive& a) {
        a.Unused();
        a.Byte("MatchType", &IdentityMessage::MatchType, ByteMeaning::Number);
        a.Unused();
        a.Unused();
        a.Text("LogoFile", &IdentityMessage::LogoFile);
        a.Side("Left", &IdentityMessage::Left);
        a.Side("Right", &IdentityMessage::Right);
    }
    friend bool operator==(const IdentityMessage&, const IdentityMessage&) = default;
};

struct StatusMessage : MessageHeaderInfo {
    static constexpr MessageKind kKind = MessageKind::Status;
    static constexpr const char* kName = "status";
    static const std::size_t kByteAOffset;
    static const std::size_t kByteBOffset;
    static const std::size_t kScoreLeftOffset;
    static const std::size_t kScoreRightOffset;
    static const std::size_t kMatchLeftOffset;
    static const std::size_t kMatchRightOffset;
    static const std::size_t kWeaponOffset;
    static const std::size_t kStatusSoundOffset;
    std::uint8_t ByteA = 0;  // see StatusByteA below
    std::uint8_t ByteB = 0;  // see StatusByteB below
    std::uint8_t ScoreLeft = 0;
    std::uint8_t ScoreRight = 0;
    std::uint8_t MatchLeft = 0;
    std::uint8_t MatchRight = 0;
    std::uint8_t Weapon = 0;
    std::uint8_t StatusSound = 0;

    template <class Archive>
    static constexpr void Describe(Archive& a) {
        a.Unused();
        a.Byte("ByteA", &StatusMessage::ByteA, ByteMeaning::StatusByteA);
        a.Byte("ByteB", &StatusMessage::ByteB, ByteMeaning::StatusByteB);
        a.Byte("ScoreLeft", &StatusMessage::ScoreLeft, ByteMeaning::Number);
        a.Byte("ScoreRight", &StatusMessage::ScoreRight, ByteMeaning::Number);
        a.Byte("MatchLeft", &StatusMessage::MatchLeft, ByteMeaning::Number);
        a.Byte("MatchRight", &StatusMessage::MatchRight, ByteMeaning::Number);
        a.Byte("Weapon", &StatusMessage::Weapon, ByteMeaning::Number);
        a.Byte("StatusSound", &StatusMessage::StatusSound, ByteMeaning::Number);
        a.Unused();
    }
    friend bool operator==(const StatusMessage&, const StatusMessage&) = default;
};

struct TouchMessage : MessageHeaderInfo {
    static constexpr MessageKind kKind = MessageKind::Touch;
    static constexpr const char* kName = "touch";
    static const std::size_t kTouchLampsOffset;
    static const std::size_t kTouchSoundOffset;
    std::uint8_t TouchLamps = 0;  // see LampFlags below
    std::uint8_t TouchSound = 0;

    template <class Archive>
    static constexpr void Describe(Archive& a) {
        a.Unused();
        a.Byte("TouchLamps", &TouchMessage::TouchLamps, ByteMeaning::Lamps);
        a.Byte("TouchSound", &TouchMessage::TouchSound, ByteMeaning::Number);
        a.Unused();
    }
    friend bool operator==(const TouchMessage&, const TouchMessage&) = default;
};

struct ClockMessage : MessageHeaderInfo {
    static constexpr MessageKind kKind = MessageKind::Clock;
    static constexpr const char* kName = "clock";
    static const std::size_t kMinutesOffset;
    static const std::size_t kSecondsOffset;
    static const std::size_t kHundredthsOffset;
    static const std::size_t kPeriodOffset;
    static const std::size_t kScoringDisarmedOffset;
    static const std::size_t kClockSoundOffset;
    static const std::size_t kNonCombatOffset;
    std::uint8_t Minutes = 0;
    std::uint8_t Seconds = 0;
    std::uint8_t Hundredths = 0;
    std::uint8_t Period = 0;
    std::uint8_t ScoringDisarmed = 0;  // non-zero: disarmed
    std::uint8_t ClockSound = 0;
    std::uint8_t NonCombat = 0;

    template <class Archive>
    static constexpr void Describe(Archive& a) {
        a.Unused();
        a.Byte("Minutes", &ClockMessage::Minutes, ByteMeaning::Number);
        a.Byte("Seconds", &ClockMessage::Seconds, ByteMeaning::Number);
        a.Byte("Hundredths", &ClockMessage::Hundredths, ByteMeaning::Number);
        a.Byte("Period", &ClockMessage::Period, ByteMeaning::Number);
        a.Byte("ScoringDisarmed", &ClockMessage::ScoringDisarmed, ByteMeaning::Flag);
        a.Byte("ClockSound", &ClockMessage::ClockSound, ByteMeaning::Number);
        a.Byte("NonCombat", &ClockMessage::NonCombat, ByteMeaning::Card);
        a.Unused();
    }
    friend bool operator==(const ClockMessage&, const ClockMessage&) = default;
};

struct ScoreSheetMessage : MessageHeaderInfo {
    static constexpr MessageKind kKind = MessageKind::ScoreSheet;
    static constexpr const char* kName = "sheet";
    std::string ScoreSheetFile;

    template <class Archive>
    static constexpr void Describe(Archive& a) {
        a.Unused();
        a.Unused();
        a.Text("ScoreSheetFile", &ScoreSheetMessage::ScoreSheetFile);
    }
    friend bool operator==(const ScoreSheetMessage&, const ScoreSheetMessage&) = default;
};

struct RestPeriodMessage : MessageHeaderInfo {
    static constexpr MessageKind kKind = MessageKind::RestPeriod;
    static constexpr const char* kName = "rest";
    // The five characters at offsets 1 to 5 as they arrived (fewer for a short header).
    std::string RawText;
    // The countdown text: RawText without its first character when that is the digit 0.
    std::string RestText;

    template <class Archive>
    static constexpr void Describe(Archive& a) {
        a.Countdown("RestText", &RestPeriodMessage::RawText, &RestPeriodMessage::RestText, 5);
    }
    friend bool operator==(const RestPeriodMessage&, const RestPeriodMessage&) = default;
};

inline constexpr std::size_t IdentityMessage::kMatchTypeOffset =
    OffsetOf(&IdentityMessage::MatchType);
inline constexpr std::size_t StatusMessage::kByteAOffset = OffsetOf(&StatusMessage::ByteA);
inline constexpr std::size_t StatusMessage::kByteBOffset = OffsetOf(&StatusMessage::ByteB);
inline constexpr std::size_t StatusMessage::kScoreLeftOffset = OffsetOf(&StatusMessage::ScoreLeft);
inline constexpr std::size_t StatusMessage::kScoreRightOffset =
    OffsetOf(&StatusMessage::ScoreRight);
inline constexpr std::size_t StatusMessage::kMatchLeftOffset = OffsetOf(&StatusMessage::MatchLeft);
inline constexpr std::size_t StatusMessage::kMatchRightOffset =
    OffsetOf(&StatusMessage::MatchRight);
inline constexpr std::size_t StatusMessage::kWeaponOffset = OffsetOf(&StatusMessage::Weapon);
inline constexpr std::size_t StatusMessage::kStatusSoundOffset =
    OffsetOf(&StatusMessage::StatusSound);
inline constexpr std::size_t TouchMessage::kTouchLampsOffset = OffsetOf(&TouchMessage::TouchLamps);
inline constexpr std::size_t TouchMessage::kTouchSoundOffset = OffsetOf(&TouchMessage::TouchSound);
inline constexpr std::size_t ClockMessage::kMinutesOffset = OffsetOf(&ClockMessage::Minutes);
inline constexpr std::size_t ClockMessage::kSecondsOffset = OffsetOf(&ClockMessage::Seconds);
inline constexpr std::size_t ClockMessage::kHundredthsOffset = OffsetOf(&ClockMessage::Hundredths);
inline constexpr std::size_t ClockMessage::kPeriodOffset = OffsetOf(&ClockMessage::Period);
inline constexpr std::size_t ClockMessage::kScoringDisarmedOffset =
    OffsetOf(&ClockMessage::ScoringDisarmed);
inline constexpr std::size_t ClockMessage::kClockSoundOffset = OffsetOf(&ClockMessage::ClockSound);
inline constexpr std::size_t ClockMessage::kNonCombatOffset = OffsetOf(&ClockMessage::NonCombat);

// The table of kinds: every message type the decoder knows.
template <class... M>
struct MessageTypeList {
    // Calls f.template operator()<M>() for each type, in order.
    template <class F>
    static constexpr void ForEach(F&& f) {
        (f.template operator()<M>(), ...);
    }
};
using WireMessageTypes = MessageTypeList<IdentityMessage, StatusMessage, TouchMessage, ClockMessage,
                                         ScoreSheetMessage, RestPeriodMessage>;

namespace wire_layout {

struct KindLayout {
    std::uint8_t HeaderLength = 0;
    std::uint8_t Strings = 0;
};

constexpr std::array<KindLayout, 256> MakeKindLayouts() {
    std::array<KindLayout, 256> table{};
    WireMessageTypes::ForEach([&]<class M>() {
        auto& entry = table[static_cast<std::uint8_t>(M::kKind)];
        // A kind taken by two message types, or a description with a header byte after a
        // string, stops the compilation here.
        if (entry.HeaderLength != 0) throw "two message types share a kind";
        if (!DescribesHeaderFirst<M>()) throw "a header byte is described after a string";
        entry.HeaderLength = static_cast<std::uint8_t>(DescribedHeaderLength<M>());
        entry.Strings = static_cast<std::uint8_t>(DescribedStringCount<M>());
    });
    return table;
}

inline constexpr std::array<KindLayout, 256> kKindLayouts = MakeKindLayouts();

}  // namespace wire_layout

// Fixed header length of each kind, the kind byte included; 0 for kinds that discard the
// buffer (0, 5 and 8 to 255).
constexpr std::size_t HeaderLength(std::uint8_t kind) {
    return wire_layout::kKindLayouts[kind].HeaderLength;
}

// Number of wire strings that follow the header of each kind.
constexpr std::size_t WireStringCount(std::uint8_t kind) {
    return wire_layout::kKindLayouts[kind].Strings;
}

// The longest fixed header of all kinds.
inline constexpr std::size_t kLongestHeader = [] {
    std::size_t longest = 0;
    for (std::size_t kind = 0; kind < 256; ++kind) {
        longest = std::max(longest, HeaderLength(static_cast<std::uint8_t>(kind)));
    }
    return longest;
}();

// The header lengths the scoring machine sends; a description that strays from them does not
// compile.
static_assert(HeaderLength(1) == 5 && HeaderLength(2) == 11 && HeaderLength(3) == 5 &&
              HeaderLength(4) == 10 && HeaderLength(6) == 3 && HeaderLength(7) == 6);
static_assert(WireStringCount(1) == 13 && WireStringCount(6) == 1);

// How far the message at the front of a stream reaches, by its kind's header length and the
// lengths of its wire strings (a negative length carries no text).
struct MessageExtent {
    enum class Outcome : std::uint8_t {
        Whole,       // every byte has arrived; `Bytes` is the message's length
        Incomplete,  // its rest has not arrived; at least `Bytes` must have arrived to know more
        TooLong,     // a string claims more than the longest allowed: no message is that long
        NoMessage,   // a kind that is not a message (0, 5, 8 to 255)
    };
    Outcome Result = Outcome::NoMessage;
    std::size_t Bytes = 0;
    friend bool operator==(const MessageExtent&, const MessageExtent&) = default;
};

// The extent of a message of `kind` of which `arrived` bytes are there. `lengthAt(offset)`
// gives the 32-bit length at that offset (only asked where all four bytes arrived). A string
// longer than `longestString` ends the measure as TooLong, unless the message was already
// found Incomplete before it.
template <class LengthAt>
constexpr MessageExtent MeasureMessage(std::uint8_t kind, std::size_t arrived,
                                       std::size_t longestString, LengthAt&& lengthAt) {
    using R = MessageExtent::Outcome;
    std::size_t at = HeaderLength(kind);
    if (at == 0) return {R::NoMessage, 0};
    if (arrived < at) return {R::Incomplete, at};
    for (std::size_t s = 0; s < WireStringCount(kind); ++s) {
        if (arrived - at < 4) return {R::Incomplete, at + 4};
        const std::int32_t length = lengthAt(at);
        at += 4;
        if (length <= 0) continue;
        if (static_cast<std::size_t>(length) > longestString) return {R::TooLong, at};
        at += static_cast<std::size_t>(length);
        if (arrived < at) return {R::Incomplete, at};
    }
    return {R::Whole, at};
}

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

// Encoders: each returns the whole message as it goes on the wire (whatever `HeaderBytes`
// says). Strings are UTF-8 and are written in Windows-1252 (characters it cannot hold become
// '?'); the countdown text of a rest period is written byte for byte.
template <class M>
std::vector<std::uint8_t> EncodeMessage(const M& m);

inline std::vector<std::uint8_t> EncodeIdentity(const IdentityMessage& m) {
    return EncodeMessage(m);
}
inline std::vector<std::uint8_t> EncodeStatus(const StatusMessage& m) {
    return EncodeMessage(m);
}
inline std::vector<std::uint8_t> EncodeTouch(const TouchMessage& m) {
    return EncodeMessage(m);
}
inline std::vector<std::uint8_t> EncodeClock(const ClockMessage& m) {
    return EncodeMessage(m);
}
inline std::vector<std::uint8_t> EncodeScoreSheet(const ScoreSheetMessage& m) {
    return EncodeMessage(m);
}
// Writes the five characters of `mmss` ("01:30"); shorter texts are padded with spaces.
std::vector<std::uint8_t> EncodeRestPeriod(const std::string& mmss);
// The one thing a client sends: the 16-bit integer 255, least significant byte first.
inline constexpr std::array<std::uint8_t, 2> kGreeting{0xFF, 0x00};

}  // namespace vek
