// The colours the board's design and logic share (RGB).
#pragma once

#include "form/FormTypes.h"

namespace vek::BoardColours {

inline constexpr Colour kOff = 0x404040;  // unlit marks
inline constexpr Colour kYellow = 0xFFFF00;
inline constexpr Colour kRed = 0xFF0000;
inline constexpr Colour kCyan = 0x00FFFF;         // lit priority, current period
inline constexpr Colour kLightBorder = 0xE0E0E0;  // a period of the format
inline constexpr Colour kGreyFill = 0x808080;     // a period done
inline constexpr Colour kIdleName = 0xA0A0A0;     // a name over an unlit lamp
inline constexpr Colour kBlockingOff = 0x404000;  // unlit blocking bar

}  // namespace vek::BoardColours
