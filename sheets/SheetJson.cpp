// A score sheet as JSON, with the field names of the sheet's records.
#include "sheets/SheetJson.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>
#include <span>

#include "sheets/SheetFields.h"

namespace vek {
namespace {

using Json = nlohmann::ordered_json;

// Writes the fields a Visit function hands over under the names of `names`, in order.
class NamedJsonArchive {
public:
    // Writes into the object `out`, one key per field; `names` must list the record's fields in
    // the order its Visit function hands them over, since names are paired by position only.
    NamedJsonArchive(Json& out, std::span<const char* const> names) : out_(out), names_(names) {}

    // The numbers keep their signed value, so a flag the scoring machine sets shows as -1.
    void Int16(std::int16_t v) { out_[Next()] = v; }
    void Int32(std::int32_t v) { out_[Next()] = v; }
    void Text(const std::string& v) { out_[Next()] = v; }
    template <std::size_t N>
    void Bytes(const std::array<std::uint8_t, N>& v) {
        // A fixed block becomes a JSON array of its byte values, so `Spare2` shows as eight
        // numbers.
        out_[Next()] = v;
    }

private:
    // Once the names run out, every further field goes under "?", each replacing the one before,
    // so only the last extra field is kept.
    const char* Next() { return next_ < names_.size() ? names_[next_++] : "?"; }

    Json& out_;
    std::span<const char* const> names_;
    // Counts the names used so far; each call of `Named` builds a fresh archive, so every record
    // starts again at the first name.
    std::size_t next_ = 0;
};

// The 60 names follow `VisitSheetHeader` field by field; a field added there without its name here
// at the same place shifts every later name onto the wrong value.
constexpr std::array<const char*, 60> kHeaderNames{"FormatPeriods",
                                                   "Period",
                                                   "Spare1",
                                                   "StatusBit7",
                                                   "TeamScoreText1",
                                                   "TeamScoreText2",
                                                   "Spare2",
                                                   "ClockMs",
                                                   "Spare3",
                                                   "Spare4",
                                                   "Spare5",
                                                   "TeamRound",
                                                   "PreviousTeamRound",
                                                   "Spare6",
                                                   "Spare7",
                                                   "Spare8",
                                                   "Spare9",
                                                   "Spare10",
                                                   "Spare11",
                                                   "StripNumber",
                                                   "FencerCount",
                                                   "StartCount",
                                                   "SheetKind",
                                                   "MatchType",
                                                   "CurrentBout",
                                                   "BoutSelected",
                                                   "TournamentID",
                                                   "EventID",
                                                   "PoolID",
                                                   "Spare12",
                                                   "BoutListIndex",
                                                   "NextMatch8",
                                                   "NextMatch16",
                                                   "TableSize",
                                                   "LastSeat",
                                                   "Spare13",
                                                   "Spare14",
                                                   "FirstTeamWins",
                                                   "SecondTeamWins",
                                                   "Spare15",
                                                   "Spare16",
                                                   "Spare17",
                                                   "Spare18",
                                                   "AllNineBouts",
                                                   "Spare19",
                                                   "Spare20",
                                                   "Spare21",
                                                   "Spare22",
                                                   "Spare23",
                                                   "PoolSize",
                                                   "PoolBoutCount",
                                                   "Spare24",
                                                   "Spare25",
                                                   "Spare26",
                                                   "TeamsSwapped",
                                                   "Spare27",
                                                   "PoolValueA",
                                                   "PoolValueB",
                                                   "Spare28",
                                                   "Spare29"};
constexpr std::array<const char*, 11> kFencerNames{
    "LastName", "FirstName", "MiddleName", "DisplayName", "CountryCode", "CountryInfo",
    "ClubInfo", "ClubName",  "Absent",     "FencerFlag2", "FencerID"};
constexpr std::array<const char*, 7> kPoolBoutNames{"PoolBoutSpare", "FirstFencer", "SecondFencer",
                                                    "FirstScore",    "SecondScore", "FirstWon",
                                                    "SecondWon"};
constexpr std::array<const char*, 18> kMatchNames{
    "MatchSpare", "FirstFencer", "SecondFencer", "Bout1First", "Bout1Second",    "Bout1Winner",
    "Bout2First", "Bout2Second", "Bout2Winner",  "Bout3First", "Bout3Second",    "Bout3Winner",
    "FirstTotal", "SecondTotal", "FirstWon",     "SecondWon",  "FirstDefaulted", "SecondDefaulted"};
constexpr std::array<const char*, 9> kTeamBoutNames{
    "BoutSpare1",     "BoutSpare2",     "BoutSpare3",   "BoutSpare4",   "BoutSpare5",
    "BoutSpareText1", "BoutSpareText2", "FirstTeamWon", "SecondTeamWon"};

// `j` starts empty by default; a caller can pass an object that already holds keys, and those keys
// stay ahead of the fields because `ordered_json` keeps insertion order.
template <class Record, class Visit>
Json Named(const Record& record, std::span<const char* const> names, Visit visit,
           Json j = Json::object()) {
    NamedJsonArchive archive(j, names);
    visit(archive, record);
    return j;
}

// Lists the first `count` records, each numbered under `indexName` from `firstIndex`.
template <class Records, class Visit>
Json NamedList(const Records& records, std::size_t count, const char* indexName,
               std::size_t firstIndex, std::span<const char* const> names, Visit visit) {
    Json list = Json::array();
    // A `count` above the array's size is cut to the size, so no record past the end is read.
    for (std::size_t i = 0; i < std::min(count, records.size()); ++i) {
        // The index key is put in before the fields, so seat 3 comes out as {"Seat": 3,
        // "LastName": ..., ...}.
        list.push_back(Named(records[i], names, visit, Json{{indexName, firstIndex + i}}));
    }
    return list;
}

}  // namespace

// Builds the read result's keys, the header, the fencer list and then the blocks of `SheetKind`,
// and returns the JSON text with `indent` spaces per level.
std::string SheetJson(const ScoreSheetState& sheet, const SheetReadResult& read, int indent) {
    const SheetHeader& h = sheet.SheetHeader;
    // These three keys come first, so the outcome of the read leads the text.
    Json j{{"Opened", read.Opened}, {"Complete", read.Complete}, {"BytesRead", read.BytesRead}};
    // The fencer list that follows is written in full, all 16 seats, whatever `FencerCount` holds.
    j["SheetHeader"] =
        Named(h, kHeaderNames, [](auto& a, const auto& r) { VisitSheetHeader(a, r); });
    // Seats are numbered from 1, bouts, matches and relay bouts from 0 as the file stores them.
    j["FencerList"] = NamedList(sheet.FencerList.Seats, FencerList::kSeats, "Seat", 1, kFencerNames,
                                [](auto& a, const auto& r) { VisitFencerEntry(a, r); });

    // Only the blocks of the sheet's kind are added; other kinds get no further keys.
    switch (h.SheetKind) {
        case SheetKinds::Pool: {
            // `PoolBoutCount` is clamped to 0..121 and bounds both pool lists: 10 gives bouts 0 to
            // 9, a negative count gives empty lists, and 500 gives all 121 slots.
            const auto count =
                static_cast<std::size_t>(std::clamp<int>(h.PoolBoutCount, 0, kPoolBoutSlots));
            j["PoolBouts"] = NamedList(sheet.PoolBouts, count, "Index", 0, kPoolBoutNames,
                                       [](auto& a, const auto& r) { VisitPoolBout(a, r); });
            Json order = Json::array();
            // Each row is rebuilt from the three columns as one array of three values, the two
            // pool positions and column 2, though the sheet stores them column by column.
            for (std::size_t row = 0; row < count; ++row) {
                const int r = static_cast<int>(row);
                order.push_back(
                    Json::array({sheet.PoolBoutOrder.At(r, 0), sheet.PoolBoutOrder.At(r, 1),
                                 sheet.PoolBoutOrder.At(r, 2)}));
            }
            j["PoolBoutOrder"] = order;
            break;
        }
        // Every slot of both tables is listed, and "Match" equals the array index, so it lines up
        // with the match-at-index-m layout of `TableOf8` and `TableOf16`.
        case SheetKinds::Table: {
            const auto visit = [](auto& a, const auto& r) { VisitTableMatch(a, r); };
            j["TableOf8"] =
                NamedList(sheet.TableOf8, sheet.TableOf8.size(), "Match", 0, kMatchNames, visit);
            j["TableOf16"] =
                NamedList(sheet.TableOf16, sheet.TableOf16.size(), "Match", 0, kMatchNames, visit);
            // The nine work-area values are written as a plain array with no names.
            j["MatchScores"] = sheet.MatchScores;
            break;
        }
        case SheetKinds::Team:
            // All ten relay bout slots are listed, index 9 included.
            j["TeamBouts"] =
                NamedList(sheet.TeamBouts, sheet.TeamBouts.size(), "Index", 0, kTeamBoutNames,
                          [](auto& a, const auto& r) { VisitTeamBout(a, r); });
            // The nine relay order lines are written as an array of strings, as they stand.
            j["TeamOrder"] = sheet.TeamOrder;
            break;
        // `None` and any unknown kind stop after the header and the fencer list.
        default:
            break;
    }
    // A negative `indent` gives the whole sheet on one line; with `ensure_ascii` false the text
    // stays UTF-8, and bytes that are not valid UTF-8 are replaced with U+FFFD instead of raising
    // an exception.
    return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace vek
