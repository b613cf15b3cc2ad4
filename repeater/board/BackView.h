// Front and back view: the board mirrored for a screen seen from the back of the strip.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "form/Form.h"
#include "link/BoutState.h"
#include "repeater/board/RepeaterBoard.h"

namespace vek {

// The elements that change places in back view, left-hand element first, in the order their
// places are exchanged. Only the Left of each moves.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kMirroredPairs{{
    {"imgTouchLeft", "imgTouchRight"},
    {"shpLeftSBC", "shpRightSBC"},
    {"shpLeft_Blocking", "shpRight_Blocking"},
    {"lblScore_Left", "lblScore_Right"},
    {"lblMatchLeft", "lblMatchRight"},
    {"shpCard_Left", "shpCard_Right"},
    {"lblPriority_Left", "lblPriority_Right"},
    {"lblLeftName", "lblRightName"},
    {"lblLeft_Country", "lblRight_Country"},
    {"lblLeftClubName", "lblRightClubName"},
    {"imgLeft_Fencer", "imgRight_Fencer"},
    {"Shape2", "Shape1"},
    {"imgLeft_Flag", "imgRight_Flag"},
    {"imgLeft_Club", "imgRight_Club"},
}};

// `ToggleView`: turns the board to the other view. `lamps` is the lamp state of the last
// touch message; `setupWindow`, when given, has its `cmdView` caption set as well.
void ToggleView(RepeaterBoard& board, const LampState& lamps, Form* setupWindow = nullptr);

}  // namespace vek
