// The stand-in's sample sheets: bout orders, the state of each sample, and the steps that
// record one more pool bout, table match or relay bout.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "sheets/SheetWriter.h"
#include "tools/sheetgen/SampleSheets.h"

namespace vek {
namespace {

TEST(PoolBoutOrder, EveryPairMeetsOnceForEverySize) {
    for (int size = 2; size <= 16; ++size) {
        SCOPED_TRACE(size);
        const auto order = PoolBoutOrderFor(size);
        EXPECT_EQ(order.size(), static_cast<std::size_t>(size * (size - 1) / 2));
        std::set<std::pair<int, int>> pairs;
        for (const auto& [a, b] : order) {
            ASSERT_TRUE(a >= 1 && a <= size && b >= 1 && b <= size && a != b) << a << "-" << b;
            pairs.insert({std::min(a, b), std::max(a, b)});
        }
        EXPECT_EQ(pairs.size(), order.size());
    }
    EXPECT_TRUE(PoolBoutOrderFor(1).empty());
    EXPECT_TRUE(PoolBoutOrderFor(17).empty());
}

TEST(PoolBoutOrder, SmallPoolsFollowThePublishedOrders) {
    using Bouts = std::vector<std::pair<int, int>>;
    EXPECT_EQ(PoolBoutOrderFor(4), (Bouts{{1, 4}, {2, 3}, {1, 3}, {2, 4}, {3, 4}, {1, 2}}));
    EXPECT_EQ(PoolBoutOrderFor(5).front(), std::make_pair(1, 2));
    EXPECT_EQ(PoolBoutOrderFor(7).front(), std::make_pair(1, 4));
    EXPECT_EQ(PoolBoutOrderFor(8).front(), std::make_pair(2, 3));
}

// Nobody fences two bouts in a row in the round-robin orders of the larger pools.
TEST(PoolBoutOrder, LargePoolsRestEveryFencerBetweenBouts) {
    for (int size = 9; size <= 16; ++size) {
        SCOPED_TRACE(size);
        const auto order = PoolBoutOrderFor(size);
        for (std::size_t i = 1; i < order.size(); ++i) {
            const auto& [a, b] = order[i];
            const auto& [c, d] = order[i - 1];
            EXPECT_TRUE(a != c && a != d && b != c && b != d) << "bout " << i + 1;
        }
    }
}

TEST(SamplePool, AThirdFencedAndTheNextBoutNamed) {
    for (const int size : {4, 5, 7, 8, 9, 16}) {
        SCOPED_TRACE(size);
        const ScoreSheetState s = SamplePool(size);
        const SheetHeader& h = s.SheetHeader;
        const int bouts = size * (size - 1) / 2;
        EXPECT_EQ(h.SheetKind, SheetKinds::Pool);
        EXPECT_EQ(h.FencerCount, size);
        EXPECT_EQ(h.PoolSize, size);
        EXPECT_EQ(h.PoolBoutCount, bouts);
        std::set<std::string> names;
        for (int n = 1; n <= size; ++n) names.insert(s.FencerList.Entry(n).DisplayName);
        EXPECT_EQ(names.size(), static_cast<std::size_t>(size));
        if (size < 16) {
            EXPECT_TRUE(s.FencerList.Entry(size + 1).DisplayName.empty());
        }

        const int fenced = bouts / 3;
        const auto order = PoolBoutOrderFor(size);
        for (int i = 0; i < bouts; ++i) {
            const PoolBout& b = s.PoolBouts[static_cast<std::size_t>(i)];
            EXPECT_EQ(b.FirstFencer, order[static_cast<std::size_t>(i)].first);
            EXPECT_EQ((b.FirstWon != 0) + (b.SecondWon != 0), i < fenced ? 1 : 0) << i;
            EXPECT_EQ(s.PoolBoutOrder.At(i, 0) > 0, i >= fenced) << i;
        }
        EXPECT_EQ(h.CurrentBout, fenced + 1);
        EXPECT_EQ(h.BoutSelected, 1);
        EXPECT_EQ(h.BoutListIndex, 0);
        EXPECT_EQ(h.PoolValueA, order[static_cast<std::size_t>(fenced)].first);
        EXPECT_EQ(h.PoolValueB, order[static_cast<std::size_t>(fenced)].second);
    }
    EXPECT_EQ(SamplePool(2).SheetHeader.PoolSize, 4);
    EXPECT_EQ(SamplePool(40).SheetHeader.PoolSize, 16);
}

TEST(SamplePool, NamesUseTheAccentedLettersOfTheCodePage) {
    const ScoreSheetState s = SamplePool(16);
    EXPECT_EQ(s.FencerList.Entry(1).DisplayName, "MÜLLER Jonas");
    EXPECT_EQ(s.FencerList.Entry(2).LastName, "Érdi");
    const std::vector<std::uint8_t> bytes = EncodeScoreSheet(s);
    EXPECT_NE(std::find(bytes.begin(), bytes.end(), 0xDC), bytes.end());  // Ü
    EXPECT_EQ(std::find(bytes.begin(), bytes.end(), '?'), bytes.end());   // all held
}

TEST(RecordPoolBout, RecordsScoresWinnerAndMovesOn) {
    ScoreSheetState s = SamplePool(6);  // 15 bouts, 5 fenced
    const PoolBout next = s.PoolBouts[5];
    ASSERT_TRUE(RecordPoolBout(s, 5, 3, 5));
    EXPECT_EQ(s.PoolBouts[5].FirstScore, 3);
    EXPECT_EQ(s.PoolBouts[5].SecondScore, 5);
    EXPECT_EQ(s.PoolBouts[5].FirstWon, 0);
    EXPECT_EQ(s.PoolBouts[5].SecondWon, kFlagTrue);
    EXPECT_EQ(s.PoolBouts[5].FirstFencer, next.FirstFencer);
    EXPECT_EQ(s.PoolBoutOrder.At(5, 0), 0);
    EXPECT_EQ(s.PoolBoutOrder.At(5, 1), 0);
    EXPECT_EQ(s.SheetHeader.CurrentBout, 7);
    EXPECT_EQ(s.SheetHeader.PoolValueA, s.PoolBoutOrder.At(6, 0));

    ASSERT_TRUE(RecordPoolBout(s, 6, 4, 4));  // a tie goes to the first fencer on priority
    EXPECT_EQ(s.PoolBouts[6].FirstWon, kFlagTrue);
    EXPECT_EQ(s.PoolBouts[6].SecondWon, 0);
}

TEST(RecordPoolBout, RefusesWhatIsNotABoutOfThePool) {
    ScoreSheetState s = SamplePool(5);  // 10 bouts
    const ScoreSheetState before = s;
    EXPECT_FALSE(RecordPoolBout(s, -1, 5, 0));
    EXPECT_FALSE(RecordPoolBout(s, 10, 5, 0));
    EXPECT_FALSE(RecordPoolBout(s, 120, 5, 0));
    s.PoolBouts[9].SecondFencer = 17;
    EXPECT_FALSE(RecordPoolBout(s, 9, 5, 0));
    s.PoolBouts[9] = before.PoolBouts[9];
    EXPECT_EQ(s, before);
}

TEST(RecordPoolBout, LastBoutLeavesNothingToFence) {
    ScoreSheetState s = SamplePool(4);
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(RecordPoolBout(s, i, 5, i % 5));
    EXPECT_EQ(s.SheetHeader.CurrentBout, 7);  // past the last bout: no number shown
    EXPECT_EQ(s.SheetHeader.BoutSelected, 0);
    EXPECT_EQ(s.SheetHeader.PoolValueA, 0);
    EXPECT_EQ(s.SheetHeader.PoolValueB, 0);
}

TEST(SampleTable, TableOfEightHasAByeAndItsQuarterFinalsDone) {
    const ScoreSheetState s = SampleTable(8);
    const SheetHeader& h = s.SheetHeader;
    EXPECT_EQ(h.SheetKind, SheetKinds::Table);
    EXPECT_EQ(h.FencerCount, 7);
    EXPECT_EQ(h.TableSize, 8);
    EXPECT_EQ(h.LastSeat, 6);
    EXPECT_EQ(h.MatchType, MatchTypes::BestTwoOfThree);
    EXPECT_EQ(h.NextMatch8, 5);
    EXPECT_NE(s.FencerList.Entry(8).Absent, 0);
    // Match 1: seed 1 (upper, second fencer) against the bye of seed 8.
    EXPECT_EQ(s.TableOf8[1].SecondFencer, 0);
    EXPECT_EQ(s.TableOf8[1].FirstFencer, 7);
    EXPECT_NE(s.TableOf8[1].SecondWon, 0);
    // Semi-finals: winners of matches 1 and 2, then 3 and 4, the odd match's in the upper row.
    EXPECT_EQ(s.TableOf8[5].SecondFencer, 0);  // seed 1
    EXPECT_EQ(s.TableOf8[5].FirstFencer, 3);   // seed 4 beat seed 5
    EXPECT_EQ(s.TableOf8[6].SecondFencer, 2);  // seed 3
    EXPECT_EQ(s.TableOf8[6].FirstFencer, 6);   // seed 7 beat seed 2
    EXPECT_LT(s.TableOf8[7].FirstFencer, 0);   // the final waits
    // Match 2, won 2 bouts to 1 by the first fencer, the third bout tied and won on priority.
    const TableMatch& m2 = s.TableOf8[2];
    EXPECT_EQ(m2.FirstTotal, 2);
    EXPECT_EQ(m2.SecondTotal, 1);
    EXPECT_EQ(m2.Bout1Winner, m2.FirstFencer);
    EXPECT_EQ(m2.Bout2Winner, m2.SecondFencer);
    EXPECT_EQ(m2.Bout3First, m2.Bout3Second);
    EXPECT_EQ(m2.Bout3Winner, m2.FirstFencer);
}

TEST(RecordTableMatch, TableOfEightRunsToTheFinal) {
    ScoreSheetState s = SampleTable(8);
    EXPECT_FALSE(RecordTableMatch(s, 7, 2, 0));  // its fencers are not known yet
    ASSERT_TRUE(RecordTableMatch(s, 5, 0, 2));   // seed 1 wins
    ASSERT_TRUE(RecordTableMatch(s, 6, 2, 0));   // seed 7 wins
    EXPECT_EQ(s.SheetHeader.NextMatch8, 7);
    EXPECT_EQ(s.TableOf8[7].SecondFencer, 0);
    EXPECT_EQ(s.TableOf8[7].FirstFencer, 6);
    ASSERT_TRUE(RecordTableMatch(s, 7, 1, 2));
    EXPECT_NE(s.TableOf8[7].SecondWon, 0);
    EXPECT_EQ(s.SheetHeader.NextMatch8, 8);
    const ScoreSheetState done = s;
    EXPECT_FALSE(RecordTableMatch(s, 8, 2, 0));
    EXPECT_FALSE(RecordTableMatch(s, 0, 2, 0));
    EXPECT_EQ(s, done);
}

TEST(SampleTable, TableOfSixteenHasThreeByesAndThreeMatchesDone) {
    const ScoreSheetState s = SampleTable(16);
    EXPECT_EQ(s.SheetHeader.FencerCount, 13);
    EXPECT_EQ(s.SheetHeader.TableSize, 16);
    EXPECT_EQ(s.SheetHeader.MatchType, MatchTypes::ThreePeriods);
    EXPECT_EQ(s.SheetHeader.NextMatch16, 4);
    for (int seat = 14; seat <= 16; ++seat) EXPECT_NE(s.FencerList.Entry(seat).Absent, 0);
    // Byes in matches 1 (seed 1), 5 (seed 3) and 8 (seed 2, the lower row) are won already.
    EXPECT_NE(s.TableOf16[1].SecondWon, 0);
    EXPECT_NE(s.TableOf16[5].SecondWon, 0);
    EXPECT_NE(s.TableOf16[8].FirstWon, 0);
    EXPECT_EQ(s.TableOf16[8].FirstFencer, 1);
    EXPECT_EQ(s.TableOf16[2].FirstTotal, 15);
    EXPECT_EQ(SampleTable(12), SampleTable(8));
}

TEST(RecordTableMatch, TableOfSixteenSkipsTheByesItReaches) {
    ScoreSheetState s = SampleTable(16);
    ASSERT_TRUE(RecordTableMatch(s, 4, 15, 11));
    EXPECT_EQ(s.SheetHeader.NextMatch16, 6);  // match 5 is a bye
    EXPECT_EQ(s.TableOf16[4].Bout1First, 0);  // bouts are kept for "Best 2 of 3" only
    ASSERT_TRUE(RecordTableMatch(s, 6, 10, 15));
    ASSERT_TRUE(RecordTableMatch(s, 7, 15, 14));
    EXPECT_EQ(s.SheetHeader.NextMatch16, 9);
    EXPECT_FALSE(RecordTableMatch(s, 9, 15, 14));
}

TEST(SampleTeam, RelayHasFourBoutsFencedAndTheStandardOrder) {
    const ScoreSheetState s = SampleTeam(MatchTypes::Relay);
    const SheetHeader& h = s.SheetHeader;
    EXPECT_EQ(h.SheetKind, SheetKinds::Team);
    EXPECT_EQ(h.MatchType, MatchTypes::Relay);
    EXPECT_EQ(h.FencerCount, 8);
    EXPECT_EQ(h.TeamRound, 5);
    EXPECT_EQ(h.TeamScoreText1, "19");
    EXPECT_EQ(h.TeamScoreText2, "20");
    EXPECT_EQ(s.TeamOrder,
              (TeamOrder{"3-6", "1-5", "2-4", "1-6", "3-4", "2-5", "1-4", "2-6", "3-5"}));
    for (int n = 1; n <= 8; ++n) EXPECT_FALSE(s.FencerList.Entry(n).DisplayName.empty());
    EXPECT_EQ(s.FencerList.Entry(1).CountryCode, s.FencerList.Entry(7).CountryCode);
    EXPECT_EQ(s.FencerList.Entry(4).CountryCode, s.FencerList.Entry(8).CountryCode);
    EXPECT_EQ(SampleTeam(MatchTypes::ThreePeriods), s);
}

TEST(SampleTeam, BestOfNineCountsTheBoutsWon) {
    const ScoreSheetState s = SampleTeam(MatchTypes::BestFiveOfNine);
    EXPECT_EQ(s.SheetHeader.TeamRound, 5);
    EXPECT_EQ(s.SheetHeader.FirstTeamWins, 3);
    EXPECT_EQ(s.SheetHeader.SecondTeamWins, 1);
    EXPECT_NE(s.TeamBouts[1].SecondTeamWon, 0);
    EXPECT_NE(s.TeamBouts[3].FirstTeamWon, 0);  // 4-4, on priority
    EXPECT_EQ(s.TeamBouts[4], TeamBout{});
}

TEST(RecordTeamBout, RunsToTheNinthBoutAndStops) {
    ScoreSheetState relay = SampleTeam(MatchTypes::Relay);
    ASSERT_TRUE(RecordTeamBout(relay, 25, 23));
    EXPECT_EQ(relay.SheetHeader.TeamRound, 6);
    EXPECT_EQ(relay.SheetHeader.TeamScoreText1, "25");
    EXPECT_EQ(relay.SheetHeader.TeamScoreText2, "23");

    ScoreSheetState best = SampleTeam(MatchTypes::BestFiveOfNine);
    for (int round = 5; round <= 9; ++round) ASSERT_TRUE(RecordTeamBout(best, 1, 5));
    EXPECT_EQ(best.SheetHeader.TeamRound, 10);
    EXPECT_EQ(best.SheetHeader.SecondTeamWins, 6);
    EXPECT_EQ(best.SheetHeader.FirstTeamWins, 3);
    const ScoreSheetState done = best;
    EXPECT_FALSE(RecordTeamBout(best, 5, 0));
    EXPECT_EQ(best, done);
}

}  // namespace
}  // namespace vek
