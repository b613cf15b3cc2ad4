// The team relay sheet's logic on a team window.
#include "scoreboard/team/TeamSheet.h"

#include <charconv>
#include <string>
#include <utility>

#include "scoreboard/shell/LiveBoxCaption.h"
#include "scoreboard/shell/LiveBoxLayout.h"
#include "scoreboard/team/TeamLayouts.h"

namespace vek {
namespace {

// The seats a relay order line may name: both teams and their reserves.
constexpr int kFirstSeat = 1;
constexpr int kLastSeat = 8;

// The rounds that name a relay bout; one more means all nine are fenced.
constexpr int kAllFenced = kRelayBouts + 1;

std::optional<int> SeatOf(char c) {
    if (c < '0' || c > '9') return std::nullopt;
    const int seat = c - '0';
    if (seat < kFirstSeat || seat > kLastSeat) return std::nullopt;
    return seat;
}

bool HasWinner(const TeamBout& bout) {
    return bout.FirstTeamWon != 0 || bout.SecondTeamWon != 0;
}

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace

std::optional<RelayPair> RelayPairOf(std::string_view line) {
    if (line.empty()) return std::nullopt;
    const std::optional<int> first = SeatOf(line.front());
    const std::optional<int> last = SeatOf(line.back());
    if (!first || !last) return std::nullopt;
    return RelayPair{*first, *last};
}

std::optional<long long> WholeNumberOf(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc{} || at != end) return std::nullopt;
    return value;
}

TeamSheet::TeamSheet(Form& window, ScoreSheetState& sheet, WindowSource liveBoxWindow)
    : window_(window), sheet_(sheet), liveBoxWindow_(std::move(liveBoxWindow)) {}

bool TeamSheet::BestFiveOfNine() const {
    return sheet_.SheetHeader.MatchType == MatchTypes::BestFiveOfNine;
}

bool TeamSheet::WonEarly() const {
    const SheetHeader& h = sheet_.SheetHeader;
    return BestFiveOfNine() && h.AllNineBouts != 1 && (h.FirstTeamWins > 4 || h.SecondTeamWins > 4);
}

bool TeamSheet::ShowsWinners() const {
    return E("txtTeamAUp").Text() == kWinners || E("txtTeamBUp").Text() == kWinners;
}

void TeamSheet::ShowFencer(std::string_view box, int number) {
    const FencerEntry* entry = sheet_.FencerList.Find(number);
    if (entry == nullptr) return;
    E(box).SetText(entry->DisplayName);
}

void TeamSheet::ShowOnStrip(const RelayPair& current) {
    if (TeamsSwapped()) {
        ShowFencer("txtTeamBUp", current.last);
        ShowFencer("txtTeamAUp", current.first);
    } else {
        ShowFencer("txtTeamBUp", current.first);
        ShowFencer("txtTeamAUp", current.last);
    }
}

void TeamSheet::ShowUpNext(const RelayPair& next) {
    if (TeamsSwapped()) {
        ShowFencer("txtTeamANext", next.first);
        ShowFencer("txtTeamBNext", next.last);
    } else {
        ShowFencer("txtTeamANext", next.last);
        ShowFencer("txtTeamBNext", next.first);
    }
}

// ---- reset and names ---------------------------------------------------------------------------

void TeamSheet::ResetTeamSheet() {
    Element order = E("lstOrderTeamBouts");
    order.Clear();
    for (std::string_view line : kDefaultRelayOrder) order.AddItem(line);
    sheet_.TeamBouts = {};
    SheetHeader& h = sheet_.SheetHeader;
    h.FirstTeamWins = 0;
    h.SecondTeamWins = 0;
    h.Spare22 = 0;
    h.Spare23 = 0;
    h.TeamRound = 0;
}

void TeamSheet::FillTeamNames() {
    const FencerList& fencers = sheet_.FencerList;
    for (int row = 0; row < 3; ++row) {
        window_.Element("NameA", row).SetText(fencers.Entry(row + 1).DisplayName);
        window_.Element("NameB", row).SetText(fencers.Entry(row + 4).DisplayName);
    }
    window_.Element("NameA", 3).SetText(fencers.Entry(7).DisplayName);
    window_.Element("NameB", 3).SetText(fencers.Entry(8).DisplayName);
    window_.Show();
}

void TeamSheet::PlaceTeamFrames() {
    Element a = E("fraTeamA");
    Element b = E("fraTeamB");
    if (!a.Exists() || !b.Exists()) return;
    const bool aLeftOfB = a.Left() < b.Left();
    if (aLeftOfB == TeamsSwapped()) return;
    const int left = a.Left();
    a.SetLeft(b.Left());
    b.SetLeft(left);
}

// ---- fills -------------------------------------------------------------------------------------

void TeamSheet::FillTeamSheet() {
    SheetHeader& h = sheet_.SheetHeader;
    E("lblStripNum")
        .SetCaption(
            StripLabelFromCaption(liveBoxWindow_().Element(LiveBoxElement::fraBox).Caption()));
    PlaceTeamFrames();
    E("lblStartTimeTitle").SetVisible(!E("lblStartTime").Caption().empty());
    E("lblRefNameTitle").SetVisible(!E("lblRefName").Caption().empty());
    E("lblFormatTitle").SetVisible(!E("lblTeamFormat").Caption().empty());

    Element scoreA = E("txtTeamScoreA");
    Element scoreB = E("txtTeamScoreB");
    if (BestFiveOfNine()) {
        int first = 0;
        int second = 0;
        for (int k = 0; k < kRelayBouts; ++k) {
            const TeamBout& bout = sheet_.TeamBouts[static_cast<std::size_t>(k)];
            second += bout.SecondTeamWon != 0 ? 1 : 0;
            first += bout.FirstTeamWon != 0 ? 1 : 0;
        }
        h.SecondTeamWins = static_cast<std::int16_t>(second);
        h.FirstTeamWins = static_cast<std::int16_t>(first);
        const std::string firstWins = std::to_string(h.FirstTeamWins);
        const std::string secondWins = std::to_string(h.SecondTeamWins);
        if (TeamsSwapped()) {
            scoreA.SetText(secondWins);
            scoreB.SetText(firstWins);
        } else {
            scoreB.SetText(secondWins);
            scoreA.SetText(firstWins);
        }
        if (h.AllNineBouts != 1) {
            if (h.SecondTeamWins > 4) {
                E("txtTeamAUp").SetText(kWinners);
                E("lblRound").SetCaption("");
            }
            if (h.FirstTeamWins > 4) {
                E("txtTeamBUp").SetText(kWinners);
                E("lblRound").SetCaption("");
            }
        }
    } else if (TeamsSwapped()) {
        scoreA.SetText(h.TeamScoreText1);
        scoreB.SetText(h.TeamScoreText2);
    } else {
        scoreB.SetText(h.TeamScoreText1);
        scoreA.SetText(h.TeamScoreText2);
    }

    E("lstOrderTeamBouts").SetListIndex(-1);

    if (BestFiveOfNine()) {
        E("lblTeamFormat").SetCaption("Best 5 of 9");
        E("lblAll9").SetVisible(h.AllNineBouts == 1);
    } else {
        E("lblTeamFormat").SetCaption("Relay");
        // "Fence All 9" belongs to "Best 5 of 9" only.
        E("lblAll9").Hide();
    }

    if (h.TeamRound >= 1 && h.TeamRound <= kAllFenced) FillRelayRound();
}

void TeamSheet::FillRelayRound() {
    SheetHeader& h = sheet_.SheetHeader;
    int round = h.TeamRound;
    if (BestFiveOfNine()) {
        round = kAllFenced;
        for (int k = 0; k < kRelayBouts; ++k) {
            if (!HasWinner(sheet_.TeamBouts[static_cast<std::size_t>(k)])) {
                round = k + 1;
                break;
            }
        }
        // A relay bout picked on the scoring machine that has no winner yet.
        const int picked = h.BoutListIndex;
        if (picked > 0 && picked <= static_cast<int>(sheet_.TeamBouts.size())) {
            const TeamBout& bout = sheet_.TeamBouts[static_cast<std::size_t>(picked - 1)];
            if (bout.FirstTeamWon != kFlagTrue && bout.SecondTeamWon != kFlagTrue) round = picked;
        }
    }

    Element order = E("lstOrderTeamBouts");
    order.SetListIndex(-1);
    const std::string currentLine = order.List(round - 1);
    const std::optional<RelayPair> current = RelayPairOf(currentLine);
    // A team that has won five bouts ends the match early: no round and no pairing are shown
    // over its mark.
    const bool wonEarly = WonEarly();

    Element pair = E("lblRoundPair");
    if (wonEarly || currentLine.empty()) {
        pair.SetCaption("");
    } else {
        pair.SetCaption(std::string(1, currentLine.front()) + " vs " + currentLine.back());
    }
    Element roundLabel = E("lblRound");
    if (!wonEarly) roundLabel.SetCaption(std::to_string(round));

    if (round < kRelayBouts && !ShowsWinners()) {
        const std::string nextLine = order.List(round);
        if (nextLine != kNoRelayBout) {
            if (const std::optional<RelayPair> next = RelayPairOf(nextLine)) ShowUpNext(*next);
            if (current) ShowOnStrip(*current);
        }
    }
    if (round == kRelayBouts) {
        E("txtTeamANext").SetText("");
        E("txtTeamBNext").SetText("");
    }

    Element scoreA = E("txtTeamScoreA");
    Element scoreB = E("txtTeamScoreB");
    if (BestFiveOfNine()) {
        scoreB.SetText(std::to_string(h.FirstTeamWins));
        scoreA.SetText(std::to_string(h.SecondTeamWins));
    }

    if (round > kRelayBouts) {
        roundLabel.SetCaption("");
        pair.SetCaption("");
        const std::optional<long long> a = WholeNumberOf(scoreA.Text());
        const std::optional<long long> b = WholeNumberOf(scoreB.Text());
        if (a && b && *a != *b) {
            E(*a > *b ? "txtTeamAUp" : "txtTeamBUp").SetText(kWinners);
            roundLabel.SetCaption("");
        }
        Form& box = liveBoxWindow_();
        box.Element("lblPriority_Left").SetForeColour(LiveBoxColours::kOff);
        box.Element("lblPriority_Right").SetForeColour(LiveBoxColours::kOff);
    } else if (!wonEarly) {
        roundLabel.SetCaption(std::to_string(round));
        if (current) ShowOnStrip(*current);
    }

    h.PreviousTeamRound = h.TeamRound;
}

void TeamSheet::RefreshTeamWindow() {
    if (IsLowResolutionTeamWindow(window_.Name())) PlaceTeamFrames();
    FillTeamSheet();
}

// ---- live status -------------------------------------------------------------------------------

void TeamSheet::ShowTeamRound(std::int16_t round) {
    E("lblRound").SetCaption(round > kRelayBouts ? std::string() : std::to_string(round));
}

void TeamSheet::ShowTeamScores(std::string_view left, std::string_view right) {
    if (TeamsSwapped()) {
        E("txtTeamScoreA").SetText(left);
        E("txtTeamScoreB").SetText(right);
    } else {
        E("txtTeamScoreB").SetText(left);
        E("txtTeamScoreA").SetText(right);
    }
}

}  // namespace vek
