// Realistic score sheets for the scoring-machine stand-in and the tests: pools, tables of 8
// and 16, team relays, and the steps that advance them as bouts are fenced.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "sheets/ScoreSheet.h"

namespace vek {

// The bout order of a pool of `size` fencers: the usual published orders for 4 to 8, a
// round-robin by rounds for 2, 3 and 9 to 16 (from 9 on nobody fences twice in a row),
// nothing for other sizes. Every pair meets once; pairs are (first, second) positions.
std::vector<std::pair<int, int>> PoolBoutOrderFor(int size);

// A pool of `size` fencers (clamped to 4 to 16) with names, countries and clubs, the bout order
// of that size, and the first third of its bouts fenced. `CurrentBout`, `BoutSelected`,
// `BoutListIndex` and `PoolValueA/B` name the next bout to fence. `PoolSize` is `size`;
// `FencerCount` too.
ScoreSheetState SamplePool(int size);

// Records the bout at row `index` (0-based) of the pool's bout order: its `PoolBouts` entry
// gets the scores and the winner (the higher score; the first fencer on a tie, won on
// priority), the order row is cleared so the bout leaves the list of bouts to fence, and the
// header moves on to the next bout still to fence. False, and nothing changed, when `index`
// is not a bout of the pool.
bool RecordPoolBout(ScoreSheetState& sheet, int index, int firstScore, int secondScore);

// A direct-elimination table of `size` (8 or 16; other values give 8): the table of 8 has 7
// fencers (seed 8 is a bye) fenced "Best 2 of 3" with the quarter-finals done; the table of 16
// has 13 fencers (three byes) fenced in three periods with its first three matches done. A
// bye is a match the present fencer has won with no touches; a fencer not known yet (the
// winner of an earlier match) is position -1.
ScoreSheetState SampleTable(int size);

// Records match `match` of the table in use (`TableSize`): totals, the winner (higher total;
// the first fencer on a tie), the winner carried into the next round of the table of 8, and
// `NextMatch8`/`NextMatch16` moved past it. False, and nothing changed, when there is no
// such match or a fencer of it is still unknown.
bool RecordTableMatch(ScoreSheetState& sheet, int match, int firstTotal, int secondTotal);

// Gives every fencer of the sheet the longest names and club a desk meets, seat by seat (family
// names of several words with particles and hyphens, two given names, clubs of many words);
// the countries, numbers, byes and results stay as they are.
void UseLongestNames(ScoreSheetState& sheet);

// A team match of two teams of three with reserves, in format `matchType`
// (`MatchTypes::Relay` or `MatchTypes::BestFiveOfNine`; other values give the relay), with the
// first four relay bouts fenced and the standard relay order.
ScoreSheetState SampleTeam(std::int16_t matchType);

// Records the relay bout in progress (`TeamRound`, 1 to 9) and moves to the next one (10 when
// all nine are fenced). In a relay the two numbers are the teams' running totals after the
// bout, written to `TeamScoreText1`/`TeamScoreText2`; in "Best 5 of 9" they are the bout's
// touches, and the higher one (the first team on a tie) wins the bout. False, and nothing
// changed, when all nine bouts are fenced.
bool RecordTeamBout(ScoreSheetState& sheet, int firstScore, int secondScore);

}  // namespace vek
