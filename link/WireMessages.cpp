// Encoders of the bout-state messages, as the scoring machine writes them.
#include "link/WireMessages.h"

#include <algorithm>

#include "link/Text1252.h"

namespace vek {
namespace {

std::vector<std::uint8_t> Header(MessageKind kind) {
    std::vector<std::uint8_t> out(HeaderLength(static_cast<std::uint8_t>(kind)), 0);
    out[0] = static_cast<std::uint8_t>(kind);
    return out;
}

void AppendWireString(std::vector<std::uint8_t>& out, const std::string& text) {
    const std::string bytes = Utf8ToWindows1252(text);
    const auto length = static_cast<std::uint32_t>(bytes.size());
    for (int shift = 0; shift < 32; shift += 8) out.push_back((length >> shift) & 0xFF);
    out.insert(out.end(), bytes.begin(), bytes.end());
}

void AppendSide(std::vector<std::uint8_t>& out, const SideIdentity& side) {
    for (const std::string* s : {&side.Name, &side.Country, &side.ClubName, &side.PhotoFile,
                                 &side.FlagFile, &side.ClubLogoFile}) {
        AppendWireString(out, *s);
    }
}

}  // namespace

std::vector<std::uint8_t> EncodeIdentity(const IdentityMessage& m) {
    auto out = Header(MessageKind::Identity);
    out[IdentityMessage::kMatchTypeOffset] = m.MatchType;
    AppendWireString(out, m.LogoFile);
    AppendSide(out, m.Left);
    AppendSide(out, m.Right);
    return out;
}

std::vector<std::uint8_t> EncodeStatus(const StatusMessage& m) {
    auto out = Header(MessageKind::Status);
    out[StatusMessage::kByteAOffset] = m.ByteA;
    out[StatusMessage::kByteBOffset] = m.ByteB;
    out[StatusMessage::kScoreLeftOffset] = m.ScoreLeft;
    out[StatusMessage::kScoreRightOffset] = m.ScoreRight;
    out[StatusMessage::kMatchLeftOffset] = m.MatchLeft;
    out[StatusMessage::kMatchRightOffset] = m.MatchRight;
    out[StatusMessage::kWeaponOffset] = m.Weapon;
    out[StatusMessage::kStatusSoundOffset] = m.StatusSound;
    return out;
}

std::vector<std::uint8_t> EncodeTouch(const TouchMessage& m) {
    auto out = Header(MessageKind::Touch);
    out[TouchMessage::kTouchLampsOffset] = m.TouchLamps;
    out[TouchMessage::kTouchSoundOffset] = m.TouchSound;
    return out;
}

std::vector<std::uint8_t> EncodeClock(const ClockMessage& m) {
    auto out = Header(MessageKind::Clock);
    out[ClockMessage::kMinutesOffset] = m.Minutes;
    out[ClockMessage::kSecondsOffset] = m.Seconds;
    out[ClockMessage::kHundredthsOffset] = m.Hundredths;
    out[ClockMessage::kPeriodOffset] = m.Period;
    out[ClockMessage::kScoringDisarmedOffset] = m.ScoringDisarmed;
    out[ClockMessage::kClockSoundOffset] = m.ClockSound;
    out[ClockMessage::kNonCombatOffset] = m.NonCombat;
    return out;
}

std::vector<std::uint8_t> EncodeScoreSheet(const ScoreSheetMessage& m) {
    auto out = Header(MessageKind::ScoreSheet);
    AppendWireString(out, m.ScoreSheetFile);
    return out;
}

std::vector<std::uint8_t> EncodeRestPeriod(const std::string& mmss) {
    auto out = Header(MessageKind::RestPeriod);
    std::fill(out.begin() + 1, out.end(), static_cast<std::uint8_t>(' '));
    const std::size_t n = std::min(mmss.size(), out.size() - 1);
    std::copy_n(mmss.begin(), n, out.begin() + 1);
    return out;
}

}  // namespace vek
