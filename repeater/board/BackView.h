// Front and back view: the board mirrored for a screen seen from the back of the strip.
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "boutview/BoutElements.h"
#include "form/Form.h"
#include "link/BoutState.h"
#include "repeater/board/BoardElements.h"
#include "repeater/board/RepeaterBoard.h"

namespace vek {

// The elements that change places in back view, left-hand element first, in the order their
// places are exchanged. Only the Left of each moves.
inline constexpr std::array<std::pair<std::string_view, std::string_view>, 14> kMirroredPairs{{
    {BoutElement::imgTouchLeft, BoutElement::imgTouchRight},
    {BoutElement::shpLeftSBC, BoutElement::shpRightSBC},
    {BoutElement::shpLeft_Blocking, BoutElement::shpRight_Blocking},
    {BoutElement::lblScore_Left, BoutElement::lblScore_Right},
    {BoutElement::lblMatchLeft, BoutElement::lblMatchRight},
    {BoutElement::shpCard_Left, BoutElement::shpCard_Right},
    {BoutElement::lblPriority_Left, BoutElement::lblPriority_Right},
    {BoutElement::lblLeftName, BoutElement::lblRightName},
    {BoardElement::lblLeft_Country, BoardElement::lblRight_Country},
    {BoardElement::lblLeftClubName, BoardElement::lblRightClubName},
    {BoardElement::imgLeft_Fencer, BoardElement::imgRight_Fencer},
    {BoardElement::Shape2, BoardElement::Shape1},
    {BoardElement::imgLeft_Flag, BoardElement::imgRight_Flag},
    {BoardElement::imgLeft_Club, BoardElement::imgRight_Club},
}};

// `ToggleView`: turns the board to the other view. `lamps` is the lamp state of the last
// touch message; `setupWindow`, when given, has its `cmdView` caption set as well.
void ToggleView(RepeaterBoard& board, const LampState& lamps, Form* setupWindow = nullptr);

}  // namespace vek
