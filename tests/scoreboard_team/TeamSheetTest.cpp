// The team sheet on the team windows: the reset, the names, the frames by side, the team scores
// of both formats, the round in progress with who is on the strip and who is up next, the
// winners, the live status messages through the live box, and sheets whose values name
// nothing on the window.
#include "scoreboard/team/TeamSheet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "form/Form.h"
#include "link/BoutState.h"
#include "link/WireMessages.h"
#include "scoreboard/shell/LiveBox.h"
#include "scoreboard/shell/LiveBoxLayout.h"
#include "scoreboard/team/TeamLayouts.h"
#include "tools/sheetgen/SampleSheets.h"

namespace vek {
namespace {

// Fencer n is shown as "Fencer n".
std::string Fencer(int n) {
    return "Fencer " + std::to_string(n);
}

ScoreSheetState TeamMatch(std::int16_t matchType, std::int16_t round, bool swapped = false) {
    ScoreSheetState sheet;
    SheetHeader& h = sheet.SheetHeader;
    h.SheetKind = SheetKinds::Team;
    h.FencerCount = 8;
    h.MatchType = matchType;
    h.TeamRound = round;
    h.TeamsSwapped = swapped ? kFlagTrue : std::int16_t{0};
    for (int n = 1; n <= 8; ++n) sheet.FencerList.Entry(n).DisplayName = Fencer(n);
    return sheet;
}

// Relay bouts 1 to `firstWins` + `secondWins`: the first team's wins come first.
void FlagBouts(ScoreSheetState& sheet, int firstWins, int secondWins) {
    for (int k = 0; k < firstWins + secondWins; ++k) {
        TeamBout& bout = sheet.TeamBouts[static_cast<std::size_t>(k)];
        (k < firstWins ? bout.FirstTeamWon : bout.SecondTeamWon) = kFlagTrue;
    }
}

class TeamSheetTest : public ::testing::Test {
protected:
    // The large-screen window holds the live box itself.
    Form window{TeamWindowLayout(TeamWindows::kLarge)};
    ScoreSheetState sheet = TeamMatch(MatchTypes::Relay, 1);
    TeamSheet team{window, sheet, [this]() -> Form& { return window; }};

    Element E(std::string_view name) const { return window.Element(name); }
    std::string Text(std::string_view name) const { return E(name).Caption(); }

    void Load(const ScoreSheetState& loaded) {
        sheet = loaded;
        team.FillTeamNames();
        team.FillTeamSheet();
    }
    void SetOrder(const std::vector<std::string>& lines) {
        Element order = E("lstOrderTeamBouts");
        order.Clear();
        for (const std::string& line : lines) order.AddItem(line);
    }
    // The four fencer boxes and the round labels, written so a fill that skips them shows.
    void MarkBoxes() {
        for (const char* name : {"txtTeamAUp", "txtTeamBUp", "txtTeamANext", "txtTeamBNext",
                                 "lblRound", "lblRoundPair"}) {
            E(name).SetCaption("before");
        }
    }
};

TEST_F(TeamSheetTest, ResetPutsBackTheDefaultOrderAndForgetsTheBouts) {
    SetOrder({"1-4", "2-5"});
    E("lstOrderTeamBouts").SetListIndex(1);
    FlagBouts(sheet, 3, 2);
    sheet.TeamBouts[9].BoutSpareText1 = "kept?";
    SheetHeader& h = sheet.SheetHeader;
    h.FirstTeamWins = 3;
    h.SecondTeamWins = 2;
    h.Spare22 = 7;
    h.Spare23 = 8;
    h.TeamRound = 6;
    h.TeamsSwapped = kFlagTrue;
    h.PreviousTeamRound = 5;

    team.ResetTeamSheet();

    Element order = E("lstOrderTeamBouts");
    ASSERT_EQ(order.ListCount(), 9);
    for (int k = 0; k < 9; ++k) EXPECT_EQ(order.List(k), kDefaultRelayOrder[k]);
    EXPECT_EQ(order.ListIndex(), -1);
    EXPECT_EQ(sheet.TeamBouts, TeamBouts{});
    EXPECT_EQ(h.FirstTeamWins, 0);
    EXPECT_EQ(h.SecondTeamWins, 0);
    EXPECT_EQ(h.Spare22, 0);
    EXPECT_EQ(h.Spare23, 0);
    EXPECT_EQ(h.TeamRound, 0);
    // The rest of the header is the next load's business.
    EXPECT_EQ(h.TeamsSwapped, kFlagTrue);
    EXPECT_EQ(h.PreviousTeamRound, 5);
}

TEST_F(TeamSheetTest, NamesFillBothTeamsAndTheReservesThenShowTheWindow) {
    ASSERT_FALSE(window.Visible());
    team.FillTeamNames();
    const int seats[2][4] = {{1, 2, 3, 7}, {4, 5, 6, 8}};
    for (int row = 0; row < kTeamNameRows; ++row) {
        EXPECT_EQ(window.Element("NameA", row).Text(), Fencer(seats[0][row])) << row;
        EXPECT_EQ(window.Element("NameB", row).Text(), Fencer(seats[1][row])) << row;
    }
    EXPECT_TRUE(window.Visible());
}

// Team A stands left exactly when the teams are swapped, whichever way the frames stood.
TEST_F(TeamSheetTest, FramesStandByTheSwap) {
    const int left = E("fraTeamA").Left();
    const int right = E("fraTeamB").Left();
    struct Case {
        bool swapped;
        bool aStartsLeft;
    };
    for (const Case c :
         {Case{false, true}, Case{false, false}, Case{true, true}, Case{true, false}}) {
        SCOPED_TRACE(::testing::Message()
                     << "swapped " << c.swapped << ", A left " << c.aStartsLeft);
        E("fraTeamA").SetLeft(c.aStartsLeft ? left : right);
        E("fraTeamB").SetLeft(c.aStartsLeft ? right : left);
        sheet.SheetHeader.TeamsSwapped = c.swapped ? kFlagTrue : std::int16_t{0};
        team.FillTeamSheet();
        EXPECT_EQ(E("fraTeamA").Left(), c.swapped ? left : right);
        EXPECT_EQ(E("fraTeamB").Left(), c.swapped ? right : left);
    }
}

struct RoundCase {
    const char* what;
    bool swapped;
    std::int16_t round;
    std::vector<std::string> order;  // empty: the default order
    // Expected texts; nullopt: the box keeps "before".
    const char* pair;
    std::optional<int> aUp, bUp, aNext, bNext;
};

void PrintTo(const RoundCase& c, std::ostream* out) {
    *out << c.what;
}

class RelayRoundTest : public TeamSheetTest, public ::testing::WithParamInterface<RoundCase> {};

TEST_P(RelayRoundTest, ShowsThePairingAndWhoIsOnTheStripAndUpNext) {
    const RoundCase& c = GetParam();
    team.ResetTeamSheet();
    if (!c.order.empty()) SetOrder(c.order);
    sheet.SheetHeader.TeamRound = c.round;
    sheet.SheetHeader.TeamsSwapped = c.swapped ? kFlagTrue : std::int16_t{0};
    MarkBoxes();
    E("lstOrderTeamBouts").SetListIndex(2);

    team.FillRelayRound();

    EXPECT_EQ(Text("lblRoundPair"), c.pair);
    EXPECT_EQ(Text("lblRound"), std::to_string(c.round));
    const auto expect = [this](const char* box, std::optional<int> seat, bool emptied = false) {
        const std::string want = emptied ? "" : seat ? Fencer(*seat) : "before";
        EXPECT_EQ(Text(box), want) << box;
    };
    expect("txtTeamAUp", c.aUp);
    expect("txtTeamBUp", c.bUp);
    expect("txtTeamANext", c.aNext, c.round == 9);
    expect("txtTeamBNext", c.bNext, c.round == 9);
    EXPECT_EQ(E("lstOrderTeamBouts").ListIndex(), -1);
    EXPECT_EQ(sheet.SheetHeader.PreviousTeamRound, c.round);
}

const std::vector<std::string> kOdd = {"1-4", "---", "2-x", "x-5", "9-4", "1-0", "", "2", "3-8"};

INSTANTIATE_TEST_SUITE_P(
    Cases, RelayRoundTest,
    ::testing::Values(
        // Current 3-6, next 1-5.
        RoundCase{"first bout", false, 1, {}, "3 vs 6", 6, 3, 5, 1},
        RoundCase{"first bout swapped", true, 1, {}, "3 vs 6", 3, 6, 1, 5},
        // Current 2-6, next 3-5.
        RoundCase{"eighth bout", false, 8, {}, "2 vs 6", 6, 2, 5, 3},
        // The last bout has nobody up next.
        RoundCase{"last bout", false, 9, {}, "3 vs 5", 5, 3, {}, {}},
        RoundCase{"last bout swapped", true, 9, {}, "3 vs 5", 3, 5, {}, {}},
        // No bout next: only the bout on the strip is shown.
        RoundCase{"next is no bout", false, 1, kOdd, "1 vs 4", 4, 1, {}, {}},
        // Lines that do not name two seats leave the boxes they would fill alone.
        RoundCase{"next has a letter", false, 2, kOdd, "- vs -", {}, {}, {}, {}},
        RoundCase{"current has a letter", false, 3, kOdd, "2 vs x", {}, {}, {}, {}},
        RoundCase{"seat 9 is no seat", false, 4, kOdd, "x vs 5", {}, {}, {}, {}},
        RoundCase{"seat 0 is no seat", false, 6, kOdd, "1 vs 0", {}, {}, {}, {}},
        RoundCase{"empty line", false, 7, kOdd, "", {}, {}, 2, 2},
        RoundCase{"one digit names both", false, 8, kOdd, "2 vs 2", 2, 2, 8, 3},
        // An order of fewer lines than the round.
        RoundCase{"short order", false, 3, {"1-4", "2-5"}, "", {}, {}, {}, {}}));

// The round label follows the round in progress and the first "Best 5 of 9" bout without a
// winner, unless the scoring machine has picked another bout still to fence.
TEST_F(TeamSheetTest, BestOfNineTakesTheFirstBoutWithoutAWinnerOrThePickedOne) {
    struct Case {
        const char* what;
        int firstWins, secondWins;
        std::int16_t picked;  // `BoutListIndex`
        const char* round;
        const char* pair;
    };
    for (const Case& c : {
             Case{"nothing fenced", 0, 0, 0, "1", "3 vs 6"},
             Case{"four fenced", 2, 2, 0, "5", "3 vs 4"},
             Case{"picked bout to fence", 2, 2, 7, "7", "1 vs 4"},
             Case{"picked bout already won", 2, 2, 3, "5", "3 vs 4"},
             Case{"picked bout beyond the nine", 2, 2, 10, "", ""},
             Case{"picked beyond the bouts", 2, 2, 11, "5", "3 vs 4"},
             Case{"picked below zero", 2, 2, -3, "5", "3 vs 4"},
             Case{"eight fenced", 4, 4, 0, "9", "3 vs 5"},
         }) {
        SCOPED_TRACE(c.what);
        team.ResetTeamSheet();
        sheet = TeamMatch(MatchTypes::BestFiveOfNine, 1);
        FlagBouts(sheet, c.firstWins, c.secondWins);
        sheet.SheetHeader.BoutListIndex = c.picked;
        sheet.SheetHeader.AllNineBouts = 1;
        team.FillTeamSheet();
        EXPECT_EQ(Text("lblRoundPair"), c.pair);
        EXPECT_EQ(Text("lblRound"), c.round);
    }
}

// The picked bout counts as fenced only when a flag holds the scoring machine's true value.
TEST_F(TeamSheetTest, PickedBoutWithAnOddFlagValueIsStillToFence) {
    team.ResetTeamSheet();
    sheet = TeamMatch(MatchTypes::BestFiveOfNine, 1);
    FlagBouts(sheet, 2, 2);
    sheet.TeamBouts[5].FirstTeamWon = 1;
    sheet.SheetHeader.BoutListIndex = 6;
    team.FillRelayRound();
    EXPECT_EQ(Text("lblRound"), "6");
    EXPECT_EQ(Text("lblRoundPair"), "2 vs 5");
}

TEST_F(TeamSheetTest, BestOfNineScoresAreRecountedFromTheBouts) {
    struct Case {
        std::int16_t round;
        bool swapped;
        const char* a;
        const char* b;
    };
    // The sheet fill puts the first team's wins on team A's side unless swapped; the round
    // fill then writes the second team's wins to team A whatever the swap.
    for (const Case c : {Case{5, false, "1", "3"}, Case{5, true, "1", "3"},
                         Case{0, false, "3", "1"}, Case{0, true, "1", "3"}}) {
        SCOPED_TRACE(::testing::Message() << "round " << c.round << " swapped " << c.swapped);
        team.ResetTeamSheet();
        sheet = TeamMatch(MatchTypes::BestFiveOfNine, c.round, c.swapped);
        FlagBouts(sheet, 3, 1);
        sheet.SheetHeader.FirstTeamWins = 9;  // stale: recounted
        sheet.SheetHeader.SecondTeamWins = -4;
        team.FillTeamSheet();
        EXPECT_EQ(sheet.SheetHeader.FirstTeamWins, 3);
        EXPECT_EQ(sheet.SheetHeader.SecondTeamWins, 1);
        EXPECT_EQ(Text("txtTeamScoreA"), c.a);
        EXPECT_EQ(Text("txtTeamScoreB"), c.b);
    }
}

TEST_F(TeamSheetTest, BestOfNineMarksATeamAtFiveWinsUnlessAllNineAreFenced) {
    struct Case {
        const char* what;
        int firstWins, secondWins;
        std::int16_t allNine;
        std::int16_t round;
        std::string aUp;
        std::string bUp;
        std::string roundLabel;
    };
    for (const Case& c : {
             Case{"second team at five", 0, 5, 0, 6, "Winners", "before", ""},
             Case{"second team at five, no round", 0, 5, 0, 0, "Winners", "before", ""},
             Case{"first team at five", 5, 2, 0, 8, "before", "Winners", ""},
             Case{"first team at five, fence all 9", 5, 2, 1, 8, Fencer(6), Fencer(2), "8"},
             Case{"four wins each", 4, 4, 0, 9, Fencer(5), Fencer(3), "9"},
         }) {
        SCOPED_TRACE(c.what);
        sheet = TeamMatch(MatchTypes::BestFiveOfNine, c.round);
        team.ResetTeamSheet();
        sheet.SheetHeader.TeamRound = c.round;
        FlagBouts(sheet, c.firstWins, c.secondWins);
        sheet.SheetHeader.AllNineBouts = c.allNine;
        MarkBoxes();
        team.FillTeamSheet();
        EXPECT_EQ(Text("txtTeamAUp"), c.aUp);
        EXPECT_EQ(Text("txtTeamBUp"), c.bUp);
        EXPECT_EQ(Text("lblRound"), c.roundLabel);
        EXPECT_EQ(Text("lblAll9"), "Fence All 9");
        EXPECT_EQ(E("lblAll9").Visible(), c.allNine == 1);
        EXPECT_EQ(Text("lblTeamFormat"), "Best 5 of 9");
    }
}

TEST_F(TeamSheetTest, RelayScoresAreTheMachinesTextsBySide) {
    for (const bool swapped : {false, true}) {
        sheet = TeamMatch(MatchTypes::Relay, 0, swapped);
        sheet.SheetHeader.TeamScoreText1 = "23";
        sheet.SheetHeader.TeamScoreText2 = "17";
        E("lblAll9").Show();
        team.FillTeamSheet();
        EXPECT_EQ(Text("txtTeamScoreA"), swapped ? "23" : "17");
        EXPECT_EQ(Text("txtTeamScoreB"), swapped ? "17" : "23");
        EXPECT_EQ(Text("lblTeamFormat"), "Relay");
        EXPECT_FALSE(E("lblAll9").Visible());
    }
}

// With all nine bouts fenced the larger number shown wins; equal numbers, or a box that holds
// no whole number, mark nobody.
TEST_F(TeamSheetTest, AfterTheLastBoutTheLargerScoreWins) {
    struct Case {
        const char* a;
        const char* b;
        const char* aUp;
        const char* bUp;
    };
    for (const Case& c :
         {Case{"45", "38", "Winners", "before"}, Case{"38", "45", "before", "Winners"},
          Case{"45", "45", "before", "before"}, Case{" 45 ", "-3", "Winners", "before"},
          Case{"", "12", "before", "before"}, Case{"4x", "3", "before", "before"},
          Case{"99999999999999999999", "3", "before", "before"}}) {
        SCOPED_TRACE(std::string(c.a) + " to " + c.b);
        sheet = TeamMatch(MatchTypes::Relay, 10);
        sheet.SheetHeader.TeamScoreText1 = c.b;  // team B's box when not swapped
        sheet.SheetHeader.TeamScoreText2 = c.a;
        MarkBoxes();
        E("lblPriority_Left").SetForeColour(LiveBoxColours::kCyan);
        E("lblPriority_Right").SetForeColour(LiveBoxColours::kCyan);
        team.FillTeamSheet();
        EXPECT_EQ(Text("txtTeamAUp"), c.aUp);
        EXPECT_EQ(Text("txtTeamBUp"), c.bUp);
        EXPECT_EQ(Text("lblRound"), "");
        EXPECT_EQ(Text("lblRoundPair"), "");
        EXPECT_EQ(Text("txtTeamANext"), "before");
        EXPECT_EQ(E("lblPriority_Left").ForeColour(), LiveBoxColours::kOff);
        EXPECT_EQ(E("lblPriority_Right").ForeColour(), LiveBoxColours::kOff);
    }
}

// Rounds outside 1 to 10 run no round fill: the round, the pairing and the fencer boxes keep
// what they showed.
TEST_F(TeamSheetTest, RoundsOutsideTheRelayLeaveTheRoundAlone) {
    for (const std::int16_t round : {std::int16_t{0}, std::int16_t{11}, std::int16_t{-1},
                                     std::int16_t{32767}, std::int16_t{-32768}}) {
        SCOPED_TRACE(round);
        sheet = TeamMatch(MatchTypes::Relay, round);
        sheet.SheetHeader.PreviousTeamRound = 4;
        MarkBoxes();
        team.FillTeamSheet();
        for (const char* name : {"lblRoundPair", "lblRound", "txtTeamAUp", "txtTeamBUp",
                                 "txtTeamANext", "txtTeamBNext"}) {
            EXPECT_EQ(Text(name), "before") << name;
        }
        EXPECT_EQ(sheet.SheetHeader.PreviousTeamRound, 4);
    }
}

TEST_F(TeamSheetTest, TitlesShowOnlyOverAValue) {
    struct Case {
        const char* title;
        const char* value;
    };
    for (const Case c :
         {Case{"lblStartTimeTitle", "lblStartTime"}, Case{"lblRefNameTitle", "lblRefName"},
          Case{"lblFormatTitle", "lblTeamFormat"}}) {
        SCOPED_TRACE(c.title);
        E(c.value).SetCaption("");
        team.FillTeamSheet();
        EXPECT_FALSE(E(c.title).Visible());
        E(c.value).SetCaption("x");
        team.FillTeamSheet();
        EXPECT_TRUE(E(c.title).Visible());
    }
}

// The strip text comes from the caption of the live box in whichever window holds it; the
// low-resolution window places its frames on activation.
TEST(TeamSheetLowResolution, StripFromTheLiveBoxWindowAndFramesOnActivation) {
    Form window{TeamWindowLayout(TeamWindows::kLoRez)};
    Form liveBox{LoRezLiveBoxLayout()};
    ScoreSheetState sheet = TeamMatch(MatchTypes::Relay, 0, true);
    TeamSheet team{window, sheet, [&liveBox]() -> Form& { return liveBox; }};
    liveBox.Element("fraBox").SetCaption("Vek-TV Strip #Blue 3");
    const int left = window.Element("fraTeamA").Left();
    const int right = window.Element("fraTeamB").Left();
    window.Element("fraTeamA").SetLeft(right);
    window.Element("fraTeamB").SetLeft(left);
    team.RefreshTeamWindow();
    EXPECT_EQ(window.Element("lblStripNum").Caption(), "Blue 3");
    EXPECT_EQ(window.Element("fraTeamA").Left(), left);

    liveBox.Element("fraBox").SetCaption("Vek-TV");
    team.FillTeamSheet();
    EXPECT_EQ(window.Element("lblStripNum").Caption(), "");
}

// A sample relay and a sample "Best 5 of 9" with four bouts fenced, loaded as the loader does:
// the file's order, the names, then the sheet fill.
TEST_F(TeamSheetTest, SampleMatchesAfterFourBouts) {
    struct Case {
        std::int16_t format;
        const char* a;
        const char* b;
    };
    for (const Case c :
         {Case{MatchTypes::Relay, "20", "19"}, Case{MatchTypes::BestFiveOfNine, "1", "3"}}) {
        SCOPED_TRACE(c.format);
        team.ResetTeamSheet();
        const ScoreSheetState sample = SampleTeam(c.format);
        SetOrder({sample.TeamOrder.begin(), sample.TeamOrder.end()});
        Load(sample);
        const FencerList& f = sample.FencerList;
        const RelayPair now = *RelayPairOf(sample.TeamOrder[4]);
        const RelayPair next = *RelayPairOf(sample.TeamOrder[5]);
        EXPECT_EQ(Text("lblRound"), "5");
        EXPECT_EQ(Text("lblRoundPair"),
                  std::to_string(now.first) + " vs " + std::to_string(now.last));
        EXPECT_EQ(Text("txtTeamAUp"), f.Entry(now.last).DisplayName);
        EXPECT_EQ(Text("txtTeamBUp"), f.Entry(now.first).DisplayName);
        EXPECT_EQ(Text("txtTeamANext"), f.Entry(next.last).DisplayName);
        EXPECT_EQ(Text("txtTeamBNext"), f.Entry(next.first).DisplayName);
        EXPECT_EQ(Text("txtTeamScoreA"), c.a);
        EXPECT_EQ(Text("txtTeamScoreB"), c.b);
        EXPECT_EQ(sheet.SheetHeader.PreviousTeamRound, 5);
    }
}

// The live status messages through the live box: the round label, and the bout's scores on
// the team score boxes in the formats that run the scores on.
class TeamLiveStatusTest : public TeamSheetTest {
protected:
    BoutState state;
    LiveBox box{window, state, LiveBoxPictures{}, &team};

    void Status(std::uint8_t matchType, std::uint8_t round, std::uint8_t left, std::uint8_t right) {
        IdentityMessage identity;
        identity.HeaderBytes = HeaderLength(1);
        identity.MatchType = matchType;
        box.ApplyLiveIdentity(identity);
        StatusMessage m;
        m.HeaderBytes = HeaderLength(2);
        m.ByteA = StatusByteA::ClockWhite;
        m.ByteB = static_cast<std::uint8_t>(round << StatusByteB::TeamRoundShift);
        m.ScoreLeft = left;
        m.ScoreRight = right;
        box.ApplyLiveStatus(m);
    }
};

TEST_F(TeamLiveStatusTest, RoundAndRunningScores) {
    struct Case {
        std::uint8_t matchType;
        bool swapped;
        std::uint8_t round;
        const char* roundLabel;
        const char* a;
        const char* b;
    };
    for (const Case c : {Case{6, false, 3, "3", "12", "7"}, Case{6, true, 9, "9", "7", "12"},
                         Case{5, false, 10, "", "12", "7"}, Case{7, false, 15, "", "0", "0"},
                         Case{3, true, 0, "0", "0", "0"}}) {
        SCOPED_TRACE(::testing::Message() << int{c.matchType} << " swapped " << c.swapped);
        E("txtTeamScoreA").SetText("0");
        E("txtTeamScoreB").SetText("0");
        sheet.SheetHeader.TeamsSwapped = c.swapped ? kFlagTrue : std::int16_t{0};
        Status(c.matchType, c.round, 7, 12);
        EXPECT_EQ(Text("lblRound"), c.roundLabel);
        EXPECT_EQ(Text("txtTeamScoreA"), c.a);
        EXPECT_EQ(Text("txtTeamScoreB"), c.b);
    }
}

}  // namespace
}  // namespace vek
