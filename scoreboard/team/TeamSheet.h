// The team relay sheet's logic on a team window: the reset when the window is made, the team
// names, the sheet fill the loader and the window's activation run, the round in progress, and
// the round and running team scores from the live status messages.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "form/Form.h"
#include "scoreboard/shell/LiveBox.h"
#include "sheets/ScoreSheet.h"

namespace vek {

// The relay order a new team window starts with: line k is relay bout k + 1, a fencer of the
// first team (1 to 3) against one of the second team (4 to 6).
inline constexpr std::array<std::string_view, 9> kDefaultRelayOrder{
    "3-6", "1-5", "2-4", "1-6", "3-4", "2-5", "1-4", "2-6", "3-5"};

// A relay order line that stands for no bout.
inline constexpr std::string_view kNoRelayBout = "---";

// What the box of the team that has won shows.
inline constexpr std::string_view kWinners = "Winners";

inline constexpr int kRelayBouts = 9;

// The two fencer numbers of a relay order line: its first and its last character, each a
// digit naming a seat of the team sheet (1 to 8). None when either is not.
struct RelayPair {
    int first = 0;
    int last = 0;
    bool operator==(const RelayPair&) const = default;
};
std::optional<RelayPair> RelayPairOf(std::string_view line);

// The whole number a score box shows (spaces around it and a sign allowed); none for an empty
// box or any other text.
std::optional<long long> WholeNumberOf(std::string_view text);

// The team sheet on one team window. `window` and `sheet` must outlive it; `liveBoxWindow`
// gives the window that holds the live box (`LiveBoxWindow`: the team window itself in the
// large-screen set, the separate live box window in the low-resolution set).
//
// Values from the file are used only where they name something that exists: a relay order
// line whose first or last character is not a seat digit writes none of the fencer boxes it
// would fill, a `BoutListIndex` beyond the relay bouts selects no bout, and score boxes that
// do not both hold a whole number mark no winner.
class TeamSheet final : public TeamRoundListener {
public:
    using WindowSource = std::function<Form&()>;

    TeamSheet(Form& window, ScoreSheetState& sheet, WindowSource liveBoxWindow);

    // The window has just been made: the default relay order, no relay bout fenced, no wins
    // and round 0.
    void ResetTeamSheet();
    // The three fencers and the reserve of each team, then the window is shown.
    void FillTeamNames();
    // `fraTeamA` to the left of `fraTeamB` when the teams are swapped, to the right otherwise.
    void PlaceTeamFrames();
    // Strip, frames, titles, team scores, early winners, format, and the round in progress
    // when `TeamRound` is 1 to 10.
    void FillTeamSheet();
    // The bout in progress (`TeamRound`, or the first relay bout without a winner in "Best 5
    // of 9"), its pairing, who is on the strip and who is up next; once all bouts are fenced,
    // the winning team.
    void FillRelayRound();
    // Each time the window becomes active: the low-resolution window places its frames first,
    // then the sheet fill runs.
    void RefreshTeamWindow();

    // From the live status messages.
    void ShowTeamRound(std::int16_t round) override;
    void ShowTeamScores(std::string_view left, std::string_view right) override;

private:
    Element E(std::string_view name) const { return window_.Element(name); }
    bool TeamsSwapped() const { return sheet_.SheetHeader.TeamsSwapped != 0; }
    bool BestFiveOfNine() const;
    // "Best 5 of 9" with a team at five wins and the remaining bouts not fenced.
    bool WonEarly() const;
    bool ShowsWinners() const;
    // The shown name of seat `number` (1 to 8) in `box`; nothing for another number.
    void ShowFencer(std::string_view box, int number);
    // Who is on the strip for `current` (and, with `next`, who is up next).
    void ShowOnStrip(const RelayPair& current);
    void ShowUpNext(const RelayPair& next);

    Form& window_;
    ScoreSheetState& sheet_;
    WindowSource liveBoxWindow_;
};

}  // namespace vek
