// `ToggleView`: the view flag, the view buttons, the lamps re-shown and the mirrored places.
#include "repeater/board/BackView.h"

#include "boutview/BoutElements.h"
#include "repeater/board/BoardElements.h"

namespace vek {

void ToggleView(RepeaterBoard& board, const LampState& lamps, Form* setupWindow) {
    const bool front = !board.FrontView();
    board.SetFrontView(front);

    Form& layout = board.Layout();
    const std::string_view caption = front ? "Front" : "Back";
    layout.Element(BoardElement::cmdView).SetCaption(caption);
    if (setupWindow != nullptr) setupWindow->Element(BoardElement::cmdView).SetCaption(caption);

    // A lamp showing off-target keeps its picture: it is the same in both views.
    const LampPictures& p = board.LampPictureSlots();
    Element left = layout.Element(BoutElement::imgTouchLeft);
    Element right = layout.Element(BoutElement::imgTouchRight);
    if (lamps.LeftValid) left.SetPicture(front ? p.FrontLeftValid : p.BackLeftValid);
    if (lamps.RightValid) right.SetPicture(front ? p.FrontRightValid : p.BackRightValid);
    if (!lamps.LeftValid && !lamps.LeftOffTarget) {
        left.SetPicture(front ? p.FrontLeftNoTouch : p.BackLeftNoTouch);
    }
    if (!lamps.RightValid && !lamps.RightOffTarget) {
        right.SetPicture(front ? p.FrontRightNoTouch : p.BackRightNoTouch);
    }

    for (const auto& [leftName, rightName] : kMirroredPairs) {
        Element a = layout.Element(leftName);
        Element b = layout.Element(rightName);
        if (!a.Exists() || !b.Exists()) continue;
        const int aLeft = a.Left();
        a.SetLeft(b.Left());
        b.SetLeft(aLeft);
    }
}

}  // namespace vek
