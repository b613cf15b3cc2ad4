// Sample pools, tables and team matches as a scoring machine would keep them, and the steps
// that record one more bout or match on them.
#include "tools/sheetgen/SampleSheets.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "base/Text1252.h"

namespace vek {
namespace {

struct SampleFencer {
    const char* LastName;
    const char* FirstName;
    const char* MiddleName;
    const char* CountryCode;
    const char* Country;
    const char* ClubName;
};

// Enough for a pool of 16; several names need the accented letters of Windows-1252.
constexpr std::array<SampleFencer, 18> kFencers{{
    {"Müller", "Jonas", "", "GER", "Germany", "Fechtclub Bonn"},
    {"Érdi", "Bence", "", "HUN", "Hungary", "Budapesti Vívó Club"},
    {"Laurent", "Mathis", "", "FRA", "France", "Cercle d'Escrime de Lyon"},
    {"Rossi", "Lorenzo", "", "ITA", "Italy", "Club Scherma Torino"},
    {"Kowalski", "Piotr", "", "POL", "Poland", "AZS Warszawa"},
    {"García", "Álvaro", "", "ESP", "Spain", "Sala de Armas Madrid"},
    {"Nakamura", "Ren", "", "JPN", "Japan", "Tokyo Fencing Club"},
    {"O'Brien", "Liam", "", "IRL", "Ireland", "Dublin Fencing Club"},
    {"Søndergaard", "Mads", "", "DEN", "Denmark", "Københavns Fægteklub"},
    {"Dubois", "Théo", "", "FRA", "France", "Escrime Paris Ouest"},
    {"Novák", "Tomáš", "", "CZE", "Czech Republic", "USK Praha"},
    {"Smith", "Daniel", "James", "USA", "United States", "Bay Area Fencing"},
    {"Ferreira", "João", "", "POR", "Portugal", "Lisboa Esgrima"},
    {"Svensson", "Erik", "", "SWE", "Sweden", "Göteborgs Fäktklubb"},
    {"Kim", "Min-jun", "", "KOR", "Korea", "Seoul Fencing Academy"},
    {"Andersen", "Nils", "", "NOR", "Norway", "Oslo Fekteklubb"},
    {"Petrov", "Ivan", "", "BUL", "Bulgaria", "Sofia Fencing"},
    {"Meyer", "Lukas", "", "SUI", "Switzerland", "Fechtclub Zürich"},
}};

// Two teams of three with a reserve each: seats 1 to 3 and 7, then 4 to 6 and 8.
constexpr std::array<SampleFencer, 8> kTeamFencers{{
    {"Müller", "Jonas", "", "GER", "Germany", "Fechtclub Bonn"},
    {"Schröder", "Felix", "", "GER", "Germany", "TSV Bayer Dormagen"},
    {"Weiß", "Maximilian", "", "GER", "Germany", "FC Offenbach"},
    {"Érdi", "Bence", "", "HUN", "Hungary", "Budapesti Vívó Club"},
    {"Szabó", "Máté", "", "HUN", "Hungary", "Vasas SC"},
    {"Kovács", "Dániel", "", "HUN", "Hungary", "Budapesti Honvéd"},
    {"Becker", "Paul", "", "GER", "Germany", "Fechtclub Bonn"},
    {"Nagy", "Ádám", "", "HUN", "Hungary", "Vasas SC"},
}};

// The longest names and clubs a desk meets, seat by seat: family names of several words, with
// particles and hyphens, two given names, clubs of many words. All in Windows-1252.
struct LongestName {
    const char* LastName;
    const char* FirstName;
    const char* ClubName;
};
constexpr std::array<LongestName, FencerList::kSeats> kLongestNames{{
    {"Kowalczyk-Wierzbicka", "Anna", "Akademicki Zwiazek Sportowy Warszawa"},
    {"Szentgyörgyi-Horváth", "Zsófia Réka", "Budapesti Honvéd Sportegyesület Vívó Szakosztály"},
    {"Van der Berghe-de la Tour d'Auvergne", "Marie", "Cercle d'Escrime Saint-Maur-des-Fossés"},
    {"Dell'Acqua-Castiglione", "Maria Vittoria", "Circolo della Spada Milano Edoardo Mangiarotti"},
    {"Fernández de Córdoba y Mendoza", "María José", "Real Sociedad Gimnástica Española de Madrid"},
    {"Oberhauser-Schwarzenberger", "Maximiliane", "Fecht-Club Tauberbischofsheim e.V. von 1954"},
    {"Ó Súilleabháin-Mac Giolla Phádraig", "Siobhán", "Trinity College Dublin Fencing Club"},
    {"Lefebvre-Desmarais de Montigny", "Anne-Sophie", "Société d'Escrime de Paris Rive Gauche"},
    {"Rasmussen-Østergaard", "Karoline Sofie", "Københavns Fægteklub af 1885"},
    {"Gonçalves Ferreira da Silva", "Maria João", "Associação Académica de Coimbra Esgrima"},
    {"Novotná-Svobodová", "Kristýna", "Vysokoškolský sportovní klub Praha"},
    {"Richardson-Whitaker", "Elizabeth Anne", "Bay Area Fencing and Modern Pentathlon Club"},
    {"Lindqvist-Gyllenhammar", "Ebba Charlotta",
     "Göteborgs Fäktklubb och Akademiska Fäktföreningen"},
    {"Papadopoulou-Konstantinidou", "Aikaterini", "Athletic Fencing Club of Thessaloniki"},
    {"Haugland-Christophersen", "Ingeborg Marie", "Oslo Fekteklubb og Bærum Fekteklubb"},
    {"Vandenbroucke-Vermeulen", "Anne-Catherine", "Koninklijke Schermkring Sint-Michiel Gent"},
}};

constexpr std::int32_t kPoolBoutMs = 3 * 60 * 1000;
constexpr int kPoolBoutTouches = 5;

// The standard relay order: first-team fencer 1 to 3 against second-team fencer 4 to 6.
constexpr std::array<const char*, 9> kRelayOrder{"3-6", "1-5", "2-4", "1-6", "3-4",
                                                 "2-5", "1-4", "2-6", "3-5"};

// Seed shown on each row of the first column, top to bottom.
constexpr std::array<int, 8> kSeedRowsOf8{1, 8, 5, 4, 3, 6, 7, 2};
constexpr std::array<int, 16> kSeedRowsOf16{1, 16, 9, 8, 5, 12, 13, 4, 3, 14, 11, 6, 7, 10, 15, 2};

// Marks a match fencer the table does not know yet (the winner of an earlier match).
constexpr std::int16_t kUnknownFencer = -1;

std::int16_t I16(int value) {
    return static_cast<std::int16_t>(value);
}

// The name every sheet window shows: the family name in capitals, then the given names.
std::string DisplayNameOf(std::string_view lastName, std::string_view firstName) {
    return UpperCase(lastName) + " " + std::string(firstName);
}

std::string ClubInfoOf(std::string_view club, std::string_view countryCode) {
    return std::string(club) + " (" + std::string(countryCode) + ")";
}

FencerEntry EntryFor(const SampleFencer& f, int number) {
    FencerEntry e;
    e.LastName = f.LastName;
    e.FirstName = f.FirstName;
    e.MiddleName = f.MiddleName;
    e.DisplayName = DisplayNameOf(f.LastName, f.FirstName);
    e.CountryCode = f.CountryCode;
    e.CountryInfo = std::string(f.CountryCode) + " - " + f.Country;
    e.ClubInfo = ClubInfoOf(f.ClubName, f.CountryCode);
    e.ClubName = f.ClubName;
    e.FencerID = std::to_string(104200 + 37 * number);
    return e;
}

// A seat left free: a bye.
FencerEntry AbsentEntry() {
    FencerEntry e;
    e.Absent = kFlagTrue;
    return e;
}

// What every sample shares: a strip, a tournament, a full clock.
SheetHeader CommonHeader(std::int16_t kind, int fencers) {
    SheetHeader h;
    h.FormatPeriods = 1;
    h.Period = 1;
    h.ClockMs = kPoolBoutMs;
    h.StripNumber = "4";
    h.TournamentID = "2026-OPEN-07";
    h.EventID = "SME";
    h.FencerCount = I16(fencers);
    h.StartCount = I16(fencers);
    h.SheetKind = kind;
    return h;
}

// ---- pools ----

// The round-robin by rounds: the first position stays, the others turn one place a round;
// sides alternate from round to round.
std::vector<std::pair<int, int>> RoundRobin(int size) {
    const int seats = size % 2 == 0 ? size : size + 1;  // the extra seat is a rest
    std::vector<int> ring(static_cast<std::size_t>(seats));
    for (int i = 0; i < seats; ++i) ring[static_cast<std::size_t>(i)] = i + 1;
    std::vector<std::pair<int, int>> order;
    for (int round = 0; round < seats - 1; ++round) {
        for (int i = 0; i < seats / 2; ++i) {
            int a = ring[static_cast<std::size_t>(i)];
            int b = ring[static_cast<std::size_t>(seats - 1 - i)];
            if (a > size || b > size) continue;
            if ((round + i) % 2 == 1) std::swap(a, b);
            order.emplace_back(a, b);
        }
        std::rotate(ring.begin() + 1, ring.end() - 1, ring.end());
    }
    return order;
}

// Scores for the sample's fenced bouts: a bout to five, the winner alternating by pattern.
std::pair<int, int> SampleBoutScores(int index, int a, int b) {
    const int loser = (index * 3 + a + b) % kPoolBoutTouches;
    return (a * 7 + b * 3 + index) % 3 == 0 ? std::pair{loser, kPoolBoutTouches}
                                            : std::pair{kPoolBoutTouches, loser};
}

// Points the header at the first bout still to fence: it is the first entry of the bout list.
void MoveToNextPoolBout(ScoreSheetState& sheet) {
    SheetHeader& h = sheet.SheetHeader;
    const int bouts = std::clamp<int>(h.PoolBoutCount, 0, kPoolBoutSlots);
    for (int row = 0; row < bouts; ++row) {
        const int a = sheet.PoolBoutOrder.At(row, 0);
        const int b = sheet.PoolBoutOrder.At(row, 1);
        if (a > 0 && b > 0) {
            h.CurrentBout = I16(row + 1);
            h.BoutSelected = 1;
            h.BoutListIndex = 0;
            h.PoolValueA = I16(a);
            h.PoolValueB = I16(b);
            return;
        }
    }
    // All fenced: a bout number past the last one shows none.
    h.CurrentBout = I16(bouts + 1);
    h.BoutSelected = 0;
    h.BoutListIndex = 0;
    h.PoolValueA = 0;
    h.PoolValueB = 0;
}

// ---- tables ----

std::span<TableMatch> MatchesInUse(ScoreSheetState& sheet) {
    if (sheet.SheetHeader.TableSize == 16) return std::span(sheet.TableOf16).subspan(1, 8);
    return std::span(sheet.TableOf8).subspan(1, 7);
}

bool HasWinner(const TableMatch& m) {
    return m.FirstWon != 0 || m.SecondWon != 0;
}

// The first match without a winner, or one past the last when all have one.
void MoveToNextMatch(ScoreSheetState& sheet) {
    const auto matches = MatchesInUse(sheet);
    int next = static_cast<int>(matches.size()) + 1;
    for (std::size_t i = 0; i < matches.size(); ++i) {
        if (!HasWinner(matches[i])) {
            next = static_cast<int>(i) + 1;
            break;
        }
    }
    if (sheet.SheetHeader.TableSize == 16) {
        sheet.SheetHeader.NextMatch16 = I16(next);
    } else {
        sheet.SheetHeader.NextMatch8 = I16(next);
    }
}

// In the table of 8 the winners of matches 1 and 2 meet in match 5, of 3 and 4 in match 6,
// of 5 and 6 in the final; the winner of the odd match takes the upper row (second fencer).
void CarryWinnerOf8(ScoreSheetState& sheet, int match, std::int16_t winner) {
    if (match < 1 || match > 6) return;
    const int next = match <= 4 ? 5 + (match - 1) / 2 : 7;
    TableMatch& into = sheet.TableOf8[static_cast<std::size_t>(next)];
    (match % 2 == 1 ? into.SecondFencer : into.FirstFencer) = winner;
}

// "Best 2 of 3": bouts to five consistent with the match result in bouts won; a third bout
// is tied and won on priority. Other results leave the bouts empty.
void FillBestTwoOfThree(TableMatch& m, int firstWins, int secondWins) {
    m.Bout1First = m.Bout1Second = m.Bout1Winner = 0;
    m.Bout2First = m.Bout2Second = m.Bout2Winner = 0;
    m.Bout3First = m.Bout3Second = m.Bout3Winner = 0;
    const bool firstLeads = firstWins >= secondWins;
    const int winnerWins = firstLeads ? firstWins : secondWins;
    const int loserWins = firstLeads ? secondWins : firstWins;
    if (winnerWins != 2 || loserWins > 1) return;
    const std::int16_t winner = firstLeads ? m.FirstFencer : m.SecondFencer;
    const std::int16_t loser = firstLeads ? m.SecondFencer : m.FirstFencer;
    auto bout = [&](std::int16_t& first, std::int16_t& second, std::int16_t& boutWinner,
                    bool winnerTakes, int loserTouches) {
        const int winTouches = loserTouches == 4 ? 4 : 5;
        boutWinner = winnerTakes ? winner : loser;
        const bool firstTakes = (boutWinner == m.FirstFencer);
        first = I16(firstTakes ? winTouches : loserTouches);
        second = I16(firstTakes ? loserTouches : winTouches);
    };
    if (loserWins == 0) {
        bout(m.Bout1First, m.Bout1Second, m.Bout1Winner, true, 3);
        bout(m.Bout2First, m.Bout2Second, m.Bout2Winner, true, 2);
    } else {
        bout(m.Bout1First, m.Bout1Second, m.Bout1Winner, true, 3);
        bout(m.Bout2First, m.Bout2Second, m.Bout2Winner, false, 2);
        bout(m.Bout3First, m.Bout3Second, m.Bout3Winner, true, 4);
    }
}

// A match of two seeds from the first column: upper row second fencer, lower row first.
TableMatch FirstRoundMatch(int upperSeed, int lowerSeed) {
    TableMatch m;
    m.SecondFencer = I16(upperSeed - 1);
    m.FirstFencer = I16(lowerSeed - 1);
    return m;
}

// A bye goes through without a bout: the present fencer wins with no touches.
void MarkByes(ScoreSheetState& sheet, std::span<TableMatch> matches) {
    for (TableMatch& m : matches) {
        const FencerEntry* first = sheet.FencerList.Find(m.FirstFencer + 1);
        const FencerEntry* second = sheet.FencerList.Find(m.SecondFencer + 1);
        if (!first || !second) continue;
        const bool firstAbsent = first->Absent != 0;
        if (firstAbsent == (second->Absent != 0)) continue;
        (firstAbsent ? m.SecondWon : m.FirstWon) = kFlagTrue;
    }
}

// ---- teams ----

int TeamWins(const TeamBouts& bouts, bool first) {
    int wins = 0;
    for (std::size_t k = 0; k < 9; ++k) {
        if ((first ? bouts[k].FirstTeamWon : bouts[k].SecondTeamWon) != 0) ++wins;
    }
    return wins;
}

}  // namespace

std::vector<std::pair<int, int>> PoolBoutOrderFor(int size) {
    switch (size) {
        case 4:
            return {{1, 4}, {2, 3}, {1, 3}, {2, 4}, {3, 4}, {1, 2}};
        case 5:
            return {{1, 2}, {3, 4}, {5, 1}, {2, 3}, {5, 4}, {1, 3}, {2, 5}, {4, 1}, {3, 5}, {4, 2}};
        case 6:
            return {{1, 2}, {4, 5}, {2, 3}, {5, 6}, {3, 1}, {6, 4}, {2, 5}, {1, 4},
                    {5, 3}, {1, 6}, {4, 2}, {3, 6}, {5, 1}, {3, 4}, {6, 2}};
        case 7:
            return {{1, 4}, {2, 5}, {3, 6}, {7, 1}, {5, 4}, {2, 3}, {6, 7},
                    {5, 1}, {4, 3}, {6, 2}, {5, 7}, {3, 1}, {4, 6}, {7, 2},
                    {3, 5}, {1, 6}, {2, 4}, {7, 3}, {6, 5}, {1, 2}, {4, 7}};
        case 8:
            return {{2, 3}, {1, 5}, {7, 4}, {6, 8}, {1, 2}, {3, 4}, {5, 6}, {8, 7}, {4, 1}, {5, 2},
                    {8, 3}, {6, 7}, {4, 2}, {8, 1}, {7, 5}, {3, 6}, {2, 8}, {5, 4}, {6, 1}, {3, 7},
                    {4, 8}, {2, 6}, {3, 5}, {1, 7}, {4, 6}, {8, 5}, {7, 2}, {1, 3}};
        default:
            if (size < 2 || size > FencerList::kSeats) return {};
            return RoundRobin(size);
    }
}

ScoreSheetState SamplePool(int size) {
    size = std::clamp(size, 4, FencerList::kSeats);
    ScoreSheetState sheet;
    SheetHeader& h = sheet.SheetHeader;
    h = CommonHeader(SheetKinds::Pool, size);
    h.PoolID = "Pool 3";
    h.PoolSize = I16(size);
    for (int n = 1; n <= size; ++n) {
        sheet.FencerList.Entry(n) = EntryFor(kFencers[static_cast<std::size_t>(n - 1)], n);
    }
    const auto order = PoolBoutOrderFor(size);
    h.PoolBoutCount = I16(static_cast<int>(order.size()));
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int row = static_cast<int>(i);
        sheet.PoolBoutOrder.At(row, 0) = I16(order[i].first);
        sheet.PoolBoutOrder.At(row, 1) = I16(order[i].second);
        sheet.PoolBouts[i].FirstFencer = I16(order[i].first);
        sheet.PoolBouts[i].SecondFencer = I16(order[i].second);
    }
    MoveToNextPoolBout(sheet);
    const int fenced = static_cast<int>(order.size()) / 3;
    for (int i = 0; i < fenced; ++i) {
        const auto& [a, b] = order[static_cast<std::size_t>(i)];
        const auto [first, second] = SampleBoutScores(i, a, b);
        RecordPoolBout(sheet, i, first, second);
    }
    return sheet;
}

bool RecordPoolBout(ScoreSheetState& sheet, int index, int firstScore, int secondScore) {
    const int bouts = std::clamp<int>(sheet.SheetHeader.PoolBoutCount, 0, kPoolBoutSlots);
    if (index < 0 || index >= bouts) return false;
    PoolBout& bout = sheet.PoolBouts[static_cast<std::size_t>(index)];
    if (!sheet.FencerList.Find(bout.FirstFencer) || !sheet.FencerList.Find(bout.SecondFencer)) {
        return false;
    }
    bout.FirstScore = I16(firstScore);
    bout.SecondScore = I16(secondScore);
    const bool firstWon = firstScore >= secondScore;  // a tie is decided on priority
    bout.FirstWon = firstWon ? kFlagTrue : 0;
    bout.SecondWon = firstWon ? 0 : kFlagTrue;
    sheet.PoolBoutOrder.At(index, 0) = 0;
    sheet.PoolBoutOrder.At(index, 1) = 0;
    MoveToNextPoolBout(sheet);
    sheet.SheetHeader.ClockMs = kPoolBoutMs;
    sheet.SheetHeader.Period = 1;
    return true;
}

ScoreSheetState SampleTable(int size) {
    ScoreSheetState sheet;
    SheetHeader& h = sheet.SheetHeader;
    if (size == 16) {
        constexpr int kFencerCount = 13;
        h = CommonHeader(SheetKinds::Table, kFencerCount);
        h.MatchType = MatchTypes::ThreePeriods;
        h.FormatPeriods = 3;
        h.TableSize = 16;
        h.PoolID = "T16";
        for (int n = 1; n <= FencerList::kSeats; ++n) {
            sheet.FencerList.Entry(n) = n <= kFencerCount
                                            ? EntryFor(kFencers[static_cast<std::size_t>(n)], n)
                                            : AbsentEntry();
        }
        for (int m = 1; m <= 8; ++m) {
            sheet.TableOf16[static_cast<std::size_t>(m)] =
                FirstRoundMatch(kSeedRowsOf16[static_cast<std::size_t>(2 * m - 2)],
                                kSeedRowsOf16[static_cast<std::size_t>(2 * m - 1)]);
        }
        for (TableMatch& m : sheet.TableOf8) m.FirstFencer = m.SecondFencer = kUnknownFencer;
        h.NextMatch8 = 1;
        MarkByes(sheet, MatchesInUse(sheet));
        MoveToNextMatch(sheet);
        RecordTableMatch(sheet, 2, 15, 12);  // seed 8 beats seed 9
        RecordTableMatch(sheet, 3, 9, 15);   // seed 5 beats seed 12
    } else {
        constexpr int kFencerCount = 7;
        h = CommonHeader(SheetKinds::Table, kFencerCount);
        h.MatchType = MatchTypes::BestTwoOfThree;
        h.TableSize = 8;
        h.PoolID = "T8";
        for (int n = 1; n <= FencerList::kSeats; ++n) {
            sheet.FencerList.Entry(n) = n <= kFencerCount
                                            ? EntryFor(kFencers[static_cast<std::size_t>(n + 2)], n)
                                            : AbsentEntry();
        }
        for (int m = 1; m <= 4; ++m) {
            sheet.TableOf8[static_cast<std::size_t>(m)] =
                FirstRoundMatch(kSeedRowsOf8[static_cast<std::size_t>(2 * m - 2)],
                                kSeedRowsOf8[static_cast<std::size_t>(2 * m - 1)]);
        }
        for (int m = 5; m <= 7; ++m) {
            TableMatch& later = sheet.TableOf8[static_cast<std::size_t>(m)];
            later.FirstFencer = later.SecondFencer = kUnknownFencer;
        }
        h.NextMatch16 = 1;
        MarkByes(sheet, MatchesInUse(sheet));
        for (int m = 1; m <= 4; ++m) {
            const TableMatch& match = sheet.TableOf8[static_cast<std::size_t>(m)];
            if (match.SecondWon != 0) CarryWinnerOf8(sheet, m, match.SecondFencer);
            if (match.FirstWon != 0) CarryWinnerOf8(sheet, m, match.FirstFencer);
        }
        MoveToNextMatch(sheet);
        RecordTableMatch(sheet, 2, 2, 1);  // seed 4 beats seed 5 in three bouts
        RecordTableMatch(sheet, 3, 0, 2);  // seed 3 beats seed 6
        RecordTableMatch(sheet, 4, 1, 2);  // seed 7 upsets seed 2
    }
    h.LastSeat = I16(h.FencerCount - 1);
    return sheet;
}

bool RecordTableMatch(ScoreSheetState& sheet, int match, int firstTotal, int secondTotal) {
    const auto matches = MatchesInUse(sheet);
    if (match < 1 || match > static_cast<int>(matches.size())) return false;
    TableMatch& m = matches[static_cast<std::size_t>(match - 1)];
    if (!sheet.FencerList.Find(m.FirstFencer + 1) || !sheet.FencerList.Find(m.SecondFencer + 1)) {
        return false;
    }
    m.FirstTotal = I16(firstTotal);
    m.SecondTotal = I16(secondTotal);
    const bool firstWon = firstTotal >= secondTotal;
    m.FirstWon = firstWon ? kFlagTrue : 0;
    m.SecondWon = firstWon ? 0 : kFlagTrue;
    if (sheet.SheetHeader.MatchType == MatchTypes::BestTwoOfThree) {
        FillBestTwoOfThree(m, firstTotal, secondTotal);
    }
    if (sheet.SheetHeader.TableSize != 16) {
        CarryWinnerOf8(sheet, match, firstWon ? m.FirstFencer : m.SecondFencer);
    }
    MoveToNextMatch(sheet);
    return true;
}

ScoreSheetState SampleTeam(std::int16_t matchType) {
    if (matchType != MatchTypes::BestFiveOfNine) matchType = MatchTypes::Relay;
    ScoreSheetState sheet;
    SheetHeader& h = sheet.SheetHeader;
    h = CommonHeader(SheetKinds::Team, static_cast<int>(kTeamFencers.size()));
    h.MatchType = matchType;
    h.PoolID = "Team T8";
    h.TeamRound = 1;
    h.TeamScoreText1 = "0";
    h.TeamScoreText2 = "0";
    for (std::size_t i = 0; i < kTeamFencers.size(); ++i) {
        const int n = static_cast<int>(i) + 1;
        sheet.FencerList.Entry(n) = EntryFor(kTeamFencers[i], n);
    }
    for (std::size_t k = 0; k < kRelayOrder.size(); ++k) sheet.TeamOrder[k] = kRelayOrder[k];
    if (matchType == MatchTypes::Relay) {
        // Running totals: each relay bout goes on to the next multiple of five.
        RecordTeamBout(sheet, 5, 3);
        RecordTeamBout(sheet, 8, 10);
        RecordTeamBout(sheet, 15, 13);
        RecordTeamBout(sheet, 19, 20);
    } else {
        RecordTeamBout(sheet, 5, 3);
        RecordTeamBout(sheet, 2, 5);
        RecordTeamBout(sheet, 5, 4);
        RecordTeamBout(sheet, 4, 4);  // won on priority by the first team
    }
    return sheet;
}

bool RecordTeamBout(ScoreSheetState& sheet, int firstScore, int secondScore) {
    SheetHeader& h = sheet.SheetHeader;
    const int round = std::max<int>(h.TeamRound, 1);
    if (round > 9) return false;
    if (h.MatchType == MatchTypes::BestFiveOfNine) {
        TeamBout& bout = sheet.TeamBouts[static_cast<std::size_t>(round - 1)];
        const bool firstWon = firstScore >= secondScore;
        bout.FirstTeamWon = firstWon ? kFlagTrue : 0;
        bout.SecondTeamWon = firstWon ? 0 : kFlagTrue;
        h.FirstTeamWins = I16(TeamWins(sheet.TeamBouts, true));
        h.SecondTeamWins = I16(TeamWins(sheet.TeamBouts, false));
        h.TeamScoreText1 = std::to_string(h.FirstTeamWins);
        h.TeamScoreText2 = std::to_string(h.SecondTeamWins);
    } else {
        h.TeamScoreText1 = std::to_string(firstScore);
        h.TeamScoreText2 = std::to_string(secondScore);
    }
    h.TeamRound = I16(round + 1);
    h.ClockMs = kPoolBoutMs;
    return true;
}

void UseLongestNames(ScoreSheetState& sheet) {
    for (int n = 1; n <= FencerList::kSeats; ++n) {
        FencerEntry& e = sheet.FencerList.Entry(n);
        if (e.Absent != 0 || e.DisplayName.empty()) continue;
        const LongestName& longest = kLongestNames[static_cast<std::size_t>(n - 1)];
        e.LastName = longest.LastName;
        e.FirstName = longest.FirstName;
        e.MiddleName.clear();
        e.DisplayName = DisplayNameOf(longest.LastName, longest.FirstName);
        e.ClubName = longest.ClubName;
        e.ClubInfo = ClubInfoOf(e.ClubName, e.CountryCode);
    }
}

}  // namespace vek
