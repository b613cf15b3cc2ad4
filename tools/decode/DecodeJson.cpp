// JSON forms of decoded messages and score sheets.
#include "tools/decode/DecodeJson.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "link/BoutDecoder.h"
#include "link/BoutState.h"
#include "link/ByteSource.h"
#include "scoreboard/sheets/SheetFields.h"

namespace vek {
namespace {

using Json = nlohmann::ordered_json;

std::string Dump(const Json& j, int indent = -1) {
    return j.dump(indent, ' ', false, Json::error_handler_t::replace);
}

const char* CardName(CardState card) {
    switch (card) {
        case CardState::Yellow:
            return "Yellow";
        case CardState::Red:
            return "Red";
        default:
            return "None";
    }
}

Json SideJson(const SideIdentity& side) {
    return Json{{"Name", side.Name},         {"Country", side.Country},
                {"ClubName", side.ClubName}, {"PhotoFile", side.PhotoFile},
                {"FlagFile", side.FlagFile}, {"ClubLogoFile", side.ClubLogoFile}};
}

Json LampsJson(std::uint8_t byte) {
    const LampState l = UnpackLamps(byte);
    return Json{{"LeftValid", l.LeftValid},
                {"LeftOffTarget", l.LeftOffTarget},
                {"RightOffTarget", l.RightOffTarget},
                {"RightValid", l.RightValid},
                {"LeftBlocking", l.LeftBlocking},
                {"RightBlocking", l.RightBlocking},
                {"LeftSBC", l.LeftSBC},
                {"RightSBC", l.RightSBC},
                {"Byte", byte}};
}

class JsonAppliers final : public BoutAppliers {
public:
    JsonAppliers(const std::function<void(const std::string&)>& line, const ByteSource& source,
                 std::uint64_t arrivalOffset, std::size_t arrivalSize)
        : line_(line),
          source_(source),
          start_(arrivalOffset),
          arrivalEnd_(arrivalOffset + arrivalSize) {}

    void OnIdentity(const IdentityMessage& m) override {
        Json j = Begin("identity", m);
        if (m.Has(IdentityMessage::kMatchTypeOffset)) j["MatchType"] = m.MatchType;
        j["LogoFile"] = m.LogoFile;
        j["Left"] = SideJson(m.Left);
        j["Right"] = SideJson(m.Right);
        Emit(j);
    }

    void OnStatus(const StatusMessage& m) override {
        Json j = Begin("status", m);
        if (m.Has(StatusMessage::kByteAOffset)) {
            j["ClockWhite"] = (m.ByteA & StatusByteA::ClockWhite) != 0;
            j["SoundOn"] = (m.ByteA & StatusByteA::SoundOn) != 0;
            j["PriorityLeft"] = (m.ByteA & StatusByteA::PriorityLeft) != 0;
            j["PriorityRight"] = (m.ByteA & StatusByteA::PriorityRight) != 0;
            j["CardLeft"] = CardName(LeftCard(m.ByteA));
            j["CardRight"] = CardName(RightCard(m.ByteA));
        }
        if (m.Has(StatusMessage::kByteBOffset)) {
            j["FormatPeriods"] = FormatPeriodsOf(m.ByteB);
            j["TeamRound"] = TeamRoundOf(m.ByteB);
            j["SidesSwapped"] = SidesSwappedOf(m.ByteB);
            j["StatusBit7"] = (m.ByteB & StatusByteB::Bit7) != 0;
        }
        Byte(j, m, StatusMessage::kScoreLeftOffset, "ScoreLeft", m.ScoreLeft);
        Byte(j, m, StatusMessage::kScoreRightOffset, "ScoreRight", m.ScoreRight);
        Byte(j, m, StatusMessage::kMatchLeftOffset, "MatchLeft", m.MatchLeft);
        Byte(j, m, StatusMessage::kMatchRightOffset, "MatchRight", m.MatchRight);
        Byte(j, m, StatusMessage::kWeaponOffset, "Weapon", m.Weapon);
        Byte(j, m, StatusMessage::kStatusSoundOffset, "StatusSound", m.StatusSound);
        Emit(j);
    }

    void OnTouch(const TouchMessage& m) override {
        Json j = Begin("touch", m);
        if (m.Has(TouchMessage::kTouchLampsOffset)) j["TouchLamps"] = LampsJson(m.TouchLamps);
        Byte(j, m, TouchMessage::kTouchSoundOffset, "TouchSound", m.TouchSound);
        Emit(j);
    }

    void OnClock(const ClockMessage& m) override {
        Json j = Begin("clock", m);
        Byte(j, m, ClockMessage::kMinutesOffset, "Minutes", m.Minutes);
        Byte(j, m, ClockMessage::kSecondsOffset, "Seconds", m.Seconds);
        Byte(j, m, ClockMessage::kHundredthsOffset, "Hundredths", m.Hundredths);
        Byte(j, m, ClockMessage::kPeriodOffset, "Period", m.Period);
        if (m.Has(ClockMessage::kScoringDisarmedOffset)) {
            j["ScoringDisarmed"] = m.ScoringDisarmed != 0;
        }
        Byte(j, m, ClockMessage::kClockSoundOffset, "ClockSound", m.ClockSound);
        if (m.Has(ClockMessage::kNonCombatOffset)) {
            // A value that names no state is shown as it came.
            const std::optional<CardState> state = NonCombatOf(m.NonCombat);
            j["NonCombat"] = state ? Json(CardName(*state)) : Json(m.NonCombat);
        }
        Emit(j);
    }

    void OnScoreSheet(const ScoreSheetMessage& m) override {
        Json j = Begin("sheet", m);
        j["ScoreSheetFile"] = m.ScoreSheetFile;
        Emit(j);
    }

    void OnRestPeriod(const RestPeriodMessage& m) override {
        Json j = Begin("rest", m);
        j["RestText"] = m.RestText;
        Emit(j);
    }

    void OnDiscard(std::uint8_t kind, std::size_t bytes) override {
        Json j{{"offset", start_}, {"kind", "discard"}, {"Kind", kind}, {"Bytes", bytes}};
        Emit(j);
    }

private:
    Json Begin(const char* kind, const MessageHeaderInfo& m) const {
        return Json{{"offset", start_}, {"kind", kind}, {"HeaderBytes", m.HeaderBytes}};
    }

    static void Byte(Json& j, const MessageHeaderInfo& m, std::size_t offset, const char* name,
                     std::uint8_t value) {
        if (m.Has(offset)) j[name] = value;
    }

    // The decoder has consumed the message when its applier runs, so the next message starts
    // where the source now stands.
    void Emit(const Json& j) {
        line_(Dump(j));
        start_ = arrivalEnd_ - source_.BytesWaiting();
    }

    const std::function<void(const std::string&)>& line_;
    const ByteSource& source_;
    std::uint64_t start_;
    std::uint64_t arrivalEnd_;
};

// Writes the fields a Visit function hands over under the names of `names`, in order.
class NamedJsonArchive {
public:
    NamedJsonArchive(Json& out, std::span<const char* const> names) : out_(out), names_(names) {}

    void Int16(std::int16_t v) { out_[Next()] = v; }
    void Int32(std::int32_t v) { out_[Next()] = v; }
    void Text(const std::string& v) { out_[Next()] = v; }
    template <std::size_t N>
    void Bytes(const std::array<std::uint8_t, N>& v) {
        out_[Next()] = v;
    }

private:
    const char* Next() { return next_ < names_.size() ? names_[next_++] : "?"; }

    Json& out_;
    std::span<const char* const> names_;
    std::size_t next_ = 0;
};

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

template <class Record, class Visit>
Json Named(const Record& record, std::span<const char* const> names, Visit visit,
           Json j = Json::object()) {
    NamedJsonArchive archive(j, names);
    visit(archive, record);
    return j;
}

template <class Records, class Visit>
Json NamedList(const Records& records, std::size_t count, const char* indexName,
               std::size_t firstIndex, std::span<const char* const> names, Visit visit) {
    Json list = Json::array();
    for (std::size_t i = 0; i < std::min(count, records.size()); ++i) {
        list.push_back(Named(records[i], names, visit, Json{{indexName, firstIndex + i}}));
    }
    return list;
}

}  // namespace

JsonStreamDecoder::JsonStreamDecoder(std::function<void(const std::string&)> line)
    : line_(std::move(line)) {}

void JsonStreamDecoder::Arrive(std::span<const std::uint8_t> bytes) {
    // The decoder drains what has arrived and keeps no partial message, so each arrival is a
    // source of its own.
    MemoryByteSource source(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    JsonAppliers appliers(line_, source, arrived_, bytes.size());
    DecodeBoutStream(source, appliers);
    arrived_ += bytes.size();
}

std::vector<std::string> DecodeStreamLines(std::span<const std::uint8_t> stream,
                                           std::size_t chunk) {
    std::vector<std::string> lines;
    JsonStreamDecoder decoder([&lines](const std::string& line) { lines.push_back(line); });
    if (chunk == 0) chunk = std::max<std::size_t>(stream.size(), 1);
    for (std::size_t at = 0; at < stream.size(); at += chunk) {
        decoder.Arrive(stream.subspan(at, std::min(chunk, stream.size() - at)));
    }
    return lines;
}

std::string SheetJson(const ScoreSheetState& sheet, const SheetReadResult& read, int indent) {
    const SheetHeader& h = sheet.SheetHeader;
    Json j{{"Opened", read.Opened}, {"Complete", read.Complete}, {"BytesRead", read.BytesRead}};
    j["SheetHeader"] =
        Named(h, kHeaderNames, [](auto& a, const auto& r) { VisitSheetHeader(a, r); });
    // Seats are numbered from 1, bouts, matches and relay bouts from 0 as the file stores them.
    j["FencerList"] = NamedList(sheet.FencerList.Seats, FencerList::kSeats, "Seat", 1, kFencerNames,
                                [](auto& a, const auto& r) { VisitFencerEntry(a, r); });

    switch (h.SheetKind) {
        case SheetKinds::Pool: {
            const auto count =
                static_cast<std::size_t>(std::clamp<int>(h.PoolBoutCount, 0, kPoolBoutSlots));
            j["PoolBouts"] = NamedList(sheet.PoolBouts, count, "Index", 0, kPoolBoutNames,
                                       [](auto& a, const auto& r) { VisitPoolBout(a, r); });
            Json order = Json::array();
            for (std::size_t row = 0; row < count; ++row) {
                const int r = static_cast<int>(row);
                order.push_back(
                    Json::array({sheet.PoolBoutOrder.At(r, 0), sheet.PoolBoutOrder.At(r, 1),
                                 sheet.PoolBoutOrder.At(r, 2)}));
            }
            j["PoolBoutOrder"] = order;
            break;
        }
        case SheetKinds::Table: {
            const auto visit = [](auto& a, const auto& r) { VisitTableMatch(a, r); };
            j["TableOf8"] =
                NamedList(sheet.TableOf8, sheet.TableOf8.size(), "Match", 0, kMatchNames, visit);
            j["TableOf16"] =
                NamedList(sheet.TableOf16, sheet.TableOf16.size(), "Match", 0, kMatchNames, visit);
            j["MatchScores"] = sheet.MatchScores;
            break;
        }
        case SheetKinds::Team:
            j["TeamBouts"] =
                NamedList(sheet.TeamBouts, sheet.TeamBouts.size(), "Index", 0, kTeamBoutNames,
                          [](auto& a, const auto& r) { VisitTeamBout(a, r); });
            j["TeamOrder"] = sheet.TeamOrder;
            break;
        default:
            break;
    }
    return Dump(j, indent);
}

}  // namespace vek
