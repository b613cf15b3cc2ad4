// The colours the board's design and logic share (RGB).
#pragma once

#include "boutview/BoutColours.h"
#include "form/FormTypes.h"

namespace vek::BoardColours {

using namespace BoutColours;                      // the marks of every bout window
inline constexpr Colour kLightBorder = 0xE0E0E0;  // a period of the format
inline constexpr Colour kGreyFill = 0x808080;     // a period done

}  // namespace vek::BoardColours
