// The live bout box as form data: the frame `fraBox` with its elements, placed by every window
// that carries it, and the low-resolution window `frmRepeater_LoRez` that holds it alone.
#pragma once

#include <string_view>

#include "form/FormDefinition.h"
#include "form/FormTypes.h"

namespace vek {

// Asset names of the six lamp pictures. The scoreboard registers the same stock artwork as
// the repeater, under the names of the graphics files that replace it there.
namespace LiveBoxAssets {
inline constexpr std::string_view kLitLeft = "tch_ltWT";
inline constexpr std::string_view kLitRight = "tch_rtWT";
inline constexpr std::string_view kUnlitLeft = "no_tch_ltWT";
inline constexpr std::string_view kUnlitRight = "no_tch_rtWT";
inline constexpr std::string_view kLitOffTarget = "off_tgt";
inline constexpr std::string_view kUnlitOffTarget = "no_off_tgt";
}  // namespace LiveBoxAssets

namespace LiveBoxColours {
inline constexpr Colour kOff = 0x404040;          // unlit marks, cards, priority
inline constexpr Colour kBlockingOff = 0x404000;  // unlit blocking bar
inline constexpr Colour kIdleName = 0xA0A0A0;     // a name over an unlit lamp
inline constexpr Colour kLitName = 0x000000;      // a name over a lit lamp
inline constexpr Colour kDesignName = 0x484848;   // the names before the first reset
inline constexpr Colour kCyan = 0x00FFFF;         // priority on
inline constexpr Colour kYellow = 0xFFFF00;
inline constexpr Colour kRed = 0xFF0000;
inline constexpr Colour kGreen = 0x00FF00;
}  // namespace LiveBoxColours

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
FormDef RepeaterLoRezLayout();

}  // namespace vek
