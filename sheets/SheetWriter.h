// Writes a score sheet as the scoring machine does: the exact inverse of the scoreboard's
// reader, for the stand-in, the tests and the fuzz seeds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "sheets/ScoreSheet.h"

namespace vek {

// The whole file for `sheet`: header, long table (zeros), and when `FencerCount` is not 0 the
// fencer list and the blocks of `SheetKind` (none for kinds other than 1, 2 and 3). Strings
// are written in Windows-1252 (characters it cannot hold become '?'); spare fields as stored.
// A string longer than 32767 bytes is cut to 32767.
std::vector<std::uint8_t> EncodeScoreSheet(const ScoreSheetState& sheet);

// Writes `EncodeScoreSheet(sheet)` to `path`, replacing the file; false when it could not be
// written. The file is written beside the target and renamed over it, so a reader never sees
// half a sheet.
bool WriteScoreSheet(const std::filesystem::path& path, const ScoreSheetState& sheet);

}  // namespace vek
