// Helpers of the score-sheet tests: files built by hand from the format's layout, a state
// with every field set to a distinct value, and reading bytes into a state.
#pragma once

#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "base/ByteSource.h"
#include "sheets/ScoreSheet.h"
#include "sheets/SheetFields.h"
#include "sheets/SheetReader.h"

namespace vek::test {

// The record layouts as the file format lays them out, written independently of
// SheetFields.h so the widths are pinned: h Int16, i Int32, s String, bN a block of N bytes.
inline constexpr const char* kHeaderLayout =
    "h h h h s s b8 i i h i h h h s h s b4 s s h h h h h h s s s s h h h h h h h h h b22 b4 h "
    "b2 h b8 b2 b8 h h h h h s s h h h h h h";
inline constexpr const char* kFencerEntryLayout = "s s s s s s s s h h s";
inline constexpr const char* kTeamBoutLayout = "h h h h h s s h h";

inline std::string Repeat(const std::string& tokens, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += tokens + " ";
    return out;
}

// One field as the hand-built file holds it: a number, a text (as the reader should give it,
// in UTF-8) or a block.
using HandValue = std::variant<std::int64_t, std::string, std::vector<std::uint8_t>>;

// Builds a file from layout tokens. Field k (from 1, counted over the whole file) gets a value
// made from k, negative for some, and every third string holds a Windows-1252 "ü";
// `overrides` sets numbers by field number.
class HandFile {
public:
    std::vector<std::uint8_t> Bytes;
    std::vector<HandValue> Values;     // Values[k - 1] is field k
    std::vector<std::size_t> Offsets;  // Offsets[k - 1]: where field k begins in Bytes
    bool EmptyStrings = false;         // write every string as the count 0 alone

    void Add(const std::string& layout, const std::map<int, std::int64_t>& overrides = {}) {
        std::istringstream tokens(layout);
        std::string token;
        while (tokens >> token) {
            const int k = static_cast<int>(Values.size()) + 1;
            const auto found = overrides.find(k);
            Offsets.push_back(Bytes.size());
            if (token == "h") {
                const std::int64_t v =
                    found != overrides.end() ? found->second : k * 37 % 20000 - 900;
                Put(v, 2);
                Values.emplace_back(v);
            } else if (token == "i") {
                const std::int64_t v = found != overrides.end()
                                           ? found->second
                                           : (k % 2 ? -1 : 1) * (k * 100003LL + 7);
                Put(v, 4);
                Values.emplace_back(v);
            } else if (token == "s" && EmptyStrings) {
                Put(0, 2);
                Values.emplace_back(std::string());
            } else if (token == "s") {
                const std::string digits = std::to_string(k);
                const bool accented = k % 3 == 0;
                Put(static_cast<std::int64_t>(digits.size() + 1 + (accented ? 1 : 0)), 2);
                Bytes.push_back('F');
                if (accented) Bytes.push_back(0xFC);
                Bytes.insert(Bytes.end(), digits.begin(), digits.end());
                Values.emplace_back(std::string(accented ? "F\xC3\xBC" : "F") + digits);
            } else {
                std::vector<std::uint8_t> block(std::stoul(token.substr(1)));
                for (std::size_t j = 0; j < block.size(); ++j) {
                    block[j] = static_cast<std::uint8_t>(k + j);
                }
                Bytes.insert(Bytes.end(), block.begin(), block.end());
                Values.emplace_back(block);
            }
        }
    }

    std::int64_t Number(int field) const { return std::get<std::int64_t>(Values.at(field - 1)); }
    const std::string& Text(int field) const { return std::get<std::string>(Values.at(field - 1)); }
    int Fields() const { return static_cast<int>(Values.size()); }

private:
    void Put(std::int64_t value, int width) {
        for (int b = 0; b < width; ++b)
            Bytes.push_back(static_cast<std::uint8_t>(value >> (8 * b)));
    }
};

// Sets every field of a record to a distinct value, spares included, so a round trip shows
// any field the reader or writer skips or swaps.
class DistinctFiller {
public:
    void Int16(std::int16_t& v) { v = static_cast<std::int16_t>(Next() % 30000 - 15000); }
    void Int32(std::int32_t& v) { v = static_cast<std::int32_t>(Next() * 7919 - 50000000); }
    void Text(std::string& t) { t = "Tëxt€" + std::to_string(Next()); }
    template <std::size_t N>
    void Bytes(std::array<std::uint8_t, N>& block) {
        for (auto& b : block) b = static_cast<std::uint8_t>(Next());
    }

private:
    int Next() { return ++counter_; }
    int counter_ = 0;
};

inline ScoreSheetState DistinctSheet(std::int16_t kind) {
    ScoreSheetState s;
    DistinctFiller fill;
    VisitSheetHeader(fill, s.SheetHeader);
    for (auto& e : s.FencerList.Seats) VisitFencerEntry(fill, e);
    for (auto& b : s.PoolBouts) VisitPoolBout(fill, b);
    VisitPoolBoutOrder(fill, s.PoolBoutOrder);
    for (auto& m : s.TableOf8) VisitTableMatch(fill, m);
    for (auto& m : s.TableOf16) VisitTableMatch(fill, m);
    for (auto& v : s.MatchScores) fill.Int16(v);
    for (auto& b : s.TeamBouts) VisitTeamBout(fill, b);
    for (auto& line : s.TeamOrder) fill.Text(line);
    s.SheetHeader.FencerCount = 11;
    s.SheetHeader.SheetKind = kind;
    return s;
}

inline SheetReadResult ReadBytes(const std::vector<std::uint8_t>& bytes, ScoreSheetState& state) {
    MemoryByteSource source(bytes);
    return ReadScoreSheet(source, state);
}

}  // namespace vek::test
