// The score-sheet reader: the record layouts of SheetFields.h read from a byte source.
#include "sheets/SheetReader.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "base/RegularFile.h"
#include "base/Text1252.h"

namespace vek {
namespace {

// Reads fields little-endian. Once the source runs dry every later field keeps its value, so
// a short file leaves the rest of the state as it was.
class SheetInArchive {
public:
    explicit SheetInArchive(ByteSource& source) : source_(source) {}

    void Int16(std::int16_t& value) {
        std::array<std::uint8_t, 2> raw{};
        if (!Take(raw)) return;
        value = static_cast<std::int16_t>(raw[0] | (raw[1] << 8));
    }

    void Int32(std::int32_t& value) {
        std::array<std::uint8_t, 4> raw{};
        if (!Take(raw)) return;
        value = static_cast<std::int32_t>(raw[0] | (raw[1] << 8) | (raw[2] << 16) |
                                          (static_cast<std::uint32_t>(raw[3]) << 24));
    }

    void Text(std::string& text) {
        text.clear();
        std::int16_t count = 0;
        Int16(count);
        if (ended_ || count <= 0) return;
        const auto wanted = static_cast<std::size_t>(count);
        // Sized by what the file still holds, never by the count alone.
        if (wanted > source_.BytesWaiting()) {
            bytesRead_ += source_.DiscardAll();
            ended_ = true;
            return;
        }
        std::string raw(wanted, '\0');
        if (!Take(std::span(reinterpret_cast<std::uint8_t*>(raw.data()), raw.size()))) return;
        text = Windows1252ToUtf8(raw);
    }

    template <std::size_t N>
    void Bytes(std::array<std::uint8_t, N>& block) {
        std::array<std::uint8_t, N> raw{};
        if (Take(raw)) block = raw;
    }

    void Skip(std::size_t count) {
        std::array<std::uint8_t, 256> chunk{};
        while (count > 0 && !ended_) {
            const std::size_t n = std::min(count, chunk.size());
            if (!Take(std::span(chunk).first(n))) return;
            count -= n;
        }
    }

    bool Ended() const { return ended_; }
    std::size_t BytesRead() const { return bytesRead_; }

private:
    // All of `out` or nothing usable: a field cut by the end of the file is not assigned.
    bool Take(std::span<std::uint8_t> out) {
        if (ended_) return false;
        const std::size_t n = source_.Read(out);
        bytesRead_ += n;
        if (n < out.size()) ended_ = true;
        return !ended_;
    }

    ByteSource& source_;
    std::size_t bytesRead_ = 0;
    bool ended_ = false;
};

// Visits a record and empties its strings, leaving its numbers alone.
struct StringEmptier {
    void Int16(std::int16_t&) {}
    void Int32(std::int32_t&) {}
    void Text(std::string& text) { text.clear(); }
    template <std::size_t N>
    void Bytes(std::array<std::uint8_t, N>&) {}
};

void ReadKindBlocks(SheetInArchive& in, ScoreSheetState& state) {
    switch (state.SheetHeader.SheetKind) {
        case SheetKinds::Pool:
            for (auto& bout : state.PoolBouts) VisitPoolBout(in, bout);
            VisitPoolBoutOrder(in, state.PoolBoutOrder);
            break;
        case SheetKinds::Table:
            for (auto& match : state.TableOf8) VisitTableMatch(in, match);
            for (auto& match : state.TableOf16) VisitTableMatch(in, match);
            for (auto& value : state.MatchScores) in.Int16(value);
            break;
        case SheetKinds::Team:
            state.TeamBouts = {};
            for (auto& bout : state.TeamBouts) VisitTeamBout(in, bout);
            state.TeamOrder = {};
            for (auto& line : state.TeamOrder) in.Text(line);
            break;
        default:
            break;  // no sheet of a known kind: nothing more is read
    }
}

}  // namespace

SheetReadResult ReadScoreSheet(ByteSource& source, ScoreSheetState& state) {
    SheetInArchive in(source);
    StringEmptier emptier;
    VisitSheetHeader(emptier, state.SheetHeader);
    VisitSheetHeader(in, state.SheetHeader);
    in.Skip(kLongTableBytes);
    // The header as it now stands decides the blocks, even when the file ended inside it.
    if (state.SheetHeader.FencerCount != 0) {
        state.FencerList = {};
        for (auto& entry : state.FencerList.Seats) VisitFencerEntry(in, entry);
        ReadKindBlocks(in, state);
    }
    return SheetReadResult{true, !in.Ended(), in.BytesRead()};
}

std::optional<std::vector<std::uint8_t>> ReadScoreSheetBytes(const std::filesystem::path& path) {
    return ReadRegularFile(path, kMaxScoreSheetFileBytes);
}

SheetReadResult ReadScoreSheetFile(const std::filesystem::path& path, ScoreSheetState& state) {
    std::optional<std::vector<std::uint8_t>> bytes = ReadScoreSheetBytes(path);
    const bool opened = bytes.has_value();
    MemoryByteSource source(opened ? std::move(*bytes) : std::vector<std::uint8_t>{});
    SheetReadResult result = ReadScoreSheet(source, state);
    result.Opened = opened;
    return result;
}

}  // namespace vek
