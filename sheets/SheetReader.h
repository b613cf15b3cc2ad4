// Reads a score-sheet file into the scoreboard's sheet state, the way the scoreboard's loader
// does: what the file holds overwrites the state, what it lacks stays as it was.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

#include "base/ByteSource.h"
#include "sheets/ScoreSheet.h"
#include "sheets/SheetFields.h"

namespace vek {

// The largest file that can hold a sheet: every string at its longest and the biggest of the
// kind blocks (the team's). A file reader never takes more than this.
inline constexpr std::size_t kMaxSheetStringField = 2 + kMaxSheetStringBytes;
inline constexpr std::size_t kMaxScoreSheetBytes =
    (144 + 12 * kMaxSheetStringField) + kLongTableBytes +
    FencerList::kSeats * (4 + 9 * kMaxSheetStringField) + 10 * (14 + 2 * kMaxSheetStringField) +
    9 * kMaxSheetStringField;

struct SheetReadResult {
    bool Opened = false;        // the file could be opened (always true for a byte source)
    bool Complete = false;      // every block the header asks for was read in full
    std::size_t BytesRead = 0;  // bytes taken from the source; bytes after the last block stay
};

// Reads header, long table and, when `FencerCount` is not 0, the fencer list and the blocks of
// `SheetKind` into `state`. The loader's rules:
// - the header's strings are emptied first; when `FencerCount` is not 0 the whole fencer list
//   is emptied before it is read, and for a team sheet the relay bouts and the relay order;
// - a source that ends early leaves every field not yet read at its previous value (the
//   counts deciding the blocks included); a string cut by the end stays empty;
// - nothing is range-checked; a negative string count is the empty string.
// Never throws. Nothing is sized by a count alone: a string takes what the source still
// holds, and its UTF-8 form at most three bytes for each byte read.
SheetReadResult ReadScoreSheet(ByteSource& source, ScoreSheetState& state);

// A score-sheet file larger than this is larger than any real sheet, and is not read.
inline constexpr std::size_t kMaxScoreSheetFileBytes = 1024 * 1024;

// The bytes of a score-sheet file; nothing when it is missing, is not a regular file (a FIFO,
// a device or a directory: never waited for), or is larger than kMaxScoreSheetFileBytes.
std::optional<std::vector<std::uint8_t>> ReadScoreSheetBytes(const std::filesystem::path& path);

// The same as ReadScoreSheet for a file. A file that cannot be read (ReadScoreSheetBytes) is
// read as an empty one, so the emptying rules above still apply, and reports `Opened` false.
SheetReadResult ReadScoreSheetFile(const std::filesystem::path& path, ScoreSheetState& state);

}  // namespace vek
