// The live bout box as form data: the frame `fraBox` with its elements, placed by every window
// that carries it, and the low-resolution window `frmRepeater_LoRez` that holds it alone.
#pragma once

#include <string_view>

#include "artwork/BoardAssets.h"
#include "boutview/BoutColours.h"
#include "form/ElementName.h"
#include "form/FormDefinition.h"
#include "form/FormTypes.h"

namespace vek {

// Asset names of the six lamp pictures: the scoreboard registers the same stock artwork as the
// repeater.
namespace LiveBoxAssets {
inline constexpr std::string_view kLitLeft = BoardAssets::kTouchLeft;
inline constexpr std::string_view kLitRight = BoardAssets::kTouchRight;
inline constexpr std::string_view kUnlitLeft = BoardAssets::kNoTouchLeft;
inline constexpr std::string_view kUnlitRight = BoardAssets::kNoTouchRight;
inline constexpr std::string_view kLitOffTarget = BoardAssets::kOffTarget;
inline constexpr std::string_view kUnlitOffTarget = BoardAssets::kNoOffTarget;
}  // namespace LiveBoxAssets

namespace LiveBoxColours {
using namespace BoutColours;                     // the marks of every bout window
inline constexpr Colour kDesignName = 0x484848;  // the names before the first reset
// A name over its unlit lamp: near white on the dark lamp, read from across the desk (over a
// lit lamp it turns black, `kLitName`, as on the board).
inline constexpr Colour kIdleBoxName = 0xF0F0F0;
inline constexpr Colour kGreen = 0x00FF00;
}  // namespace LiveBoxColours

// The box's own element besides those of every bout window (`BoutElement`).
namespace LiveBoxElement {
VEK_ELEMENT_NAME(fraBox);
}  // namespace LiveBoxElement

// The caption of `fraBox` at design time.
inline constexpr std::string_view kLiveBoxCaption = "Remote Vek-TV";

// Size of the frame `fraBox` in twips; the same in every window that carries it.
inline constexpr int kLiveBoxWidth = 5040;
inline constexpr int kLiveBoxHeight = 3000;

// The frame `fraBox` at `left`, `top` (twips, in the window or frame it is placed in), with
// every element of the box inside it. A window that gives the box another size has it laid
// out across that size: places stretch with each side, fonts with the smaller stretch.
ElementDef LiveBoxFrame(int left, int top, int width = kLiveBoxWidth, int height = kLiveBoxHeight);

// Where `frmRepeater_LoRez` places the box.
inline constexpr int kLoRezBoxLeft = 60;
inline constexpr int kLoRezBoxTop = 0;

// `frmRepeater_LoRez`, caption "Scoreboard": the box alone, for the low-resolution window set.
// It sees keys before its elements (the quit key).
FormDef LoRezLiveBoxLayout();

}  // namespace vek
