// The demo bout's timeline.
#include "tools/scoring-machine/DemoScript.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "link/BoutState.h"
#include "link/WireMessages.h"
#include "tools/sheetgen/SampleSheets.h"

namespace vek {
namespace {

// Event sounds of the catalogue the demo asks for.
constexpr std::uint8_t kIntroSound = 0;
constexpr std::uint8_t kHitSound = 1;
constexpr std::uint8_t kRightHitSound = 2;
constexpr std::uint8_t kClockOnSound = 3;
constexpr std::uint8_t kClockOffSound = 4;
constexpr std::uint8_t kScoreLeftSound = 5;
constexpr std::uint8_t kScoreRightSound = 6;
constexpr std::uint8_t kScoreDecrementSound = 7;
constexpr std::uint8_t kWeaponSound = 8;
constexpr std::uint8_t kTimeExpiredSound = 9;
constexpr std::uint8_t kBlockingSound = 10;
constexpr std::uint8_t kExitSound = 11;
constexpr std::uint8_t kOutOfRangeSound = 12;

constexpr double kLampMs = 1500;
constexpr int kPeriodMs = 60'000;
constexpr int kShortPeriodMs = 30'000;
constexpr int kPoolSize = 8;

// What the scoring machine shows at this moment: the status fields as a client keeps them,
// and the running clock. Each message is made from it.
struct LiveBout : StatusGroup {
    LiveBout() {
        ClockWhite = false;  // white while the clock runs
        FormatPeriods = 3;
    }
    int RemainingMs = kPeriodMs;
    std::int16_t Period = 1;
    bool ScoringDisarmed = false;
    CardState NonCombat = CardState::None;
};

std::uint8_t ByteAOf(const LiveBout& b) {
    namespace A = StatusByteA;
    std::uint8_t a = 0;
    if (b.ClockWhite) a |= A::ClockWhite;
    if (b.SoundOn) a |= A::SoundOn;
    if (b.PriorityLeft) a |= A::PriorityLeft;
    if (b.PriorityRight) a |= A::PriorityRight;
    // A red card on the left keeps its yellow bit, on the right it does not: clients must let
    // the red bit win either way.
    if (b.CardLeft == CardState::Yellow) a |= A::LeftYellow;
    if (b.CardLeft == CardState::Red) a |= A::LeftYellow | A::LeftRed;
    if (b.CardRight == CardState::Yellow) a |= A::RightYellow;
    if (b.CardRight == CardState::Red) a |= A::RightRed;
    return a;
}

std::uint8_t ByteBOf(const LiveBout& b) {
    namespace B = StatusByteB;
    auto value = static_cast<std::uint8_t>(b.FormatPeriods & B::FormatPeriodsMask);
    value |= static_cast<std::uint8_t>((b.TeamRound & B::TeamRoundMask) << B::TeamRoundShift);
    if (b.SidesSwapped) value |= B::SidesSwapped;
    return value;
}

std::string TwoDigits(int n) {
    char text[4];
    std::snprintf(text, sizeof text, "%02d", n % 100);
    return text;
}

class LoopBuilder {
public:
    explicit LoopBuilder(double rate) : clockStepMs_(1000.0 / rate) {}

    LiveBout Bout;

    DemoLoop Take() { return DemoLoop{std::move(steps_), now_}; }
    void Wait(double ms) { now_ += ms; }

    void Send(std::vector<std::uint8_t> message) {
        steps_.push_back(DemoStep{now_, std::move(message), std::nullopt, {}});
    }
    void SendSheet(std::vector<std::uint8_t> message, ScoreSheetState sheet,
                   std::filesystem::path path) {
        steps_.push_back(DemoStep{now_, std::move(message), std::move(sheet), std::move(path)});
    }

    void SendStatus(std::uint8_t sound = kNoSound) {
        StatusMessage m;
        m.ByteA = ByteAOf(Bout);
        m.ByteB = ByteBOf(Bout);
        m.ScoreLeft = static_cast<std::uint8_t>(Bout.ScoreLeft);
        m.ScoreRight = static_cast<std::uint8_t>(Bout.ScoreRight);
        m.MatchLeft = static_cast<std::uint8_t>(Bout.MatchLeft);
        m.MatchRight = static_cast<std::uint8_t>(Bout.MatchRight);
        m.Weapon = static_cast<std::uint8_t>(Bout.Weapon);
        m.StatusSound = sound;
        Send(EncodeStatus(m));
    }

    void SendClock(std::uint8_t sound = kNoSound) {
        const int ms = Bout.RemainingMs;
        ClockMessage m;
        m.Minutes = static_cast<std::uint8_t>(ms / 60'000);
        m.Seconds = static_cast<std::uint8_t>(ms / 1000 % 60);
        // The fraction is shown only in the last ten seconds.
        m.Hundredths = ms < 10'000 ? static_cast<std::uint8_t>(ms % 1000 / 10) : 0;
        m.Period = static_cast<std::uint8_t>(Bout.Period);
        m.ScoringDisarmed = Bout.ScoringDisarmed ? 1 : 0;
        m.ClockSound = sound;
        m.NonCombat = static_cast<std::uint8_t>(Bout.NonCombat);
        Send(EncodeClock(m));
    }

    void SendTouch(std::uint8_t lamps, std::uint8_t sound) {
        TouchMessage m;
        m.TouchLamps = lamps;
        m.TouchSound = sound;
        Send(EncodeTouch(m));
    }

    void StartClock() {
        Bout.ClockWhite = true;
        SendStatus(kClockOnSound);
    }

    void HaltClock(std::uint8_t sound = kClockOffSound) {
        Bout.ClockWhite = false;
        SendStatus(sound);
    }

    // The clock runs in real time: one clock message every 1/rate seconds.
    void RunClock(int untilMs) {
        while (Bout.RemainingMs > untilMs) {
            Wait(clockStepMs_);
            Bout.RemainingMs =
                std::max(untilMs, Bout.RemainingMs - static_cast<int>(clockStepMs_ + 0.5));
            SendClock(Bout.RemainingMs == 0 ? kTimeExpiredSound : kNoSound);
        }
    }

    // A touch: the lamps light and the clock stops, the score follows, the lamps go out
    // and the hit sounds are stopped.
    void Touch(std::uint8_t lamps, std::uint8_t sound, int left, int right) {
        SendTouch(lamps, sound);
        Bout.ClockWhite = false;
        Bout.ScoreLeft = static_cast<std::int16_t>(Bout.ScoreLeft + left);
        Bout.ScoreRight = static_cast<std::int16_t>(Bout.ScoreRight + right);
        SendStatus(right > left ? kScoreRightSound : kScoreLeftSound);
        Wait(kLampMs);
        SendTouch(0, StopHitSoundsCode);
        Wait(500);
    }

    void RestPeriod(int seconds) {
        // A rest minute passes in twelve seconds, so the loop stays short.
        for (int left = seconds; left >= 0; left -= 5) {
            Send(EncodeRestPeriod(TwoDigits(left / 60) + ":" + TwoDigits(left % 60)));
            Wait(1000);
        }
    }

private:
    double clockStepMs_;
    double now_ = 0;
    std::vector<DemoStep> steps_;
};

bool HasBoutToFence(const ScoreSheetState& sheet) {
    const int count = std::clamp<int>(sheet.SheetHeader.PoolBoutCount, 0, kPoolBoutSlots);
    for (int row = 0; row < count; ++row) {
        if (sheet.PoolBoutOrder.At(row, 0) > 0 && sheet.PoolBoutOrder.At(row, 1) > 0) return true;
    }
    return false;
}

// The order row of the bout the sheet names next, or the first bout still to fence.
std::optional<int> NextBoutRow(const ScoreSheetState& sheet) {
    const int count = std::clamp<int>(sheet.SheetHeader.PoolBoutCount, 0, kPoolBoutSlots);
    std::optional<int> first;
    for (int row = 0; row < count; ++row) {
        const int a = sheet.PoolBoutOrder.At(row, 0);
        const int b = sheet.PoolBoutOrder.At(row, 1);
        if (a <= 0 || b <= 0) continue;
        if (a == sheet.SheetHeader.PoolValueA && b == sheet.SheetHeader.PoolValueB) return row;
        if (!first) first = row;
    }
    return first;
}

SideIdentity FencerSide(const ScoreSheetState& sheet, int seat, const DemoFolder& folder) {
    SideIdentity side;
    const FencerEntry* fencer = sheet.FencerList.Find(seat);
    if (fencer == nullptr) return side;
    side.Name = fencer->DisplayName;
    side.Country = fencer->CountryCode;
    side.ClubName = fencer->ClubName;
    side.PhotoFile = folder.SentPath(DemoPhotoFile(seat));
    side.FlagFile = folder.SentPath(DemoFlagFile(fencer->CountryCode));
    side.ClubLogoFile = folder.SentPath(DemoClubLogoFile(seat));
    return side;
}

SideIdentity TeamSide(const char* name, const char* country, const DemoFolder& folder) {
    SideIdentity side;
    side.Name = name;
    side.Country = country;
    side.FlagFile = folder.SentPath(DemoFlagFile(country));
    return side;
}

// The pool as it stands, written to the strip's sheet file and announced.
void SendPoolSheet(LoopBuilder& b, const DemoFolder& folder, int strip, const ScoreSheetState& pool,
                   std::int32_t clockMs) {
    ScoreSheetState sheet = pool;
    sheet.SheetHeader.ClockMs = clockMs;
    ScoreSheetMessage sheetMessage;
    sheetMessage.ScoreSheetFile = folder.SentPath(DemoSheetFile(strip));
    b.SendSheet(EncodeScoreSheet(sheetMessage), std::move(sheet),
                folder.LocalPath(DemoSheetFile(strip)));
}

}  // namespace

ScoreSheetState DemoPool(const std::string& stripText) {
    ScoreSheetState sheet = SamplePool(kPoolSize);
    sheet.SheetHeader.StripNumber = stripText;
    return sheet;
}

DemoScript::DemoScript(DemoScriptConfig config, DemoFolder folder)
    : config_(std::move(config)), folder_(std::move(folder)), sheet_(DemoPool(config_.StripText)) {}

DemoLoop DemoScript::NextLoop() {
    if (!HasBoutToFence(sheet_)) sheet_ = DemoPool(config_.StripText);
    const std::optional<int> row = NextBoutRow(sheet_);
    const int leftSeat = row ? sheet_.PoolBoutOrder.At(*row, 0) : 1;
    const int rightSeat = row ? sheet_.PoolBoutOrder.At(*row, 1) : 2;
    const bool leftWins = loops_ % 2 == 0;

    LoopBuilder b(config_.Rate);
    LiveBout& bout = b.Bout;
    bout.Weapon = static_cast<std::int16_t>(loops_ % 3);

    // A pool bout in three periods ("3 Periods").
    IdentityMessage identity;
    identity.MatchType = static_cast<std::uint8_t>(MatchTypes::ThreePeriods);
    identity.LogoFile = folder_.SentPath(DemoLogoFile());
    identity.Left = FencerSide(sheet_, leftSeat, folder_);
    identity.Right = FencerSide(sheet_, rightSeat, folder_);
    b.Send(EncodeIdentity(identity));
    b.SendStatus(loops_ == 0 ? kIntroSound : kWeaponSound);
    b.SendClock();
    // The pool sheet as the bout begins, so that a desk that connects now sees the pool.
    SendPoolSheet(b, folder_, config_.StripNumber, sheet_, bout.RemainingMs);
    b.Wait(1000);

    // First period.
    b.StartClock();
    b.RunClock(52'000);
    b.Touch(LampFlags::LeftValid, kHitSound, 1, 0);
    b.StartClock();
    b.RunClock(45'000);
    b.Touch(LampFlags::RightValid | LampFlags::LeftOffTarget, kRightHitSound, 0, 1);
    bout.ScoringDisarmed = true;  // the referee checks a weapon
    b.SendClock();
    b.Wait(1500);
    bout.ScoringDisarmed = false;
    b.SendClock();
    b.StartClock();
    b.RunClock(38'000);
    b.Touch(LampFlags::LeftValid | LampFlags::RightValid, kHitSound, 1, 1);
    bout.CardLeft = CardState::Yellow;
    b.SendStatus(kOutOfRangeSound);  // a code no sound answers to
    b.Wait(1000);
    b.StartClock();
    b.RunClock(30'000);
    b.HaltClock();
    bout.NonCombat = CardState::Yellow;
    b.SendClock();
    b.Wait(1000);
    b.StartClock();
    b.RunClock(0);
    b.HaltClock(kNoSound);

    b.RestPeriod(60);

    // Second period, on exchanged sides.
    bout.Period = 2;
    bout.RemainingMs = kShortPeriodMs;
    bout.SidesSwapped = true;
    b.SendStatus();
    b.SendClock();
    b.Wait(1000);
    b.StartClock();
    b.RunClock(28'000);
    b.Touch(LampFlags::RightOffTarget, kHitSound, 0, 0);  // off target: no touch
    b.StartClock();
    b.RunClock(26'000);
    b.Touch(LampFlags::RightValid | LampFlags::LeftBlocking, kRightHitSound, 0, 1);
    bout.CardRight = CardState::Yellow;
    b.SendStatus();
    b.Wait(1000);
    bout.CardRight = CardState::Red;  // a second offence: a touch to the left
    bout.ScoreLeft++;
    b.SendStatus(kScoreLeftSound);
    b.Wait(1000);
    b.StartClock();
    b.RunClock(19'000);
    b.Touch(LampFlags::LeftValid | LampFlags::RightSBC | LampFlags::RightBlocking, kBlockingSound,
            1, 0);
    b.Touch(LampFlags::LeftSBC, kBlockingSound, 0, 0);
    bout.CardLeft = CardState::Red;
    bout.ScoreRight++;
    b.SendStatus(kScoreRightSound);
    b.Wait(1000);
    bout.ScoreLeft++;  // given in error, then taken back
    b.SendStatus(kScoreLeftSound);
    b.Wait(1000);
    bout.ScoreLeft--;
    b.SendStatus(kScoreDecrementSound);
    bout.NonCombat = CardState::Red;
    b.SendClock();
    b.Wait(1000);
    b.StartClock();
    b.RunClock(0);
    b.HaltClock(kNoSound);

    // Level after two periods: a priority minute.
    bout.Period = 3;
    bout.RemainingMs = kPeriodMs;
    bout.SidesSwapped = false;
    bout.NonCombat = CardState::None;
    bout.PriorityLeft = loops_ % 4 < 2;
    bout.PriorityRight = !bout.PriorityLeft;
    b.SendStatus();
    b.SendClock();
    b.Wait(1000);
    b.StartClock();
    b.RunClock(52'000);
    if (leftWins) {
        b.Touch(LampFlags::LeftValid, kHitSound, 1, 0);
    } else {
        b.Touch(LampFlags::RightValid, kRightHitSound, 0, 1);
    }
    bout.PriorityLeft = bout.PriorityRight = false;
    b.SendStatus();

    // The bout goes on the pool sheet, and the sheet is announced.
    if (row) RecordPoolBout(sheet_, *row, bout.ScoreLeft, bout.ScoreRight);
    SendPoolSheet(b, folder_, config_.StripNumber, sheet_, bout.RemainingMs);
    b.Wait(3000);

    // A "Best 2 of 3" match: the match counters count the bouts won.
    identity.MatchType = static_cast<std::uint8_t>(MatchTypes::BestTwoOfThree);
    b.Send(EncodeIdentity(identity));
    bout = LiveBout{};
    bout.FormatPeriods = 1;
    bout.Weapon = static_cast<std::int16_t>(loops_ % 3);
    for (const auto& [left, right] : {std::pair{1, 0}, {1, 1}, {2, 1}}) {
        bout.MatchLeft = static_cast<std::int16_t>(left);
        bout.MatchRight = static_cast<std::int16_t>(right);
        b.SendStatus();
        b.Wait(1500);
    }

    // A team relay "Best 5 of 9" with another weapon: the round and the bouts won.
    IdentityMessage teams;
    teams.MatchType = static_cast<std::uint8_t>(MatchTypes::BestFiveOfNine);
    teams.LogoFile = identity.LogoFile;
    teams.Left = TeamSide("FRANCE", "FRA", folder_);
    teams.Right = TeamSide("ITALIA", "ITA", folder_);
    b.Send(EncodeIdentity(teams));
    bout = LiveBout{};
    bout.FormatPeriods = 1;
    bout.Weapon = static_cast<std::int16_t>((loops_ + 1) % 3);
    b.SendStatus(kWeaponSound);
    for (int round = 1; round <= 9; ++round) {
        bout.TeamRound = static_cast<std::int16_t>(round);
        bout.ScoreLeft = static_cast<std::int16_t>(5 * round - round % 3);
        bout.ScoreRight = static_cast<std::int16_t>(5 * round - (round + 1) % 3);
        (round % 3 == 0 ? bout.MatchRight : bout.MatchLeft)++;
        b.SendStatus();
        b.Wait(1000);
    }
    bout.ClockWhite = false;
    b.SendStatus(kExitSound);
    b.Wait(2000);

    ++loops_;
    return b.Take();
}

}  // namespace vek
