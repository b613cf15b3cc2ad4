// The field order of every record of the score-sheet file, written once for the reader and
// the writer alike.
#pragma once

#include <cstddef>

#include "sheets/ScoreSheet.h"

namespace vek {

// Bytes of the block after the header that the scoreboard reads past (1025 Int32).
inline constexpr std::size_t kLongTableBytes = 4100;
// A string's count is an Int16, so no string of the file is longer than this.
inline constexpr std::size_t kMaxSheetStringBytes = 32767;

// Each Visit function hands the fields of one record, in file order, to an archive `a` with
// the members Int16(field), Int32(field), Text(field) (a counted Windows-1252 string) and
// Bytes(field) (a fixed block). The record may be const for archives that only write.

template <class Archive, class Header>
void VisitSheetHeader(Archive& a, Header& h) {
    a.Int16(h.FormatPeriods);
    a.Int16(h.Period);
    a.Int16(h.Spare1);
    a.Int16(h.StatusBit7);
    a.Text(h.TeamScoreText1);
    a.Text(h.TeamScoreText2);
    a.Bytes(h.Spare2);
    a.Int32(h.ClockMs);
    a.Int32(h.Spare3);
    a.Int16(h.Spare4);
    a.Int32(h.Spare5);
    a.Int16(h.TeamRound);
    a.Int16(h.PreviousTeamRound);
    a.Int16(h.Spare6);
    a.Text(h.Spare7);
    a.Int16(h.Spare8);
    a.Text(h.Spare9);
    a.Bytes(h.Spare10);
    a.Text(h.Spare11);
    a.Text(h.StripNumber);
    a.Int16(h.FencerCount);
    a.Int16(h.StartCount);
    a.Int16(h.SheetKind);
    a.Int16(h.MatchType);
    a.Int16(h.CurrentBout);
    a.Int16(h.BoutSelected);
    a.Text(h.TournamentID);
    a.Text(h.EventID);
    a.Text(h.PoolID);
    a.Text(h.Spare12);
    a.Int16(h.BoutListIndex);
    a.Int16(h.NextMatch8);
    a.Int16(h.NextMatch16);
    a.Int16(h.TableSize);
    a.Int16(h.LastSeat);
    a.Int16(h.Spare13);
    a.Int16(h.Spare14);
    a.Int16(h.FirstTeamWins);
    a.Int16(h.SecondTeamWins);
    a.Bytes(h.Spare15);
    a.Bytes(h.Spare16);
    a.Int16(h.Spare17);
    a.Bytes(h.Spare18);
    a.Int16(h.AllNineBouts);
    a.Bytes(h.Spare19);
    a.Bytes(h.Spare20);
    a.Bytes(h.Spare21);
    a.Int16(h.Spare22);
    a.Int16(h.Spare23);
    a.Int16(h.PoolSize);
    a.Int16(h.PoolBoutCount);
    a.Int16(h.Spare24);
    a.Text(h.Spare25);
    a.Text(h.Spare26);
    a.Int16(h.TeamsSwapped);
    a.Int16(h.Spare27);
    a.Int16(h.PoolValueA);
    a.Int16(h.PoolValueB);
    a.Int16(h.Spare28);
    a.Int16(h.Spare29);
}

template <class Archive, class Entry>
void VisitFencerEntry(Archive& a, Entry& e) {
    a.Text(e.LastName);
    a.Text(e.FirstName);
    a.Text(e.MiddleName);
    a.Text(e.DisplayName);
    a.Text(e.CountryCode);
    a.Text(e.CountryInfo);
    a.Text(e.ClubInfo);
    a.Text(e.ClubName);
    a.Int16(e.Absent);
    a.Int16(e.FencerFlag2);
    a.Text(e.FencerID);
}

template <class Archive, class Bout>
void VisitPoolBout(Archive& a, Bout& b) {
    a.Int16(b.PoolBoutSpare);
    a.Int16(b.FirstFencer);
    a.Int16(b.SecondFencer);
    a.Int16(b.FirstScore);
    a.Int16(b.SecondScore);
    a.Int16(b.FirstWon);
    a.Int16(b.SecondWon);
}

// Column by column: the 121 values of column 0, then column 1, then column 2.
template <class Archive, class Order>
void VisitPoolBoutOrder(Archive& a, Order& order) {
    for (auto& column : order.Columns) {
        for (auto& value : column) a.Int16(value);
    }
}

template <class Archive, class Match>
void VisitTableMatch(Archive& a, Match& m) {
    a.Int16(m.MatchSpare);
    a.Int16(m.FirstFencer);
    a.Int16(m.SecondFencer);
    a.Int16(m.Bout1First);
    a.Int16(m.Bout1Second);
    a.Int16(m.Bout1Winner);
    a.Int16(m.Bout2First);
    a.Int16(m.Bout2Second);
    a.Int16(m.Bout2Winner);
    a.Int16(m.Bout3First);
    a.Int16(m.Bout3Second);
    a.Int16(m.Bout3Winner);
    a.Int16(m.FirstTotal);
    a.Int16(m.SecondTotal);
    a.Int16(m.FirstWon);
    a.Int16(m.SecondWon);
    a.Int16(m.FirstDefaulted);
    a.Int16(m.SecondDefaulted);
}

template <class Archive, class Bout>
void VisitTeamBout(Archive& a, Bout& b) {
    a.Int16(b.BoutSpare1);
    a.Int16(b.BoutSpare2);
    a.Int16(b.BoutSpare3);
    a.Int16(b.BoutSpare4);
    a.Int16(b.BoutSpare5);
    a.Text(b.BoutSpareText1);
    a.Text(b.BoutSpareText2);
    a.Int16(b.FirstTeamWon);
    a.Int16(b.SecondTeamWon);
}

}  // namespace vek
