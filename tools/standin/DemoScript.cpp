// The demo bout's timeline.
#include "tools/standin/DemoScript.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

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
constexpr double kQuickLampMs = 700;  // in the table and team bouts
constexpr int kBoutMs = 3 * 60'000;   // a table or relay bout
constexpr int kTableMatches = 7;
constexpr int kTableOf16Matches = 8;  // its first round: the table of 8 goes on from it
constexpr int kRelayBouts = 9;
constexpr int kPeriodMs = 60'000;
constexpr int kShortPeriodMs = 30'000;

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

    DemoLoop Take() {
        DemoLoop loop;
        loop.Steps = std::move(steps_);
        loop.LengthMs = now_;
        return loop;
    }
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
    void Touch(std::uint8_t lamps, std::uint8_t sound, int left, int right,
               double lampMs = kLampMs) {
        SendTouch(lamps, sound);
        Bout.ClockWhite = false;
        Bout.ScoreLeft = static_cast<std::int16_t>(Bout.ScoreLeft + left);
        Bout.ScoreRight = static_cast<std::int16_t>(Bout.ScoreRight + right);
        SendStatus(right > left ? kScoreRightSound : kScoreLeftSound);
        Wait(lampMs);
        SendTouch(0, StopHitSoundsCode);
        Wait(lampMs / 3);
    }

    // A brisk run of touches until each side has scored `left` and `right` more: doubles
    // while both still score, then single touches, a little clock before each.
    void FenceTouches(int left, int right) {
        while (left > 0 || right > 0) {
            StartClock();
            RunClock(std::max(0, Bout.RemainingMs - 600));
            if (left > 0 && right > 0) {
                Touch(LampFlags::LeftValid | LampFlags::RightValid, kHitSound, 1, 1, kQuickLampMs);
                --left;
                --right;
            } else if (left > 0) {
                Touch(LampFlags::LeftValid, kHitSound, 1, 0, kQuickLampMs);
                --left;
            } else {
                Touch(LampFlags::RightValid, kRightHitSound, 0, 1, kQuickLampMs);
                --right;
            }
        }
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

// A fencer of the sheet with its flag, and with its photo and club logo when `pictures`.
SideIdentity SideOf(const ScoreSheetState& sheet, int seat, const DemoFolder& folder,
                    bool pictures) {
    SideIdentity side;
    const FencerEntry* fencer = sheet.FencerList.Find(seat);
    if (fencer == nullptr) return side;
    side.Name = fencer->DisplayName;
    side.Country = fencer->CountryCode;
    side.ClubName = fencer->ClubName;
    side.FlagFile = folder.SentPath(DemoFlagFile(fencer->CountryCode));
    if (pictures) {
        side.PhotoFile = folder.SentPath(DemoPhotoFile(seat));
        side.ClubLogoFile = folder.SentPath(DemoClubLogoFile(seat));
    }
    return side;
}

// A fencer of the table or the team: the pictures are made for the pool's seats, so only the
// flag is named.
SideIdentity FlagOnlySide(const ScoreSheetState& sheet, int seat, const DemoFolder& folder) {
    return SideOf(sheet, seat, folder, false);
}

// The sheet as it stands, written to the strip's sheet file and announced.
void SendSheet(LoopBuilder& b, const DemoFolder& folder, int strip, const ScoreSheetState& current,
               std::int32_t clockMs) {
    ScoreSheetState sheet = current;
    sheet.SheetHeader.ClockMs = clockMs;
    ScoreSheetMessage sheetMessage;
    sheetMessage.ScoreSheetFile = folder.SentPath(DemoSheetFile(strip));
    b.SendSheet(EncodeScoreSheet(sheetMessage), std::move(sheet),
                folder.LocalPath(DemoSheetFile(strip)));
}

// Where the script stands when it builds a loop.
struct LoopAt {
    const DemoFolder& Folder;
    int Strip = 1;
    int Loop = 0;      // loops built before this one
    int Round = 0;     // times through pool, table and team before this one
    int PoolBout = 0;  // pool bouts fenced before this one
};

// A bout of the pool. False when the pool had no bout left to fence.
bool PoolLoop(LoopBuilder& b, ScoreSheetState& pool, const LoopAt& at) {
    const std::optional<int> row = NextBoutRow(pool);
    const int leftSeat = row ? pool.PoolBoutOrder.At(*row, 0) : 1;
    const int rightSeat = row ? pool.PoolBoutOrder.At(*row, 1) : 2;
    const bool leftWins = at.PoolBout % 2 == 0;

    LiveBout& bout = b.Bout;
    bout.Weapon = static_cast<std::int16_t>(at.PoolBout % 3);

    // A pool bout in three periods ("3 Periods").
    IdentityMessage identity;
    identity.MatchType = static_cast<std::uint8_t>(MatchTypes::ThreePeriods);
    identity.LogoFile = at.Folder.SentPath(DemoLogoFile());
    identity.Left = DemoFencerSide(pool, leftSeat, at.Folder);
    identity.Right = DemoFencerSide(pool, rightSeat, at.Folder);
    b.Send(EncodeIdentity(identity));
    b.SendStatus(at.Loop == 0 ? kIntroSound : kWeaponSound);
    b.SendClock();
    // The pool sheet as the bout begins, so that a desk that connects now sees the pool.
    SendSheet(b, at.Folder, at.Strip, pool, bout.RemainingMs);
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
    // Each side has priority in turn, once won and once lost.
    bout.PriorityLeft = at.PoolBout % 4 == 0 || at.PoolBout % 4 == 3;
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
    if (row) RecordPoolBout(pool, *row, bout.ScoreLeft, bout.ScoreRight);
    SendSheet(b, at.Folder, at.Strip, pool, bout.RemainingMs);
    b.Wait(3000);
    return row.has_value();
}

// A bout to five of a table match or a relay: the clock set, the touches, the clock halted.
void StartBout(LoopBuilder& b) {
    b.Bout.RemainingMs = kBoutMs;
    b.Bout.ClockWhite = false;
    b.SendStatus();
    b.SendClock();
    b.Wait(1000);
}

// The next match of the table in use (of 8 or of 16). False when none is left to fence.
bool TableLoop(LoopBuilder& b, ScoreSheetState& table, const LoopAt& at) {
    const bool of16 = table.SheetHeader.TableSize == 16;
    const int number = of16 ? table.SheetHeader.NextMatch16 : table.SheetHeader.NextMatch8;
    if (number < 1 || number > (of16 ? kTableOf16Matches : kTableMatches)) return false;
    TableMatch& match = of16 ? table.TableOf16[static_cast<std::size_t>(number)]
                             : table.TableOf8[static_cast<std::size_t>(number)];
    const bool bestOfThree = table.SheetHeader.MatchType == MatchTypes::BestTwoOfThree;

    // The first fencer on the left, as the table's lower row.
    IdentityMessage identity;
    identity.MatchType = static_cast<std::uint8_t>(table.SheetHeader.MatchType);
    identity.LogoFile = at.Folder.SentPath(DemoLogoFile());
    identity.Left = FlagOnlySide(table, match.FirstFencer + 1, at.Folder);
    identity.Right = FlagOnlySide(table, match.SecondFencer + 1, at.Folder);
    b.Send(EncodeIdentity(identity));
    LiveBout& bout = b.Bout;
    bout.FormatPeriods = bestOfThree ? 1 : 3;
    bout.Weapon = static_cast<std::int16_t>(at.Round % 3);
    bout.RemainingMs = kBoutMs;
    b.SendStatus(kWeaponSound);
    b.SendClock();
    SendSheet(b, at.Folder, at.Strip, table, bout.RemainingMs);
    b.Wait(1500);

    // Who wins each bout, in turn: 2-0, 1-2 or 2-1 in bouts (or the one bout of a plain
    // match), changing from match to match and round to round.
    static constexpr std::array<std::array<int, 3>, 3> kBoutWinners{
        {{1, 1, 0}, {1, 2, 2}, {1, 2, 1}}};
    const auto& winners = kBoutWinners[static_cast<std::size_t>((number + at.Round) % 3)];
    std::array<std::pair<int, int>, 3> fenced{};
    int firstWins = 0;
    int secondWins = 0;
    for (std::size_t i = 0; i < (bestOfThree ? 3u : 1u); ++i) {
        if (firstWins == 2 || secondWins == 2 || winners[i] == 0) break;
        const int target = bestOfThree ? 5 : 15;
        const int loser = bestOfThree ? 2 + static_cast<int>(i) : 11 + number % 3;
        const bool firstTakes = winners[i] == 1;
        bout.ScoreLeft = bout.ScoreRight = 0;
        StartBout(b);
        b.FenceTouches(firstTakes ? target : loser, firstTakes ? loser : target);
        b.HaltClock();
        fenced[i] = {bout.ScoreLeft, bout.ScoreRight};
        (firstTakes ? firstWins : secondWins)++;
        if (bestOfThree) {
            // The match counters count the bouts won.
            bout.MatchLeft = static_cast<std::int16_t>(firstWins);
            bout.MatchRight = static_cast<std::int16_t>(secondWins);
            b.SendStatus();
        }
        b.Wait(1500);
    }

    // The match goes on the table (bouts won, or the touches of a plain match), with the
    // touches of each bout as they were fenced, and the table is announced.
    const std::int16_t first = match.FirstFencer;
    const std::int16_t second = match.SecondFencer;
    if (bestOfThree) {
        RecordTableMatch(table, number, firstWins, secondWins);
        std::array<std::int16_t*, 9> bouts{
            &match.Bout1First, &match.Bout1Second, &match.Bout1Winner,
            &match.Bout2First, &match.Bout2Second, &match.Bout2Winner,
            &match.Bout3First, &match.Bout3Second, &match.Bout3Winner};
        for (std::size_t i = 0; i < 3; ++i) {
            const auto [left, right] = fenced[i];
            *bouts[3 * i] = static_cast<std::int16_t>(left);
            *bouts[3 * i + 1] = static_cast<std::int16_t>(right);
            *bouts[3 * i + 2] = left == right ? std::int16_t{0} : (left > right ? first : second);
        }
    } else {
        RecordTableMatch(table, number, bout.ScoreLeft, bout.ScoreRight);
    }
    SendSheet(b, at.Folder, at.Strip, table, bout.RemainingMs);
    b.Wait(2000);
    return true;
}

// The digit of a relay order line ("3-6") at `index`, a fencer number; 0 when there is none.
int RelayFencer(const std::string& line, std::size_t index) {
    if (index >= line.size() || line[index] < '1' || line[index] > '8') return 0;
    return line[index] - '0';
}

// The relay bout in progress. False when all nine are fenced.
bool TeamLoop(LoopBuilder& b, ScoreSheetState& team, const LoopAt& at) {
    SheetHeader& h = team.SheetHeader;
    const int round = std::max<int>(h.TeamRound, 1);
    if (round > kRelayBouts) return false;
    const std::string& pair = team.TeamOrder[static_cast<std::size_t>(round - 1)];

    // The first team on the left.
    IdentityMessage identity;
    identity.MatchType = static_cast<std::uint8_t>(MatchTypes::Relay);
    identity.LogoFile = at.Folder.SentPath(DemoLogoFile());
    identity.Left = FlagOnlySide(team, RelayFencer(pair, 0), at.Folder);
    identity.Right =
        FlagOnlySide(team, RelayFencer(pair, pair.empty() ? 0 : pair.size() - 1), at.Folder);
    b.Send(EncodeIdentity(identity));
    // The scores run on from bout to bout: they are the teams' totals.
    LiveBout& bout = b.Bout;
    bout.FormatPeriods = 1;
    bout.Weapon = static_cast<std::int16_t>((at.Round + 1) % 3);
    bout.TeamRound = static_cast<std::int16_t>(round);
    bout.ScoreLeft = static_cast<std::int16_t>(std::atoi(h.TeamScoreText1.c_str()));
    bout.ScoreRight = static_cast<std::int16_t>(std::atoi(h.TeamScoreText2.c_str()));
    bout.RemainingMs = kBoutMs;
    b.SendStatus(round == 1 ? kWeaponSound : kNoSound);
    b.SendClock();
    SendSheet(b, at.Folder, at.Strip, team, bout.RemainingMs);
    b.Wait(1000);

    // A relay bout ends when a team reaches the next multiple of five; one team then the other
    // leads, and the other scores a few.
    const int goal = 5 * round;
    const bool leftLeads = (round + at.Round) % 3 != 0;
    const int leader = leftLeads ? bout.ScoreLeft : bout.ScoreRight;
    const int other = leftLeads ? bout.ScoreRight : bout.ScoreLeft;
    const int leaderGain = std::max(1, goal - leader);
    const int otherGain = std::clamp(1 + round % 3, 0, std::max(0, goal - 1 - other));
    StartBout(b);
    b.FenceTouches(leftLeads ? leaderGain : otherGain, leftLeads ? otherGain : leaderGain);
    b.HaltClock();
    b.Wait(1000);

    RecordTeamBout(team, bout.ScoreLeft, bout.ScoreRight);
    SendSheet(b, at.Folder, at.Strip, team, bout.RemainingMs);
    if (h.TeamRound > kRelayBouts) b.SendStatus(kExitSound);
    b.Wait(2000);
    return true;
}

}  // namespace

SideIdentity DemoFencerSide(const ScoreSheetState& sheet, int seat, const DemoFolder& folder) {
    return SideOf(sheet, seat, folder, true);
}

ScoreSheetState DemoPool(const std::string& stripText, int size) {
    ScoreSheetState sheet = SamplePool(size);
    sheet.SheetHeader.StripNumber = stripText;
    return sheet;
}

ScoreSheetState DemoTableOf16(const std::string& stripText) {
    ScoreSheetState sheet = SampleTable(16);
    sheet.SheetHeader.StripNumber = stripText;
    return sheet;
}

ScoreSheetState DemoTable(const std::string& stripText, bool plain) {
    ScoreSheetState sheet = SampleTable(8);
    sheet.SheetHeader.StripNumber = stripText;
    if (plain) {
        // The quarter-finals again as plain matches: totals in touches, no bouts.
        sheet.SheetHeader.MatchType = MatchTypes::ThreePeriods;
        sheet.SheetHeader.FormatPeriods = 3;
        for (int m = 1; m <= 4; ++m) {
            TableMatch& match = sheet.TableOf8[static_cast<std::size_t>(m)];
            if (match.FirstTotal == 0 && match.SecondTotal == 0) continue;  // a bye
            const bool firstWon = match.FirstWon != 0;
            TableMatch fresh;
            fresh.FirstFencer = match.FirstFencer;
            fresh.SecondFencer = match.SecondFencer;
            match = fresh;
            RecordTableMatch(sheet, m, firstWon ? 15 : 9 + m, firstWon ? 10 + m : 15);
        }
    }
    return sheet;
}

ScoreSheetState DemoTeam(const std::string& stripText) {
    ScoreSheetState sheet = SampleTeam(MatchTypes::Relay);
    SheetHeader& h = sheet.SheetHeader;
    h.StripNumber = stripText;
    h.TeamRound = 1;
    h.TeamScoreText1 = "0";
    h.TeamScoreText2 = "0";
    return sheet;
}

std::string DemoSheetName(const ScoreSheetState& sheet) {
    const SheetHeader& h = sheet.SheetHeader;
    switch (h.SheetKind) {
        case SheetKinds::Pool:
            return "pool of " + std::to_string(h.FencerCount);
        case SheetKinds::Table:
            return "table of " + std::to_string(h.TableSize == 16 ? 16 : 8) +
                   (h.MatchType == MatchTypes::BestTwoOfThree ? ", Best 2 of 3" : "");
        case SheetKinds::Team:
            return h.MatchType == MatchTypes::BestFiveOfNine ? "team match, Best 5 of 9"
                                                             : "team relay";
        default:
            return "sheet";
    }
}

DemoScript::DemoScript(DemoScriptConfig config, DemoFolder folder)
    : config_(std::move(config)), folder_(std::move(folder)), sheet_(MakeSheet(Round().front())) {}

std::span<const DemoRoundSheet> DemoScript::Round() const {
    if (config_.Day) return kDemoDay;
    return kDemoRound;
}

ScoreSheetState DemoScript::MakeSheet(const DemoRoundSheet& kind) const {
    ScoreSheetState sheet;
    switch (kind.Stage) {
        case DemoStage::Pool:
            sheet = DemoPool(config_.StripText, kind.Size);
            break;
        case DemoStage::Table:
            // "Best 2 of 3" one time round, plain the next.
            sheet = kind.Size == 16 ? DemoTableOf16(config_.StripText)
                                    : DemoTable(config_.StripText, rounds_ % 2 == 1);
            break;
        case DemoStage::Team:
            sheet = DemoTeam(config_.StripText);
            break;
    }
    if (config_.LongNames) UseLongestNames(sheet);
    return sheet;
}

ScoreSheetState DemoScript::PicturedPool() const {
    DemoRoundSheet largest;
    for (const DemoRoundSheet& kind : Round()) {
        if (kind.Stage == DemoStage::Pool && kind.Size >= largest.Size) largest = kind;
    }
    return MakeSheet(largest);
}

DemoLoop DemoScript::NextLoop() {
    LoopBuilder b(config_.Rate);
    const LoopAt at{folder_, config_.StripNumber, loops_, rounds_, poolBouts_};
    const int sheetNumber = sheetNumber_;
    std::string sheetName = DemoSheetName(sheet_);
    bool fenced = false;
    switch (Stage()) {
        case DemoStage::Pool:
            fenced = PoolLoop(b, sheet_, at);
            break;
        case DemoStage::Table:
            fenced = TableLoop(b, sheet_, at);
            break;
        case DemoStage::Team:
            fenced = TeamLoop(b, sheet_, at);
            break;
    }
    ++loops_;
    MoveOn(fenced);
    DemoLoop loop = b.Take();
    loop.SheetNumber = sheetNumber;
    loop.SheetName = std::move(sheetName);
    return loop;
}

// After a loop: on to the next sheet of the round once this one has had its bouts or has
// none left (a pool without a bout to fence, a table with its final fenced, a relay with its
// nine bouts), and from the last sheet to a fresh first one.
void DemoScript::MoveOn(bool fenced) {
    const DemoRoundSheet& here = Round()[sheetIndex_];
    if (fenced && here.Stage == DemoStage::Pool) ++poolBouts_;
    ++boutsHere_;
    bool more = fenced && (here.Bouts == 0 || boutsHere_ < here.Bouts);
    switch (here.Stage) {
        case DemoStage::Pool:
            more = more && HasBoutToFence(sheet_);
            break;
        case DemoStage::Table: {
            const SheetHeader& h = sheet_.SheetHeader;
            more = more && (h.TableSize == 16 ? h.NextMatch16 <= kTableOf16Matches
                                              : h.NextMatch8 <= kTableMatches);
            break;
        }
        case DemoStage::Team:
            more = more && sheet_.SheetHeader.TeamRound <= kRelayBouts;
            break;
    }
    if (more) return;
    if (++sheetIndex_ == Round().size()) {
        sheetIndex_ = 0;
        ++rounds_;
    }
    sheet_ = MakeSheet(Round()[sheetIndex_]);
    boutsHere_ = 0;
    ++sheetNumber_;
}

}  // namespace vek
