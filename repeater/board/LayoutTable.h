// The ten board layouts: their sizes and telling positions, the nine derived from the
// 1024x768 one, and lookup by name.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "base/Twips.h"
#include "form/FormDefinition.h"
#include "repeater/board/DrawnLayout1024x768.h"

namespace vek {

// The button group of a layout in the manual choice.
enum class LayoutGroup : std::uint8_t { Normal, Wide };

// The places and fonts each layout was drawn with (twips, points). The right-hand twins of
// the score and the lamp mirror the left-hand ones across the window's middle.
struct LayoutTellingRows {
    TwipsRect scoreLeft;
    double scoreFont = 0;
    double clockFont = 0;
    TwipsRect touchLeft;
    double nameFont = 0;
    TwipsRect banner;
    double bannerFont = 0;
};

struct LayoutTableEntry {
    std::string_view name;    // "RepeatVek640x480"
    std::string_view screen;  // "640x480": the caption of its button in the manual choice
    int screenWidth = 0;      // pixels of the screen the layout was drawn for
    int screenHeight = 0;
    int width = 0;  // window, twips
    int height = 0;
    LayoutGroup group = LayoutGroup::Normal;
    double fontScale = 1;  // the fonts not in the telling rows, against the 1024x768 layout
    LayoutTellingRows telling;
};

inline constexpr double kLargestScoreFont = 159.75;

// All ten, Normal first, in the order of the manual choice's buttons.
std::span<const LayoutTableEntry> LayoutTable();
// Without regard to letter case; null for an unknown name.
const LayoutTableEntry* FindLayoutEntry(std::string_view name);
// The layout window's form data; nothing for an unknown name.
std::optional<FormDef> LayoutFormByName(std::string_view name);

}  // namespace vek
