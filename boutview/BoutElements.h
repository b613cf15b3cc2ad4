// The names of the elements every window that shows a bout has: the lamps and bars, the clock,
// scores, match counters, priorities, cards and names. The layouts and the logic both use
// these constants, so a misspelt name does not compile.
#pragma once

#include <array>

#include "form/ElementName.h"

namespace vek::BoutElement {

VEK_ELEMENT_NAME(imgTouchLeft);
VEK_ELEMENT_NAME(imgTouchRight);
VEK_ELEMENT_NAME(shpLeft_Blocking);
VEK_ELEMENT_NAME(shpRight_Blocking);
VEK_ELEMENT_NAME(shpLeftSBC);
VEK_ELEMENT_NAME(shpRightSBC);

VEK_ELEMENT_NAME(lblMins);
VEK_ELEMENT_NAME(lblColon);
VEK_ELEMENT_NAME(lblSecs);
VEK_ELEMENT_NAME(lblScoringDisarmed);
VEK_ELEMENT_NAME(shpNonCombat);

VEK_ELEMENT_NAME(lblScore_Left);
VEK_ELEMENT_NAME(lblScore_Right);
VEK_ELEMENT_NAME(lblMatchLeft);
VEK_ELEMENT_NAME(lblMatchRight);
VEK_ELEMENT_NAME(lblPriority_Left);
VEK_ELEMENT_NAME(lblPriority_Right);
VEK_ELEMENT_NAME(shpCard_Left);
VEK_ELEMENT_NAME(shpCard_Right);
VEK_ELEMENT_NAME(lblLeftName);
VEK_ELEMENT_NAME(lblRightName);

// The elements a touch lights: painted the moment they change, never held for a frame.
inline constexpr std::array<const char*, 6> kTouchLamps{
    imgTouchLeft, imgTouchRight, shpLeft_Blocking, shpRight_Blocking, shpLeftSBC, shpRightSBC};

// The three labels of the clock.
inline constexpr std::array<const char*, 3> kClockLabels{lblMins, lblColon, lblSecs};

}  // namespace vek::BoutElement
