// The decoding loop of the bout-state stream.
#include "link/BoutDecoder.h"

#include <algorithm>
#include <array>
#include <span>

#include "link/Text1252.h"

namespace vek {
namespace {

constexpr std::size_t kLongestHeader = 11;

// The fixed header as far as it has arrived; bytes that did not arrive read as 0 and are
// marked missing by HeaderBytes.
struct Header {
    std::array<std::uint8_t, kLongestHeader> Bytes{};
    std::size_t Length = 0;
    std::uint8_t At(std::size_t offset) const { return offset < Length ? Bytes[offset] : 0; }
};

Header ReadHeader(ByteSource& source, std::size_t length) {
    Header h;
    h.Length = source.Read(std::span(h.Bytes.data(), std::min(length, kLongestHeader)));
    return h;
}

void ReadSide(ByteSource& source, SideIdentity& side) {
    for (std::string* s : {&side.Name, &side.Country, &side.ClubName, &side.PhotoFile,
                           &side.FlagFile, &side.ClubLogoFile}) {
        *s = ReadWireString(source);
    }
}

IdentityMessage DecodeIdentity(ByteSource& source, const Header& h) {
    IdentityMessage m;
    m.HeaderBytes = h.Length;
    m.MatchType = h.At(IdentityMessage::kMatchTypeOffset);
    m.LogoFile = ReadWireString(source);
    ReadSide(source, m.Left);
    ReadSide(source, m.Right);
    return m;
}

StatusMessage DecodeStatus(const Header& h) {
    StatusMessage m;
    m.HeaderBytes = h.Length;
    m.ByteA = h.At(StatusMessage::kByteAOffset);
    m.ByteB = h.At(StatusMessage::kByteBOffset);
    m.ScoreLeft = h.At(StatusMessage::kScoreLeftOffset);
    m.ScoreRight = h.At(StatusMessage::kScoreRightOffset);
    m.MatchLeft = h.At(StatusMessage::kMatchLeftOffset);
    m.MatchRight = h.At(StatusMessage::kMatchRightOffset);
    m.Weapon = h.At(StatusMessage::kWeaponOffset);
    m.StatusSound = h.At(StatusMessage::kStatusSoundOffset);
    return m;
}

TouchMessage DecodeTouch(const Header& h) {
    TouchMessage m;
    m.HeaderBytes = h.Length;
    m.TouchLamps = h.At(TouchMessage::kTouchLampsOffset);
    m.TouchSound = h.At(TouchMessage::kTouchSoundOffset);
    return m;
}

ClockMessage DecodeClock(const Header& h) {
    ClockMessage m;
    m.HeaderBytes = h.Length;
    m.Minutes = h.At(ClockMessage::kMinutesOffset);
    m.Seconds = h.At(ClockMessage::kSecondsOffset);
    m.Hundredths = h.At(ClockMessage::kHundredthsOffset);
    m.Period = h.At(ClockMessage::kPeriodOffset);
    m.ScoringDisarmed = h.At(ClockMessage::kScoringDisarmedOffset);
    m.ClockSound = h.At(ClockMessage::kClockSoundOffset);
    m.NonCombat = h.At(ClockMessage::kNonCombatOffset);
    return m;
}

RestPeriodMessage DecodeRestPeriod(const Header& h) {
    RestPeriodMessage m;
    m.HeaderBytes = h.Length;
    std::string raw;
    for (std::size_t offset = 1; offset < h.Length; ++offset) {
        raw.push_back(static_cast<char>(h.Bytes[offset]));
    }
    // 01:30 is shown as 1:30; 10:00 keeps both digits.
    const std::string_view shown =
        (!raw.empty() && raw.front() == '0') ? std::string_view(raw).substr(1) : raw;
    m.RawText = Windows1252ToUtf8(raw);
    m.RestText = Windows1252ToUtf8(shown);
    return m;
}

}  // namespace

std::string ReadWireString(ByteSource& source) {
    const std::optional<std::int32_t> length = source.ReadInt32();
    if (!length || *length <= 0) return {};
    // Never trust the length for the allocation: take only what has arrived.
    const std::size_t n =
        std::min<std::size_t>(static_cast<std::size_t>(*length), source.BytesWaiting());
    std::string bytes(n, '\0');
    const std::size_t got =
        source.Read(std::span(reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size()));
    bytes.resize(got);
    if (bytes == " ") return {};
    return Windows1252ToUtf8(bytes);
}

void DecodeBoutStream(ByteSource& source, BoutAppliers& appliers) {
    // No state is held across an applier call, so a nested run on the same source simply
    // leaves this loop less (or nothing) to do.
    while (source.BytesWaiting() > 0) {
        const std::optional<std::uint8_t> kind = source.PeekByte();
        if (!kind) return;
        const std::size_t length = HeaderLength(*kind);
        if (length == 0) {
            const std::size_t dropped = source.DiscardAll();
            appliers.OnDiscard(*kind, dropped);
            continue;
        }
        const Header h = ReadHeader(source, length);
        switch (static_cast<MessageKind>(*kind)) {
            case MessageKind::Identity:
                appliers.OnIdentity(DecodeIdentity(source, h));
                break;
            case MessageKind::Status:
                appliers.OnStatus(DecodeStatus(h));
                break;
            case MessageKind::Touch:
                appliers.OnTouch(DecodeTouch(h));
                break;
            case MessageKind::Clock:
                appliers.OnClock(DecodeClock(h));
                break;
            case MessageKind::ScoreSheet: {
                ScoreSheetMessage m;
                m.HeaderBytes = h.Length;
                m.ScoreSheetFile = ReadWireString(source);
                appliers.OnScoreSheet(m);
                break;
            }
            case MessageKind::RestPeriod:
                appliers.OnRestPeriod(DecodeRestPeriod(h));
                break;
        }
    }
}

}  // namespace vek
