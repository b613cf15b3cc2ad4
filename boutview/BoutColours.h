// The colours every window that shows a bout gives its marks (RGB).
#pragma once

#include "form/FormTypes.h"

namespace vek::BoutColours {

inline constexpr Colour kOff = 0x404040;          // unlit marks, cards, priority
inline constexpr Colour kYellow = 0xFFFF00;       // a yellow card, a lit blocking bar
inline constexpr Colour kRed = 0xFF0000;          // a red card
inline constexpr Colour kCyan = 0x00FFFF;         // priority on
inline constexpr Colour kBlockingOff = 0x404000;  // unlit blocking bar
inline constexpr Colour kIdleName = 0xA0A0A0;     // a name over an unlit lamp
inline constexpr Colour kLitName = kBlack;        // a name over a lit lamp

}  // namespace vek::BoutColours
