// The score-sheet writer: the record layouts of SheetFields.h appended little-endian.
#include "tools/sheetgen/SheetWriter.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string>
#include <system_error>

#include "link/Text1252.h"
#include "scoreboard/sheets/SheetFields.h"

namespace vek {
namespace {

// Turns a score sheet into little-endian bytes and writes them to disk. SheetOutArchive appends to
// a vector that the caller owns; it holds only a reference, so that vector must outlive it. The
// Visit functions of SheetFields.h receive this archive, and it offers 16-bit and 32-bit integers,
// length-prefixed text, fixed byte blocks and zero runs. EncodeScoreSheet writes the header, then
// a zero block, then the fencer entries and the blocks for the sheet's kind. WriteScoreSheet puts
// the bytes in a ".partial" sibling and renames it onto the target, so the target is only touched
// by that rename.
class SheetOutArchive {
public:
    explicit SheetOutArchive(std::vector<std::uint8_t>& out) : out_(out) {}

    void Int16(std::int16_t value) {
        // Negative values go out as two's complement, low byte first: -2 is 0xFFFE and becomes FE
        // FF.
        const auto bits = static_cast<std::uint16_t>(value);
        out_.push_back(static_cast<std::uint8_t>(bits & 0xFF));
        out_.push_back(static_cast<std::uint8_t>(bits >> 8));
    }

    void Int32(std::int32_t value) {
        const auto bits = static_cast<std::uint32_t>(value);
        // Low byte first: 0x01020304 becomes 04 03 02 01.
        for (int shift = 0; shift < 32; shift += 8) {
            out_.push_back(static_cast<std::uint8_t>((bits >> shift) & 0xFF));
        }
    }

    void Text(const std::string& text) {
        std::string bytes = Utf8ToWindows1252(text);
        // The limit applies to the converted bytes, not to the UTF-8 input, and the 16-bit count
        // written next is that clipped size.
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

// Pool, table and team sheets each append their own blocks in a fixed order after the fencer list;
// any other kind adds nothing.
void WriteKindBlocks(SheetOutArchive& out, const ScoreSheetState& sheet) {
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
}

}  // namespace

std::vector<std::uint8_t> EncodeScoreSheet(const ScoreSheetState& sheet) {
    std::vector<std::uint8_t> bytes;
    SheetOutArchive out(bytes);
    VisitSheetHeader(out, sheet.SheetHeader);
    out.Zeros(kLongTableBytes);
    // A sheet with no fencers ends after the header and the zero block, with no fencer list and no
    // kind blocks.
    if (sheet.SheetHeader.FencerCount != 0) {
        for (const auto& entry : sheet.FencerList.Seats) VisitFencerEntry(out, entry);
        WriteKindBlocks(out, sheet);
    }
    return bytes;
}

bool WriteScoreSheet(const std::filesystem::path& path, const ScoreSheetState& sheet) {
    const std::vector<std::uint8_t> bytes = EncodeScoreSheet(sheet);
    std::filesystem::path partial = path;
    partial += ".partial";
    {
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        if (!file) return false;
        file.write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        // The stream is closed before it is tested, so a failure to flush the last bytes is caught
        // as well.
        file.close();
        if (!file) {
            std::error_code ignored;
            // A failed write removes the partial file and leaves any earlier file at the target as
            // it was.
            std::filesystem::remove(partial, ignored);
            return false;
        }
    }
    std::error_code error;
    // The rename puts the complete file in place of the old one in a single step; on failure the
    // partial file is removed.
    std::filesystem::rename(partial, path, error);
    if (error) {
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        return false;
    }
    return true;
}

}  // namespace vek
