// The score-sheet file as bytes: the writing half of SheetFields.h. Header-only, so only what
// writes sheets (the stand-in, the tests, the fuzz target) carries it; the scoreboard only
// reads.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Text1252.h"
#include "sheets/ScoreSheet.h"
#include "sheets/SheetFields.h"

namespace vek {

// Appends fields little-endian; strings in Windows-1252, cut to the longest a count can say.
class SheetOutArchive {
public:
    explicit SheetOutArchive(std::vector<std::uint8_t>& out) : out_(out) {}

    void Int16(std::int16_t value) {
        const auto bits = static_cast<std::uint16_t>(value);
        out_.push_back(static_cast<std::uint8_t>(bits & 0xFF));
        out_.push_back(static_cast<std::uint8_t>(bits >> 8));
    }

    void Int32(std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        for (int shift = 0; shift < 32; shift += 8) {
            out_.push_back(static_cast<std::uint8_t>((bits >> shift) & 0xFF));
        }
    }

    void Text(const std::string& text) {
        std::string bytes = Utf8ToWindows1252(text);
        if (bytes.size() > kMaxSheetStringBytes) bytes.resize(kMaxSheetStringBytes);
        Int16(static_cast<std::int16_t>(bytes.size()));
        out_.insert(out_.end(), bytes.begin(), bytes.end());
    }

    template <std::size_t N>
    void Bytes(const std::array<std::uint8_t, N>& block) {
        out_.insert(out_.end(), block.begin(), block.end());
    }

    void Zeros(std::size_t count) { out_.insert(out_.end(), count, 0); }

private:
    std::vector<std::uint8_t>& out_;
};

// The whole file: header, long table (zeros), and when `FencerCount` is not 0 the fencer
// list and the blocks of `SheetKind` (none for other kinds), as the reader expects them.
inline std::vector<std::uint8_t> EncodeSheetFile(const ScoreSheetState& sheet) {
    std::vector<std::uint8_t> bytes;
    SheetOutArchive out(bytes);
    VisitSheetHeader(out, sheet.SheetHeader);
    out.Zeros(kLongTableBytes);
    if (sheet.SheetHeader.FencerCount == 0) return bytes;
    for (const auto& entry : sheet.FencerList.Seats) VisitFencerEntry(out, entry);
    switch (sheet.SheetHeader.SheetKind) {
        case SheetKinds::Pool:
            for (const auto& bout : sheet.PoolBouts) VisitPoolBout(out, bout);
            VisitPoolBoutOrder(out, sheet.PoolBoutOrder);
            break;
        case SheetKinds::Table:
            for (const auto& match : sheet.TableOf8) VisitTableMatch(out, match);
            for (const auto& match : sheet.TableOf16) VisitTableMatch(out, match);
            for (const auto value : sheet.MatchScores) out.Int16(value);
            break;
        case SheetKinds::Team:
            for (const auto& bout : sheet.TeamBouts) VisitTeamBout(out, bout);
            for (const auto& line : sheet.TeamOrder) out.Text(line);
            break;
        default:
            break;
    }
    return bytes;
}

}  // namespace vek
