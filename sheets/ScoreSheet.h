// The score sheet the scoring machine writes for its strip: every record of the file, as the
// scoreboard keeps it between loads.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace vek {

// Strings are UTF-8 here; the file holds them in Windows-1252. Flags are Int16 as in the file:
// 0 is false, any other value true (the scoring machine writes -1). Spare fields are kept as
// they were read so a sheet written back is the same file; the scoreboard gives them no
// meaning.
struct SheetHeader {
    std::int16_t FormatPeriods = 0;
    std::int16_t Period = 0;
    std::int16_t Spare1 = 0;
    std::int16_t StatusBit7 = 0;
    std::string TeamScoreText1;
    std::string TeamScoreText2;
    std::array<std::uint8_t, 8> Spare2{};
    std::int32_t ClockMs = 0;  // remaining bout time
    std::int32_t Spare3 = 0;
    std::int16_t Spare4 = 0;
    std::int32_t Spare5 = 0;
    std::int16_t TeamRound = 0;
    std::int16_t PreviousTeamRound = 0;
    std::int16_t Spare6 = 0;
    std::string Spare7;
    std::int16_t Spare8 = 0;
    std::string Spare9;
    std::array<std::uint8_t, 4> Spare10{};
    std::string Spare11;
    std::string StripNumber;
    std::int16_t FencerCount = 0;  // 0: no sheet
    std::int16_t StartCount = 0;
    std::int16_t SheetKind = 0;  // see SheetKinds below
    std::int16_t MatchType = 0;
    std::int16_t CurrentBout = 0;
    std::int16_t BoutSelected = 0;
    std::string TournamentID;
    std::string EventID;
    std::string PoolID;
    std::string Spare12;
    std::int16_t BoutListIndex = 0;
    std::int16_t NextMatch8 = 0;
    std::int16_t NextMatch16 = 0;
    std::int16_t TableSize = 0;
    std::int16_t LastSeat = 0;
    std::int16_t Spare13 = 0;
    std::int16_t Spare14 = 0;
    std::int16_t FirstTeamWins = 0;
    std::int16_t SecondTeamWins = 0;
    std::array<std::uint8_t, 22> Spare15{};
    std::array<std::uint8_t, 4> Spare16{};
    std::int16_t Spare17 = 0;
    std::array<std::uint8_t, 2> Spare18{};
    std::int16_t AllNineBouts = 0;
    std::array<std::uint8_t, 8> Spare19{};
    std::array<std::uint8_t, 2> Spare20{};
    std::array<std::uint8_t, 8> Spare21{};
    std::int16_t Spare22 = 0;
    std::int16_t Spare23 = 0;
    std::int16_t PoolSize = 0;
    std::int16_t PoolBoutCount = 0;
    std::int16_t Spare24 = 0;
    std::string Spare25;
    std::string Spare26;
    std::int16_t TeamsSwapped = 0;
    std::int16_t Spare27 = 0;
    std::int16_t PoolValueA = 0;
    std::int16_t PoolValueB = 0;
    std::int16_t Spare28 = 0;
    std::int16_t Spare29 = 0;

    bool operator==(const SheetHeader&) const = default;
};

namespace SheetKinds {
inline constexpr std::int16_t None = 0;
inline constexpr std::int16_t Pool = 1;
inline constexpr std::int16_t Table = 2;
inline constexpr std::int16_t Team = 3;
}  // namespace SheetKinds

// The bout formats of `MatchType`.
namespace MatchTypes {
inline constexpr std::int16_t ThreePeriods = 3;
inline constexpr std::int16_t TwoPeriods = 4;
inline constexpr std::int16_t BestTwoOfThree = 5;
inline constexpr std::int16_t Relay = 6;
inline constexpr std::int16_t BestFiveOfNine = 7;
inline constexpr std::int16_t TwoPeriodsY10 = 8;
}  // namespace MatchTypes

// The value the scoring machine writes for a true flag.
inline constexpr std::int16_t kFlagTrue = -1;

struct FencerEntry {
    std::string LastName;
    std::string FirstName;
    std::string MiddleName;
    std::string DisplayName;  // the name every sheet window shows
    std::string CountryCode;
    std::string CountryInfo;
    std::string ClubInfo;
    std::string ClubName;
    std::int16_t Absent = 0;  // a bye, or a fencer who withdrew
    std::int16_t FencerFlag2 = 0;
    std::string FencerID;

    bool operator==(const FencerEntry&) const = default;
};

// The 16 seats of a sheet. The file and the sheets number them 1 to 16 (pool positions, and
// zero-based positions + 1 in table matches); `Seats` is stored from 0, so seat n is
// `Seats[n - 1]`. Numbers taken from a file go through `Find`, which checks the range.
struct FencerList {
    static constexpr int kSeats = 16;
    std::array<FencerEntry, kSeats> Seats;

    // Seat `number`, 1 to 16 (not checked).
    FencerEntry& Entry(int number) { return Seats[static_cast<std::size_t>(number - 1)]; }
    const FencerEntry& Entry(int number) const {
        return Seats[static_cast<std::size_t>(number - 1)];
    }
    // Seat `number`, or nullptr when it is not 1 to 16.
    const FencerEntry* Find(int number) const {
        return number >= 1 && number <= kSeats ? &Entry(number) : nullptr;
    }

    bool operator==(const FencerList&) const = default;
};

struct PoolBout {
    std::int16_t PoolBoutSpare = 0;
    std::int16_t FirstFencer = 0;  // pool position 1 to 16
    std::int16_t SecondFencer = 0;
    std::int16_t FirstScore = 0;
    std::int16_t SecondScore = 0;
    std::int16_t FirstWon = 0;  // the bout is fenced once either flag is set
    std::int16_t SecondWon = 0;

    bool operator==(const PoolBout&) const = default;
};

inline constexpr int kPoolBoutSlots = 121;  // a pool of 16 has 120 bouts
using PoolBoutArray = std::array<PoolBout, kPoolBoutSlots>;

// The pool's bout order, 121 rows of 3 Int16, kept column by column as the file stores it.
// Row i is the i-th bout: column 0 and 1 the two pool positions (0 or less once the bout is
// fenced), column 2 not used.
struct PoolBoutOrder {
    static constexpr int kRows = kPoolBoutSlots;
    static constexpr int kColumns = 3;
    std::array<std::array<std::int16_t, kRows>, kColumns> Columns{};

    // Row 0 to 120, column 0 to 2 (not checked).
    std::int16_t& At(int row, int column) {
        return Columns[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
    }
    std::int16_t At(int row, int column) const {
        return Columns[static_cast<std::size_t>(column)][static_cast<std::size_t>(row)];
    }

    bool operator==(const PoolBoutOrder&) const = default;
};

// One direct-elimination match. The second fencer is the upper row of the bracket, the first
// fencer the lower row. Fencers are zero-based `FencerList` positions (0 is seat 1).
struct TableMatch {
    std::int16_t MatchSpare = 0;
    std::int16_t FirstFencer = 0;
    std::int16_t SecondFencer = 0;
    std::int16_t Bout1First = 0;
    std::int16_t Bout1Second = 0;
    std::int16_t Bout1Winner = 0;
    std::int16_t Bout2First = 0;
    std::int16_t Bout2Second = 0;
    std::int16_t Bout2Winner = 0;
    std::int16_t Bout3First = 0;
    std::int16_t Bout3Second = 0;
    std::int16_t Bout3Winner = 0;
    std::int16_t FirstTotal = 0;
    std::int16_t SecondTotal = 0;
    std::int16_t FirstWon = 0;
    std::int16_t SecondWon = 0;
    std::int16_t FirstDefaulted = 0;
    std::int16_t SecondDefaulted = 0;

    bool operator==(const TableMatch&) const = default;
};

// Match m is at index m: matches 1 to 7 of the table of 8, 1 to 8 of the table of 16.
using TableOf8 = std::array<TableMatch, 9>;
using TableOf16 = std::array<TableMatch, 10>;
// The match-text builder's work area; stored with the table.
using MatchScores = std::array<std::int16_t, 9>;

struct TeamBout {
    std::int16_t BoutSpare1 = 0;
    std::int16_t BoutSpare2 = 0;
    std::int16_t BoutSpare3 = 0;
    std::int16_t BoutSpare4 = 0;
    std::int16_t BoutSpare5 = 0;
    std::string BoutSpareText1;
    std::string BoutSpareText2;
    std::int16_t FirstTeamWon = 0;
    std::int16_t SecondTeamWon = 0;

    bool operator==(const TeamBout&) const = default;
};

// Relay bout k (0 to 8) is at index k; index 9 is not used.
using TeamBouts = std::array<TeamBout, 10>;
// The nine lines of the relay order, such as "3-6".
using TeamOrder = std::array<std::string, 9>;

// The scoreboard's one score sheet, overwritten by each load.
struct ScoreSheetState {
    vek::SheetHeader SheetHeader;
    vek::FencerList FencerList;
    PoolBoutArray PoolBouts{};
    vek::PoolBoutOrder PoolBoutOrder;
    vek::TableOf8 TableOf8{};
    vek::TableOf16 TableOf16{};
    vek::MatchScores MatchScores{};
    vek::TeamBouts TeamBouts{};
    vek::TeamOrder TeamOrder{};

    bool operator==(const ScoreSheetState&) const = default;
};

// The bout clock a sheet carries, as minutes and seconds; fractions of a second are dropped
// (truncation toward zero, so a negative time gives negative parts).
struct SheetClock {
    int Minutes = 0;
    int Seconds = 0;
    bool operator==(const SheetClock&) const = default;
};

constexpr SheetClock ClockFromMs(std::int32_t clockMs) {
    const int wholeSeconds = clockMs / 1000;
    return SheetClock{wholeSeconds / 60, wholeSeconds % 60};
}

}  // namespace vek
