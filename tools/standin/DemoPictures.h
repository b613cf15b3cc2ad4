// The pictures the demo names: competition logo, fencers' photos, flags and club logos.
#pragma once

#include <string>
#include <vector>

#include "sheets/ScoreSheet.h"
#include "tools/standin/DemoFolder.h"

namespace vek {

// Draws and writes the logo (JPEG), a photo (JPEG) and club logo (PNG) for every seat of
// `sheet` and a flag (BMP) for every country on it, creating the folders. Needs a
// QGuiApplication (for the lettering). Returns the files that could not be written.
std::vector<std::string> WriteDemoPictures(const DemoFolder& folder, const ScoreSheetState& sheet);

}  // namespace vek
