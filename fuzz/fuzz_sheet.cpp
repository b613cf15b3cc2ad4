// libFuzzer target: arbitrary bytes read as a score-sheet file, fresh and over a sheet
// already loaded; what was read is written back and must read again to the same state.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "base/ByteSource.h"
#include "sheets/SheetEncoding.h"
#include "sheets/SheetReader.h"

namespace vek {
namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

SheetReadResult Read(const std::uint8_t* data, std::size_t size, ScoreSheetState& state) {
    MemoryByteSource source(std::vector<std::uint8_t>(data, data + size));
    return ReadScoreSheet(source, state);
}

// The scoreboard reads every file over what the previous one left: a team sheet here, so
// the emptying rules and the kept fields both come into play.
ScoreSheetState EarlierSheet() {
    ScoreSheetState s;
    s.SheetHeader.FencerCount = 8;
    s.SheetHeader.SheetKind = SheetKinds::Team;
    s.SheetHeader.StripNumber = "12";
    for (auto& entry : s.FencerList.Seats) entry.DisplayName = "ÉRDI Bence";
    for (auto& line : s.TeamOrder) line = "3-6";
    for (auto& bout : s.PoolBouts) bout.FirstWon = kFlagTrue;
    return s;
}

}  // namespace
}  // namespace vek

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vek;
    ScoreSheetState fresh;
    const SheetReadResult first = Read(data, size, fresh);
    Check(first.Opened && first.BytesRead <= size);

    // A file that was read in full reads the same way whatever it is read over.
    static const ScoreSheetState kEarlier = EarlierSheet();
    ScoreSheetState over = kEarlier;
    const SheetReadResult second = Read(data, size, over);
    Check(second.BytesRead <= size);
    if (first.Complete) Check(second.Complete && second.BytesRead == first.BytesRead);

    const std::vector<std::uint8_t> written = EncodeSheetFile(fresh);
    ScoreSheetState reread;
    const SheetReadResult third = Read(written.data(), written.size(), reread);
    Check(third.Complete && third.BytesRead == written.size() && reread == fresh);
    return 0;
}
